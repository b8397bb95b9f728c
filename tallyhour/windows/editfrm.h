#pragma once

#include <QDialog>

class ProgramCore;
class QLineEdit;
class QPushButton;

// "Edit Data": changes the starting or re-starting time and the comment of the running session.
class Teditfrm : public QDialog {
    Q_OBJECT
public:
    explicit Teditfrm(ProgramCore& core, QWidget* parent = nullptr);

    // Fills the fields from the running session and shows the dialog; returns when it closes.
    void openForRunningSession();
    void okbtnClick();

private:
    ProgramCore& core_;
    bool changed_ = false;

    QLineEdit* started = nullptr;
    QLineEdit* comment = nullptr;
    QPushButton* cancelbtn = nullptr;
    QPushButton* okbtn = nullptr;
};
