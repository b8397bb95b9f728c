#pragma once

#include "setup/windows/finish_boxes.h"
#include "setup/windows/install_dialog.h"
#include "setup/windows/shortcut_boxes.h"

#include <optional>

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// frmWizard1: the install wizard over an InstallForm. It shows the form's screen and choices
// and forwards every action to the form; after the install its last screen shows the finish
// state with OK in place of Cancel. It closes once the form has ended the run.
class WizardWindow : public InstallDialog {
    Q_OBJECT
public:
    explicit WizardWindow(InstallForm& form, QWidget* parent = nullptr);

    void showProgress(const InstallProgress& progress) override;

private:
    QWidget* makeFolderScreen();
    QWidget* makeInformationScreen();
    QWidget* makeInstallScreen();
    QWidget* makeFinishScreen();
    void act(void (InstallForm::*action)());
    void refresh();

    QStackedWidget* screens_;
    QLabel* installPath_;
    std::optional<ShortcutBoxes> shortcuts_; // made with the folder screen
    QRadioButton* agree_;
    QRadioButton* disagree_;
    QProgressBar* progressBar_;
    QPushButton* back_;
    QPushButton* next_;
    QPushButton* cancel_;
    QPushButton* finish_;
    std::optional<FinishBoxes> finishBoxes_; // made once the install has finished
};
