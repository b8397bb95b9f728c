#pragma once

#include <QDialog>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

// "New Application Detected": asks whether a program the tracker has not seen before is to be
// tracked. It stays on top of every window.
class Tnewappfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tnewappfrm(QWidget* parent = nullptr);

    // Shows the question for the program modally; true to track it, false not to, nullopt when
    // the window was closed without an answer.
    std::optional<bool> ask(const QString& program);

    void trackbtnClick();
    void notrackbtnClick();

private:
    std::optional<bool> answer_;

    QLabel* picture = nullptr;
    QLineEdit* appname = nullptr;
    QLabel* questionlbl = nullptr;
    QPushButton* trackbtn = nullptr;
    QPushButton* notrackbtn = nullptr;
};
