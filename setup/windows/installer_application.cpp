/*
 * Builds the Qt application, inserting "-platform <name>" after the program name when a display
 * platform is available.
 */
#include "setup/windows/installer_application.h"

#include <QApplication>

InstallerApplication::InstallerApplication(int& argc, char** argv, const GuiPlatform& gui)
    : platformOption_("-platform"), platform_(gui.qtPlatform), arguments_(argv, argv + argc) {
    if (!gui.available()) {
        application_ = std::make_unique<QCoreApplication>(argc, argv);
        return;
    }
    // The option and name bytes are members, so these pointers stay valid for the application's
    // lifetime.
    arguments_.insert(arguments_.begin() + 1, {platformOption_.data(), platform_.data()});
    argumentCount_ = int(arguments_.size());
    // The count is taken before the trailing null, which keeps argv[argc] null as C requires.
    arguments_.push_back(nullptr);
    application_ = std::make_unique<QApplication>(argumentCount_, arguments_.data());
}
