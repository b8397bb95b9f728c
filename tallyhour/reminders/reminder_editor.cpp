#include "tallyhour/reminders/reminder_editor.h"

#include "tallyhour/reminders/due_moment.h"
#include "tallyhour/reminders/reminder_alerts.h"
#include "tallyhour/reminders/reminder_store.h"

ReminderEditor::ReminderEditor(ReminderStore& store, ReminderAlerts& alerts, const Clock& clock,
                               const RegionalFormat& format, Prompts& prompts,
                               MessageLine messageLine)
    : store_(store), alerts_(alerts), clock_(clock), format_(format), prompts_(prompts),
      messageLine_(std::move(messageLine)) {}

ReminderEditor::Fields ReminderEditor::fieldsToAdd() const {
    return {clock_.now(), QString(), true, QString()};
}

std::optional<ReminderEditor::Fields> ReminderEditor::fieldsToEdit(int row) const {
    if (row < 0 || row >= store_.rowCount()) {
        return std::nullopt;
    }
    const Reminder reminder = store_.reminder(row);
    return Fields{dueMoment(format_, reminder.date), reminder.name, reminder.enabled,
                  memoText(reminder.comment)};
}

bool ReminderEditor::accept(std::optional<int> editedRow, QDate date, QTime time,
                            const Fields& fields) {
    if (fields.name.isEmpty()) {
        return false;
    }
    const Reminder reminder{dueMomentText(format_, date, time), fields.name, fields.enabled,
                            storedComment(fields.comment)};
    // A row deleted meanwhile (from the message window of a reminder that fired while the
    // dialog was open) leaves the edit nowhere to go but a new row.
    if (editedRow && *editedRow >= 0 && *editedRow < store_.rowCount()) {
        store_.setReminder(*editedRow, reminder);
    } else {
        store_.append(reminder);
    }
    // The display follows the table, also when the save fails.
    alerts_.refresh();
    store_.save();
    return true;
}

bool ReminderEditor::remove(int row) {
    if (row < 0 || row >= store_.rowCount()) {
        return false;
    }
    if (!prompts_.question(messageLine_(0))) {
        return false;
    }
    store_.remove(row);
    alerts_.refresh();
    store_.save();
    return true;
}
