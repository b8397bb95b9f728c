#include "setup/engine/setup_steps.h"

#include "setup/engine/description_step.h"
#include "setup/engine/diagnostics.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"

#include <QDir>

namespace {

constexpr int kFilesMissingRow = 34;
constexpr int kNoUninstallerRow = 35;

void showHelpWhenAsked(InstallSession& session) {
    if (!session.mode.switches.helpRequested())
        return;
    session.showHelp();
    throw InstallerStop(ExitCode::Success);
}

// Before the setup description is read: from the system language alone.
void chooseStartLanguage(InstallSession& session) {
    session.language.base = chooseLanguageBase({}, {}, session.language.system);
}

// Relative names in the setup description and the file list are taken from the source folder.
void enterSourceFolder(InstallSession& session) {
    if (!QDir::setCurrent(session.places.sourceFolder))
        throw InstallerStop(ExitCode::DescriptionUnreadable, session.text(kFilesMissingRow));
}

// Once the setup description is read, its USELANGUAGE and DISABLELANGUAGE settings count.
void chooseDescriptionLanguage(InstallSession& session) {
    session.language.base =
        chooseLanguageBase(session.description.gui.useLanguage,
                           session.description.gui.disableLanguage, session.language.system);
}

// Told once, in the language the description chose; the run goes on.
void tellWithoutUninstaller(InstallSession& session) {
    const ProgramInfo& program = session.description.program;
    if (!program.hasUninstallSupport() && program.type != InstallType::Patch)
        session.tell(session.text(kNoUninstallerRow));
}

} // namespace

std::vector<SetupStep> setupSteps() {
    return {showHelpWhenAsked,    chooseStartLanguage,       enterSourceFolder,
            readSetupDescription, chooseDescriptionLanguage, tellWithoutUninstaller};
}

std::vector<SetupStep> stepsWithoutDisplay(const QString& problem) {
    const SetupStep refuse = [problem](InstallSession& session) {
        if (!session.mode.switches.helpRequested())
            throw InstallerStop(ExitCode::StartupFailed, startupFailure(problem));
        // The help box cannot be shown: the help goes to standard output, and this says why.
        qCWarning(setupEngine).noquote() << problem;
    };
    return {refuse, showHelpWhenAsked};
}
