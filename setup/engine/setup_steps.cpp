#include "setup/engine/setup_steps.h"

#include "setup/engine/description_step.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"

#include <QDir>

namespace {

constexpr int kFilesMissingRow = 34;

// Relative names in the setup description and the file list are taken from the source folder.
void enterSourceFolder(InstallSession& session) {
    if (!QDir::setCurrent(session.sourceFolder))
        throw InstallerStop(ExitCode::DescriptionUnreadable, session.text(kFilesMissingRow));
}

void showHelpWhenAsked(InstallSession& session) {
    if (!session.switches.helpRequested())
        return;
    session.showHelp();
    throw InstallerStop(ExitCode::Success);
}

// Before the setup description is read: from the system language alone.
void chooseStartLanguage(InstallSession& session) {
    session.languageBase = chooseLanguageBase({}, {}, session.systemLanguage);
}

// Once the setup description is read, its USELANGUAGE and DISABLELANGUAGE settings count.
void chooseDescriptionLanguage(InstallSession& session) {
    session.languageBase =
        chooseLanguageBase(session.description.gui.useLanguage,
                           session.description.gui.disableLanguage, session.systemLanguage);
}

} // namespace

std::vector<SetupStep> setupSteps() {
    return {showHelpWhenAsked, enterSourceFolder, chooseStartLanguage, readSetupDescription,
            chooseDescriptionLanguage};
}
