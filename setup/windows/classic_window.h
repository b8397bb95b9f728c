#pragma once

#include <QDialog>

class InstallForm;
class QCheckBox;
class QLineEdit;

// Install: the classic install window (GUI type CLASSIC) over an InstallForm. The folder is
// picked in the folder tree or typed; Install shows the Disclaimer window first when there is a
// licence text. It closes once the form has ended the run.
class ClassicWindow : public QDialog {
    Q_OBJECT
public:
    explicit ClassicWindow(InstallForm& form, QWidget* parent = nullptr);

    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void install();
    void refresh();

    InstallForm& form_;
    QLineEdit* folder_;
    QCheckBox* programs_;
    QCheckBox* startMenu_;
    QCheckBox* desktop_;
    QCheckBox* allUsers_;
};
