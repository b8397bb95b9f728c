// uninstaller: removes an installed product. Command line: the uninstall information file
// ("Ostrelun.dat" in the program folder), then any of /AUTO (no question, no closing notice),
// /NS (no windows; problems go to standard error) and /NR (the registry is left as it is).
#include "platform/gui_platform.h"
#include "platform/logged_on_user.h"
#include "platform/program_files.h"
#include "platform/registry_store.h"
#include "setup/engine/string_table.h"
#include "setup/uninstaller/uninstall_run.h"
#include "setup/windows/installer_application.h"
#include "setup/windows/window_ui.h"

#include <QDesktopServices>
#include <QTextStream>
#include <QUrl>

int main(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const std::optional<UninstallRequest> request = uninstallRequest(arguments);
    if (!request) {
        QTextStream(stderr) << "usage: uninstaller <uninstall information file> [/AUTO] [/NS] "
                               "[/NR]"
                            << Qt::endl;
        return static_cast<int>(UninstallExit::WrongCommandLine);
    }
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();

    // The display is found before Qt starts (installer_application.h).
    const GuiPlatform gui = request->noShow ? GuiPlatform{} : findGuiPlatform(environment);
    const InstallerApplication application(argc, argv, gui);

    StringTable strings;
    try {
        strings = StringTable::builtIn();
    } catch (const Error& error) {
        QTextStream(stderr) << error.className() << ": " << error.what() << Qt::endl;
        return static_cast<int>(UninstallExit::InformationUnreadable);
    }
    RegistryStore registry(RegistryHivePaths::ofThisSystem());
    WindowUi windows;
    // Run through sudo or pkexec, the shortcuts to remove are those of the user at the desktop.
    const std::optional<Account> user = loggedOnUser(environment);
    UninstallContext context{user ? environmentOf(*user, environment) : environment, registry,
                             strings, gui.available() ? &windows : nullptr};
    context.elevated = installScopeOfThisProcess() == InstallScope::Machine;
    const UninstallOutcome outcome = runUninstall(*request, context);
    if (gui.available() && !request->automatic && !outcome.openUrl.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(outcome.openUrl));
    return static_cast<int>(outcome.exit);
}
