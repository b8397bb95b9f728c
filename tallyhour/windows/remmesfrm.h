#pragma once

#include "tallyhour/reminders/reminder.h"
#include "tallyhour/reminders/reminder_increment.h"

#include <QDialog>

class ProgramCore;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

// "Reminder Message  - Tallyhour": the reminder that fired, on top of every window. The user may
// move its moment with the increment buttons, tick Enabled and store it with OK, or delete it.
// However it closes, the next reminder is armed again, so one left as it was fires again.
class Tremmesfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tremmesfrm(ProgramCore& core, QWidget* parent = nullptr);

    // Shows the reminder modally; returns when the window has closed and the next reminder is
    // armed. Throws ConvertError when a Date text does not read; nothing is armed then.
    void showReminder(const Reminder& reminder);

    void okbtnClick();
    void delbtnClick();
    void increment(IncrementUnit unit);
    // The up-down control of the increment value: one step within 0 to 100.
    void step(int by);

protected:
    void showEvent(QShowEvent* event) override;

private:
    Reminder shown() const;

    ProgramCore& core_;
    // The up-down control's position, kept apart from what is typed into the field.
    int position_ = 1;

    QLineEdit* rname = nullptr;
    QDateEdit* rdate = nullptr;
    QTimeEdit* rtime = nullptr;
    QCheckBox* renabled = nullptr;
    QPlainTextEdit* rcomment = nullptr;
    QLineEdit* incval = nullptr;
    QPushButton* addminbtn = nullptr;
    QPushButton* addhourbtn = nullptr;
    QPushButton* adddaybtn = nullptr;
    QPushButton* addweekbtn = nullptr;
    QPushButton* addmonthbtn = nullptr;
    QPushButton* addyearbtn = nullptr;
    QPushButton* delbtn = nullptr;
    QPushButton* okbtn = nullptr;
};
