#pragma once

#include "platform/gui_platform.h"

#include <QByteArray>
#include <QCoreApplication>

#include <memory>
#include <vector>

// The Qt application of setup and of the uninstaller: a widget application on the display
// platform found beforehand - Qt ends the process when its platform cannot connect, so the
// platform is found first and handed to Qt - else a core application for a run without windows.
class InstallerApplication {
public:
    // `argc` and `argv` must outlive the application, as Qt's own do.
    InstallerApplication(int& argc, char** argv, const GuiPlatform& gui);

private:
    QByteArray platformOption_;
    QByteArray platform_;
    std::vector<char*> arguments_;
    int argumentCount_ = 0;
    std::unique_ptr<QCoreApplication> application_;
};
