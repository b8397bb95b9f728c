// uninstaller: removes an installed product. Command line: the uninstall information file
// ("Ostrelun.dat" in the program folder), then any of /AUTO (no question, no closing notice),
// /NS (no windows; problems go to standard error) and /NR (the registry is left as it is).
#include "platform/gui_platform.h"
#include "platform/logged_on_user.h"
#include "platform/registry_store.h"
#include "setup/engine/string_table.h"
#include "setup/uninstaller/uninstall_run.h"
#include "setup/windows/window_ui.h"

#include <QApplication>
#include <QDesktopServices>
#include <QTextStream>
#include <QUrl>

#include <memory>
#include <vector>

namespace {

// Run through sudo or pkexec, the shortcuts to remove are those of the user at the desktop.
QProcessEnvironment userEnvironment(QProcessEnvironment environment) {
    const std::optional<Account> user = loggedOnUser(environment);
    if (!user)
        return environment;
    environment.insert(QStringLiteral("HOME"), user->home);
    for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"})
        environment.remove(QString::fromLatin1(variable));
    return environment;
}

} // namespace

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

    // As in setup: the display is found first, since Qt ends the process when it cannot connect.
    const GuiPlatform gui = request->noShow ? GuiPlatform{} : findGuiPlatform(environment);
    QByteArray platformOption("-platform");
    QByteArray platform = gui.qtPlatform;
    std::vector<char*> qtArguments(argv, argv + argc);
    qtArguments.insert(qtArguments.begin() + 1, {platformOption.data(), platform.data()});
    int qtArgumentCount = int(qtArguments.size());
    qtArguments.push_back(nullptr);
    std::unique_ptr<QCoreApplication> application;
    if (gui.available())
        application = std::make_unique<QApplication>(qtArgumentCount, qtArguments.data());
    else
        application = std::make_unique<QCoreApplication>(argc, argv);

    StringTable strings;
    try {
        strings = StringTable::builtIn();
    } catch (const Error& error) {
        QTextStream(stderr) << error.className() << ": " << error.what() << Qt::endl;
        return static_cast<int>(UninstallExit::InformationUnreadable);
    }
    RegistryStore registry(RegistryHivePaths::ofThisSystem());
    WindowUi windows;
    UninstallContext context{userEnvironment(environment), registry, strings,
                             gui.available() ? &windows : nullptr};
    const UninstallOutcome outcome = runUninstall(*request, context);
    if (gui.available() && !request->automatic && !outcome.openUrl.isEmpty())
        QDesktopServices::openUrl(QUrl::fromUserInput(outcome.openUrl));
    return static_cast<int>(outcome.exit);
}
