#include "setup/engine/setup_steps.h"

#include "setup/engine/already_installed.h"
#include "setup/engine/custom_prerequisites.h"
#include "setup/engine/description_step.h"
#include "setup/engine/diagnostic_log.h"
#include "setup/engine/diagnostics.h"
#include "setup/engine/install_form.h"
#include "setup/engine/install_session.h"
#include "setup/engine/install_start.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/patch_form.h"
#include "setup/engine/previous_version.h"
#include "setup/engine/program_runner.h"
#include "setup/engine/requirement_checks.h"
#include "setup/engine/update_module_file.h"
#include "setup/engine/welcome_splash.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr int kFilesMissingRow = 34;
constexpr int kNoUninstallerRow = 35;
constexpr int kWelcomeRow = 1;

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

void tellStartupMessage(InstallSession& session) {
    const QString& message = session.description.messages.onStartup;
    if (!message.isEmpty() && session.mode.ui == UiMode::Normal)
        session.tell(message);
}

void noteRemovableMedia(InstallSession& session) {
    session.places.removableMedia =
        QFileInfo::exists(session.places.sourceFolder + QStringLiteral("/cdflag.dat"));
}

// No animation: this installer carries no animation helper. No AUDIOPLAY sound either: the
// sound would need Qt Multimedia or a desktop player, and setup brings neither.

void showWelcomeSplash(InstallSession& session) {
    const GuiOptions& gui = session.description.gui;
    if (!gui.showWelcome || session.mode.ui != UiMode::Normal)
        return;
    WelcomeSplash splash;
    splash.welcome = session.text(kWelcomeRow);
    splash.title = gui.welcomeVersion ? session.product.text() : session.product.name;
    splash.fontPointSize = splashFontPointSize(splash.title, session.language.base);
    session.showWelcome(splash);
}

// The install window is loaded in every run; normal runs show it, passive and silent runs
// install at once. Every way out ends the run.
void showNextWindow(InstallSession& session) {
    loadProgramPlace(session);
    switch (session.description.program.type) {
    case InstallType::Patch:
        writeUpdateModuleCopy(session);
        showPatch(session);
    case InstallType::UpgradeOnly:
    case InstallType::AppWithUpgrade:
        resolveUpgrade(session);
        break;
    case InstallType::Application:
        break;
    }
    if (session.mode.switches.diagnosticOnly()) {
        writeDiagnosticLog(session);
        throw InstallerStop(session.exitCode);
    }
    writeUpdateModuleCopy(session);
    InstallForm form(session);
    if (session.mode.ui == UiMode::Normal)
        session.showInstallWindow(form);
    else
        form.install();
    if (!form.ended()) // a window closed by other means than the form's own
        throw InstallerStop(ExitCode::Cancelled);
    throw form.end();
}

} // namespace

std::vector<SetupStep> startupSteps() {
    // Nothing to do on Linux for the compatibility assistant of older Windows versions, and no
    // title from the version block: ours carries the file version only.
    return {showHelpWhenAsked,    chooseStartLanguage,       enterSourceFolder,
            readSetupDescription, chooseDescriptionLanguage, tellWithoutUninstaller,
            tellStartupMessage,   noteRemovableMedia,        showWelcomeSplash};
}

std::vector<SetupStep> setupSteps() {
    std::vector<SetupStep> steps = startupSteps();
    // The install window's load: the checks come before any of its windows.
    steps.push_back(checkRequirements);
    steps.push_back([](InstallSession& session) {
        ProcessRunner programs;
        checkCustomPrerequisites(session, programs);
    });
    steps.push_back(checkAlreadyInstalled);
    steps.push_back(showNextWindow);
    return steps;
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
