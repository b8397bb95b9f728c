#pragma once

#include <QDialog>

class InstallForm;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// frmWizard1: the install wizard over an InstallForm. It shows the form's screen and choices
// and forwards every action to the form; it closes once the form has ended the run.
class WizardWindow : public QDialog {
    Q_OBJECT
public:
    explicit WizardWindow(InstallForm& form, QWidget* parent = nullptr);

    // Cancel and closing the window.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* makeFolderScreen();
    QWidget* makeInformationScreen();
    QWidget* makeInstallScreen();
    void act(void (InstallForm::*action)());
    void refresh();

    InstallForm& form_;
    QStackedWidget* screens_;
    QLabel* installPath_;
    QCheckBox* programs_;
    QCheckBox* startMenu_;
    QCheckBox* desktop_;
    QCheckBox* allUsers_;
    QRadioButton* agree_;
    QRadioButton* disagree_;
    QPushButton* back_;
    QPushButton* next_;
    QPushButton* cancel_;
};
