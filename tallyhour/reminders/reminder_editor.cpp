#include "tallyhour/reminders/reminder_editor.h"

#include "tallyhour/reminders/due_moment.h"
#include "tallyhour/reminders/reminder_alerts.h"
#include "tallyhour/reminders/reminder_store.h"

#include <algorithm>
#include <exception>

ReminderEditor::ReminderEditor(ReminderStore& store, ReminderAlerts& alerts, const Clock& clock,
                               const RegionalFormat& format, Prompts& prompts,
                               MessageLine messageLine)
    : store_(store), alerts_(alerts), clock_(clock), format_(format), prompts_(prompts),
      messageLine_(std::move(messageLine)) {}

ReminderEditor::Fields ReminderEditor::fieldsToAdd() const {
    return {clock_.now(), QString(), true, QString()};
}

std::optional<ReminderEditor::Edit> ReminderEditor::edit(int row) const {
    if (row < 0 || row >= store_.rowCount()) {
        return std::nullopt;
    }
    const Reminder reminder = store_.reminder(row);
    return Edit{{row, reminder},
                {dueMoment(format_, reminder.date), reminder.name, reminder.enabled,
                 memoText(reminder.comment)}};
}

std::optional<int> ReminderEditor::rowNow(const EditedRow& edited) const {
    // Rows are only appended at the end or deleted meanwhile, so a row never moves down.
    for (int row = std::min(edited.row, store_.rowCount() - 1); row >= 0; --row) {
        if (store_.reminder(row) == edited.original) {
            return row;
        }
    }
    return std::nullopt;
}

void ReminderEditor::saveAndRefresh() {
    // The display follows the table also when the save fails, and a Date text that stops the
    // refresh does not keep the change from the file. Of two errors the save's is told.
    std::exception_ptr saveError;
    try {
        store_.save();
    } catch (...) {
        saveError = std::current_exception();
    }
    try {
        alerts_.refresh();
    } catch (...) {
        if (!saveError) {
            throw;
        }
    }
    if (saveError) {
        std::rethrow_exception(saveError);
    }
}

bool ReminderEditor::accept(const std::optional<EditedRow>& edited, QDate date, QTime time,
                            const Fields& fields) {
    if (fields.name.isEmpty()) {
        return false;
    }
    const Reminder reminder{dueMomentText(format_, date, time), fields.name, fields.enabled,
                            storedComment(fields.comment)};
    // A row deleted or changed meanwhile (from the message window of a reminder that fired while
    // the dialog was open) leaves the edit nowhere to go but a new row.
    const std::optional<int> row = edited ? rowNow(*edited) : std::nullopt;
    if (row) {
        store_.setReminder(*row, reminder);
    } else {
        store_.append(reminder);
    }
    saveAndRefresh();
    return true;
}

bool ReminderEditor::remove(int row) {
    if (row < 0 || row >= store_.rowCount()) {
        return false;
    }
    const EditedRow selected{row, store_.reminder(row)};
    if (!prompts_.question(messageLine_(0))) {
        return false;
    }
    // The question runs the message loop: a reminder may have fired and been handled meanwhile.
    const std::optional<int> now = rowNow(selected);
    if (!now) {
        return false;
    }
    store_.remove(*now);
    saveAndRefresh();
    return true;
}
