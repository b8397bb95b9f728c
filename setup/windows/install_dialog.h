#pragma once

#include "setup/engine/install_progress.h"

#include <QDialog>

class InstallForm;

// What the two install windows share: Cancel and closing the window cancel through the form,
// which ends the run or keeps the window open, the hidden keys Alt+F12 (keep the install log)
// and Alt+F11 (ask for a restore point), and showing the install's progress.
class InstallDialog : public QDialog {
    Q_OBJECT
public:
    explicit InstallDialog(InstallForm& form, QWidget* parent = nullptr);

    void reject() override;
    // The install is under way.
    virtual void showProgress(const InstallProgress& progress) = 0;

protected:
    void keyPressEvent(QKeyEvent* event) override;

    InstallForm& form_;
};
