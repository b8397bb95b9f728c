#pragma once

#include "platform/regional_format.h"
#include "tallyhour/reminders/reminder.h"
#include "ui/grid/table.h"

#include <QString>

// The reminders of the program, held for the whole run, and their file "reminder.tlr": a grid
// text file (grid_text_file.h), never scrambled, rewritten whole after each change.
//
// A file that cannot be read stays as it is on disk: its reminders are not loaded, and no save
// writes over it while it is there, since the table would then replace the user's reminders
// with the few made in this run.
class ReminderStore {
public:
    explicit ReminderStore(QString path);
    ReminderStore(const ReminderStore&) = delete;
    ReminderStore& operator=(const ReminderStore&) = delete;

    const QString& path() const { return path_; }
    // Rows in file order; new reminders are appended, and the order decides ties when they fire.
    Table& table() { return table_; }
    const Table& table() const { return table_; }
    int rowCount() const { return table_.rowCount(); }

    Reminder reminder(int row) const;
    void setReminder(int row, const Reminder& reminder);
    // Returns the new row's index.
    int append(const Reminder& reminder);
    void remove(int row);

    // Replaces the rows with those of the file and returns true; a missing file leaves the rows
    // as they are and returns false. Every Date text that is not empty must read as a date and
    // time in the format. Throws InOutError, GridError (a line with too many fields) or
    // ConvertError (the Date text of the line); the rows then stay as they were and the file is
    // kept from being written over.
    bool load(const RegionalFormat& format);
    // Writes every row to the file, replacing it atomically. Throws InOutError, also while a file
    // that failed to load is there; the rows keep their changes either way.
    void save();

private:
    QString path_;
    Table table_;
    bool unreadableFile_ = false;
};
