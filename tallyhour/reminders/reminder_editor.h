#pragma once

#include "platform/clock.h"
#include "platform/regional_format.h"
#include "tallyhour/reminders/reminder.h"
#include "ui/prompts.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <optional>

class ReminderAlerts;
class ReminderStore;

// Add, Edit and Delete of the Reminder Form and OK of the "Reminder Details" dialog. Every change
// is saved to the file and ends with the next-reminder refresh.
class ReminderEditor {
public:
    using MessageLine = std::function<QString(int)>;

    // What the details dialog shows: the due moment gives both the date and the time picker.
    struct Fields {
        QDateTime due;
        QString name;
        bool enabled = true;
        // As the memo shows it, lines ended by LF.
        QString comment;
    };

    ReminderEditor(ReminderStore& store, ReminderAlerts& alerts, const Clock& clock,
                   const RegionalFormat& format, Prompts& prompts, MessageLine messageLine);

    // Add: now, no name or comment, enabled.
    Fields fieldsToAdd() const;
    // Edit of a row: its values, its Date text read as a date and time. Nothing without a row.
    // Throws ConvertError when the Date text does not read.
    std::optional<Fields> fieldsToEdit(int row) const;

    // OK of the dialog: writes the row being edited, or appends a row when `editedRow` is
    // nothing (add mode) or no longer in the table; the Date text is that of the pickers' date
    // and time. An empty name changes nothing and returns false. The table keeps the change when
    // the save then throws InOutError.
    bool accept(std::optional<int> editedRow, QDate date, QTime time, const Fields& fields);

    // Delete of the selected row (-1: none) after "Are you sure ?"; returns whether it deleted.
    // Throws InOutError when the save fails; the row is gone from the table then.
    bool remove(int row);

private:
    ReminderStore& store_;
    ReminderAlerts& alerts_;
    const Clock& clock_;
    const RegionalFormat& format_;
    Prompts& prompts_;
    MessageLine messageLine_;
};
