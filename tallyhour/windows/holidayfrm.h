#pragma once

#include "tallyhour/records/holiday_entry.h"

#include <QDialog>

class DatabaseEditor;
class ProgramCore;
class QCalendarWidget;
class QCheckBox;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;

// "Add Holiday - Vacation": one zero-length holiday or vacation record for a chosen day, for a
// missing work day found at start (into the log at once) or for the database window (into its
// records, saved with them).
class Tholidayfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tholidayfrm(ProgramCore& core, QWidget* parent = nullptr);

    // Missing-work-day mode, on the day the start-up check stored; returns when it closes.
    void openForMissingDay();
    // Database-window mode; returns when it closes.
    void openForDatabase(DatabaseEditor& editor);

    void okbtnClick();

private:
    void run();

    ProgramCore& core_;
    HolidayEntry entry_;
    // The database window's records in database-window mode; none for a missing day.
    DatabaseEditor* target_ = nullptr;

    QCalendarWidget* holidaycalendar = nullptr;
    QRadioButton* hol = nullptr;
    QRadioButton* vac = nullptr;
    QPlainTextEdit* holidaycomment = nullptr;
    QCheckBox* checkmissdays = nullptr;
    QPushButton* cancelbtn = nullptr;
    QPushButton* okbtn = nullptr;
};
