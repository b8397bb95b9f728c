// setup: installs a product from its setup description. The command line is the program's
// arguments joined with blanks (see joinArguments()); switches such as /SILENT, /PASSIVE and
// /D="folder" are matched anywhere in it, in any case.
#include "platform/system_restart.h"
#include "platform/version_info.h"
#include "setup/engine/command_line.h"
#include "setup/engine/install_session.h"
#include "setup/engine/setup_steps.h"
#include "setup/engine/string_table.h"
#include "setup/windows/window_ui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTextStream>
#include <memory>

int main(int argc, char* argv[]) {
    // The switches decide whether the run needs a display, so they are read before Qt starts.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const QString programFolder = QFileInfo(currentExecutablePath()).absolutePath();
    const CommandLine commandLine = splitCommandLine(joinArguments(arguments), programFolder);
    const Switches switches(commandLine.switches);

    const bool silent = switches.uiMode() == UiMode::Silent;
    std::unique_ptr<QCoreApplication> application;
    if (silent)
        application = std::make_unique<QCoreApplication>(argc, argv);
    else
        application = std::make_unique<QApplication>(argc, argv);

    StringTable strings;
    try {
        strings = StringTable::builtIn();
    } catch (const Error& error) {
        QTextStream(stderr) << error.className() << ": " << error.what() << Qt::endl;
        return static_cast<int>(ExitCode::StartupFailed);
    }

    SystemctlRestart restart;
    WindowUi windows;
    InstallSession session(strings, restart, silent ? nullptr : &windows);
    session.uiMode = switches.uiMode();
    session.switches = switches;
    session.sourceFolder = commandLine.sourceFolder;
    session.systemLanguage =
        systemLanguageFromEnvironment(QProcessEnvironment::systemEnvironment());
    return static_cast<int>(runSetup(session, setupSteps()));
}
