/*
 * Keeps one reminder armed and decides when it fires. refresh() finds the earliest enabled row
 * with a Date text and records its Name and Date texts and the moment read from the Date. check()
 * compares that moment with the clock and returns the row's values once. storeFired() and
 * deleteFired() find the fired row again by the recorded texts. Every refresh disarms first, so a
 * refresh that throws leaves nothing armed.
 */
#include "tallyhour/reminders/reminder_alerts.h"

#include "tallyhour/reminders/due_moment.h"
#include "tallyhour/reminders/reminder_store.h"

const QString ReminderAlerts::kNone = QStringLiteral("n/a");

ReminderAlerts::ReminderAlerts(ReminderStore& store, const Clock& clock,
                               const RegionalFormat& format, Prompts& prompts,
                               MessageLine messageLine)
    : store_(store), clock_(clock), format_(format), prompts_(prompts),
      messageLine_(std::move(messageLine)) {}

void ReminderAlerts::disarm() {
    name_ = kNone;
    date_ = kNone;
    due_ = QDateTime();
    checking_ = false;
}

void ReminderAlerts::refresh() {
    disarm();
    const Table& rows = store_.table();
    int chosen = -1;
    QDateTime chosenMoment;
    try {
        for (int row = 0; row < rows.rowCount(); ++row) {
            const QString date = rows.cell(ReminderDate, row);
            if (!rows.checked(ReminderEnabled, row) || date.isEmpty()) {
                continue;
            }
            // dueMoment may throw for a Date text that does not read; the catch below still emits
            // refreshed() before passing the error on.
            const QDateTime moment = dueMoment(format_, date);
            // The <= lets a later row with the same moment replace an earlier one: rows 1 and 4
            // both due at 9:00 arm row 4.
            if (chosen < 0 || moment <= chosenMoment) {
                chosen = row;
                chosenMoment = moment;
            }
        }
    } catch (...) {
        emit refreshed();
        throw;
    }
    // With no enabled row holding a Date text, chosen stays -1 and the disarmed state set at the
    // start stands.
    if (chosen >= 0) {
        name_ = rows.cell(ReminderName, chosen);
        date_ = rows.cell(ReminderDate, chosen);
        due_ = chosenMoment;
        checking_ = true;
    }
    emit refreshed();
}

std::optional<Reminder> ReminderAlerts::check() {
    if (!checking_) {
        return std::nullopt;
    }
    if (clock_.now() < due_) {
        return std::nullopt;
    }
    // Cleared before the rows are searched, so this reminder fires only once whatever the search
    // finds.
    checking_ = false;
    std::optional<Reminder> fired;
    // The loop goes on after a match, so with duplicate texts the last matching row is returned.
    for (int row = 0; row < store_.rowCount(); ++row) {
        const Reminder reminder = store_.reminder(row);
        if (reminder.date == date_ && reminder.name == name_) {
            fired = reminder;
        }
    }
    if (!fired) {
        // The rows changed without a refresh: arm what they hold now.
        refresh();
        return std::nullopt;
    }
    // Only the returned copy is disabled; the stored row keeps its value until storeFired() writes
    // the values back.
    fired->enabled = false;
    return fired;
}

bool ReminderAlerts::storeFired(const Reminder& values) {
    if (values.name.isEmpty()) {
        return false;
    }
    // Every row with the armed texts takes the values, not only the one check() returned, and the
    // save runs even when none matched.
    for (int row = 0; row < store_.rowCount(); ++row) {
        const Reminder reminder = store_.reminder(row);
        if (reminder.date == date_ && reminder.name == name_) {
            store_.setReminder(row, values);
        }
    }
    store_.save();
    return true;
}

bool ReminderAlerts::deleteFired(const QString& name, const QString& date) {
    if (!prompts_.question(messageLine_(0))) {
        return false;
    }
    int found = -1;
    for (int row = 0; row < store_.rowCount(); ++row) {
        const Reminder reminder = store_.reminder(row);
        if (reminder.name == name && reminder.date == date) {
            found = row;
        }
    }
    // With several rows of the given name and Date text, found holds the last, and only that one
    // is removed.
    if (found < 0) {
        return false;
    }
    store_.remove(found);
    // Saved before the refresh: a failed save leaves the message window open, and a refreshed
    // check would fire into it while the error box waits. What shows the rows must still drop
    // the deleted one.
    try {
        store_.save();
    } catch (...) {
        emit refreshed();
        throw;
    }
    refresh();
    return true;
}
