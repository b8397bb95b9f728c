#pragma once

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
class ReminderEditor;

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
    void run(ReminderEditor& editor, std::optional<int> row, const QDateTime& due,
             const QString& name, bool enabled, const QString& comment);

    ProgramCore& core_;
    ReminderEditor* editor_ = nullptr;
    // The row being edited; nothing in add mode.
    std::optional<int> edited_;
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
