#pragma once

#include "ui/grid/table.h"

#include <QString>

#include <vector>

// One reminder: when it is due, its name, whether it can fire, and the text shown when it does.
// It has no key; two reminders may share name and due moment.
struct Reminder {
    // The due-moment text (due_moment.h); empty: no due moment.
    QString date;
    QString name;
    bool enabled = true;
    // Line breaks as CR LF, the only form the grid text file keeps.
    QString comment;

    bool operator==(const Reminder&) const = default;
};

// The columns of the reminder table, in the order of the file's fields.
enum ReminderColumn { ReminderDate, ReminderName, ReminderEnabled, ReminderComment };
inline constexpr int kReminderColumnCount = 4;

std::vector<Column> reminderColumns();

// A memo's text (lines ended by LF) as a comment is stored, and back.
QString storedComment(QString memoText);
QString memoText(QString storedComment);
