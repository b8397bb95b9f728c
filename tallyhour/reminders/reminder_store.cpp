/*
 * Holds the reminder rows in one Table and converts between Reminder values and the Date, Name,
 * Enabled and Comment columns. load() fills a separate table and swaps it in only when every line
 * reads and every non-empty Date text parses. A failure sets the flag by which save() refuses to
 * write over the file still on disk.
 */
#include "tallyhour/reminders/reminder_store.h"

#include "platform/error.h"
#include "tallyhour/reminders/due_moment.h"
#include "ui/grid/grid_text_file.h"

#include <QFileInfo>

ReminderStore::ReminderStore(QString path) : path_(std::move(path)), table_(reminderColumns()) {}

Reminder ReminderStore::reminder(int row) const {
    return {table_.cell(ReminderDate, row), table_.cell(ReminderName, row),
            table_.checked(ReminderEnabled, row), table_.cell(ReminderComment, row)};
}

void ReminderStore::setReminder(int row, const Reminder& reminder) {
    table_.setCell(ReminderDate, row, reminder.date);
    table_.setCell(ReminderName, row, reminder.name);
    table_.setChecked(ReminderEnabled, row, reminder.enabled);
    table_.setCell(ReminderComment, row, reminder.comment);
}

int ReminderStore::append(const Reminder& reminder) {
    const int row = table_.addRow();
    setReminder(row, reminder);
    return row;
}

void ReminderStore::remove(int row) {
    table_.removeRow(row);
}

bool ReminderStore::load(const RegionalFormat& format) {
    // A missing file is no damage: the flag clears, so the next save creates the file.
    if (!QFileInfo::exists(path_)) {
        unreadableFile_ = false;
        return false;
    }
    Table loaded(reminderColumns());
    try {
        loadGridText(loaded, path_);
        for (int row = 0; row < loaded.rowCount(); ++row) {
            const QString date = loaded.cell(ReminderDate, row);
            if (date.isEmpty()) {
                continue;
            }
            try {
                dueMoment(format, date);
            } catch (const ConvertError& error) {
                throw ConvertError(QStringLiteral("\"%1\", line %2: %3")
                                       .arg(path_)
                                       .arg(row + 1)
                                       .arg(QString::fromUtf8(error.what()))
                                       .toStdString());
            }
        }
    } catch (const Error&) {
        // Errors caught here as Error mark the file unreadable before they are passed on.
        unreadableFile_ = true;
        throw;
    }
    table_ = std::move(loaded);
    unreadableFile_ = false;
    return true;
}

void ReminderStore::save() {
    // The refusal lasts only while the unreadable file exists; once it is removed, the save writes
    // and clears the flag.
    if (unreadableFile_ && QFileInfo::exists(path_)) {
        throw InOutError(
            QStringLiteral("\"%1\" could not be read and is not written over: mend or remove it")
                .arg(path_)
                .toStdString());
    }
    saveGridText(table_, path_);
    unreadableFile_ = false;
}
