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

    // The row an Edit opened, with its values then. A reminder that fires while the dialog is
    // open can delete an earlier row from its message window, so OK finds the row again by
    // these values instead of trusting the index.
    struct EditedRow {
        int row = -1;
        Reminder original;
    };
    struct Edit {
        EditedRow edited;
        Fields fields;
    };

    ReminderEditor(ReminderStore& store, ReminderAlerts& alerts, const Clock& clock,
                   const RegionalFormat& format, Prompts& prompts, MessageLine messageLine);

    // Add: now, no name or comment, enabled.
    Fields fieldsToAdd() const;
    // Edit of a row: its values, its Date text read as a date and time. Nothing without a row.
    // Throws ConvertError when the Date text does not read.
    std::optional<Edit> edit(int row) const;

    // OK of the dialog: writes the row being edited, or appends a row when `edited` is nothing
    // (add mode) or the row is no longer in the table with its original values; the Date text
    // is that of the pickers' date and time. An empty name changes nothing and returns false.
    // The file is saved and the next reminder refreshed, each also when the other throws; the
    // table keeps the change when the save throws InOutError.
    bool accept(const std::optional<EditedRow>& edited, QDate date, QTime time,
                const Fields& fields);

    // Delete of the selected row (-1: none) after "Are you sure ?"; returns whether it deleted.
    // The row is found again by its values after the answer, as a reminder firing meanwhile may
    // have deleted rows; nothing is deleted when it is gone. Throws InOutError when the save
    // fails; the row is gone from the table then.
    bool remove(int row);

private:
    // Where the row is now: `edited.row` or, after earlier rows were deleted, the closest row
    // before it with the same values.
    std::optional<int> rowNow(const EditedRow& edited) const;
    void saveAndRefresh();

    ReminderStore& store_;
    ReminderAlerts& alerts_;
    const Clock& clock_;
    const RegionalFormat& format_;
    Prompts& prompts_;
    MessageLine messageLine_;
};
