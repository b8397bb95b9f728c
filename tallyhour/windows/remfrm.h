#pragma once

#include "tallyhour/reminders/reminder_editor.h"

#include <QDialog>
#include <QPoint>

#include <optional>

class ProgramCore;
class QCheckBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTimeEdit;

// "Reminder Details": one reminder's name, due date and time, Enabled and comment, for a new
// reminder or the one selected in the Reminder Form. OK with an empty name does nothing.
class Tremfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tremfrm(ProgramCore& core, QWidget* parent = nullptr);

    // Add mode: now, enabled, no name; returns when the dialog closes.
    void openAdd(ReminderEditor& editor);
    // Edit mode on a row of the store; nothing without a row. Throws ConvertError when the row's
    // Date text does not read. Returns when the dialog closes.
    void openEdit(ReminderEditor& editor, int row);

    void okbtnClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void run(ReminderEditor& editor, const std::optional<ReminderEditor::EditedRow>& edited,
             const ReminderEditor::Fields& fields);

    ProgramCore& core_;
    ReminderEditor* editor_ = nullptr;
    // The row being edited, as it was when the dialog opened; nothing in add mode.
    std::optional<ReminderEditor::EditedRow> edited_;
    // Centre of the window the dialog was opened from.
    std::optional<QPoint> ownerCentre_;

    QLineEdit* rname = nullptr;
    QDateEdit* rdate = nullptr;
    QTimeEdit* rtime = nullptr;
    QCheckBox* renabled = nullptr;
    QPlainTextEdit* rcomment = nullptr;
    QPushButton* cancelbtn = nullptr;
    QPushButton* okbtn = nullptr;
};
