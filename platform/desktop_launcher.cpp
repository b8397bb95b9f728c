#include "platform/desktop_launcher.h"

#include <QProcess>

namespace {

bool startDetached(const QString& program, const QStringList& arguments,
                   const QString& workingFolder) {
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const LaunchCommand command =
        launchCommand(program, arguments, loggedOnUser(environment), environment);
    QProcess process;
    process.setProgram(command.program);
    process.setArguments(command.arguments);
    process.setWorkingDirectory(workingFolder);
    process.setProcessEnvironment(command.environment);
    // Started for the user, not for whoever reads our output: a program holding our standard
    // output would keep `setup /SILENT | cat` or a script's $(...) waiting until it ends.
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    return process.startDetached();
}

} // namespace

LaunchCommand launchCommand(const QString& program, const QStringList& arguments,
                            const std::optional<Account>& user,
                            const QProcessEnvironment& environment) {
    if (!user)
        return {program, arguments, environment};
    return {QStringLiteral("runuser"),
            QStringList{QStringLiteral("-u"), user->name, QStringLiteral("--"), program} +
                arguments,
            environmentOf(*user, environment)};
}

bool SystemLauncher::startProgram(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder) {
    return startDetached(program, arguments, workingFolder);
}

// xdg-open is the desktop's opener (QDesktopServices uses it too, but needs a GUI application,
// which silent runs do not have). The target is one argument, never a command line.
bool SystemLauncher::open(const QUrl& target) {
    return startDetached(
        QStringLiteral("xdg-open"),
        {target.isLocalFile() ? target.toLocalFile() : target.toString(QUrl::FullyEncoded)}, {});
}
