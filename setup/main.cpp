// setup: installs a product from its setup description. The command line is the program's
// arguments joined with blanks (see joinArguments()); switches such as /SILENT, /PASSIVE and
// /D="folder" are matched anywhere in it, in any case.
#include "platform/gui_platform.h"
#include "platform/locale_environment.h"
#include "platform/program_files.h"
#include "platform/registry_store.h"
#include "platform/state_folder.h"
#include "platform/system_restart.h"
#include "platform/temp_folder.h"
#include "platform/version_info.h"
#include "setup/engine/command_line.h"
#include "setup/engine/diagnostics.h"
#include "setup/engine/install_session.h"
#include "setup/engine/setup_steps.h"
#include "setup/engine/string_table.h"
#include "setup/windows/installer_application.h"
#include "setup/windows/window_ui.h"

#include <QFileInfo>
#include <QProcessEnvironment>

#include <vector>

int main(int argc, char* argv[]) {
    // The switches decide whether the run needs a display, so they are read before Qt starts.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString programFile = currentExecutablePath();
    const CommandLine commandLine =
        splitCommandLine(joinArguments(arguments), QFileInfo(programFile).absolutePath());
    const Switches switches(commandLine.switches);
    const bool silent = switches.uiMode() == UiMode::Silent;

    // The display is found before Qt starts (installer_application.h).
    const GuiPlatform gui = silent ? GuiPlatform{} : findGuiPlatform(environment);
    const InstallerApplication application(argc, argv, gui);

    StringTable strings;
    try {
        strings = StringTable::builtIn();
    } catch (const Error& error) {
        qCCritical(setupEngine).noquote() << error.className() << ": " << error.what();
        return static_cast<int>(ExitCode::StartupFailed);
    }

    RegistryStore registry(RegistryHivePaths::ofThisSystem());
    SystemctlRestart restart;
    WindowUi windows;
    InstallSession session(strings, registry, restart,
                           {commandLine.sourceFolder, temporaryFolder(environment), programFile,
                            programFilesFolder(InstallScope::Machine, environment), false,
                            stateFolder(environment)},
                           gui.available() ? &windows : nullptr);
    session.mode = {switches.uiMode(), switches};
    session.language.system =
        systemLanguageFromLocale(localeName(LocaleCategory::Messages, environment));
    const std::vector<SetupStep> steps =
        silent || gui.available() ? setupSteps() : stepsWithoutDisplay(gui.problem);
    return static_cast<int>(runSetup(session, steps));
}
