#pragma once

#include "setup/engine/install_progress.h"

#include <QDialog>

// InstallMSG: the only window of a passive run, shown while it installs. It has nothing to
// click; closing it does not stop the install.
class InstallMessageWindow : public QDialog {
    Q_OBJECT
public:
    explicit InstallMessageWindow(const InstallProgress& progress, QWidget* parent = nullptr);

    void reject() override {}
};
