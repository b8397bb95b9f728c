#include "setup/engine/run_programs.h"

#include "platform/desktop_launcher.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_session.h"
#include "setup/engine/program_runner.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {

// The program and its arguments; a bare name that is no file of the source folder is looked up
// on the search path, as a program named without a folder is found there.
QStringList command(const QString& commandLine, const QString& sourceFolder) {
    QStringList parts = programCommand(commandLine, sourceFolder);
    if (parts.isEmpty() || QFileInfo::exists(parts.first()))
        return parts;
    const QString written = QProcess::splitCommand(commandLine).value(0);
    if (!written.contains(QLatin1Char('/')) && !written.contains(QLatin1Char('\\'))) {
        const QString found = QStandardPaths::findExecutable(written);
        if (!found.isEmpty())
            parts.first() = found;
    }
    return parts;
}

bool run(InstallSession& session, const RunProgram& program, const QString& commandLine) {
    QStringList arguments = command(commandLine, session.places.sourceFolder);
    if (arguments.isEmpty())
        return false;
    const QFileInfo file(arguments.takeFirst());
    if (!file.isFile())
        return false;
    // What the install does not wait for is started for the user, as the program at the end is
    // (the launcher runs it as the desktop user under sudo); a waited program is a step of the
    // install and runs with setup's rights.
    if (!file.isExecutable())
        return session.launcher().open(QUrl::fromLocalFile(file.absoluteFilePath()));
    if (program.noWait)
        return session.launcher().startProgram(file.absoluteFilePath(), arguments,
                                               file.absolutePath());
    return session.programs()
        .runAndWait(file.absoluteFilePath(), arguments, file.absolutePath())
        .has_value();
}

} // namespace

void runInstallPrograms(InstallSession& session, InstallLog& log) {
    const TokenFolders folders = tokenFolders(session);
    for (const RunProgram& program : std::as_const(session.description.runPrograms)) {
        const QString commandLine = resolveFolderTokens(program.commandLine, folders);
        log.step((program.noWait ? QStringLiteral("RUN PROGRAM (NO WAIT): ")
                                 : QStringLiteral("RUN PROGRAM: ")) +
                 commandLine);
        log.note(run(session, program, commandLine) ? QStringLiteral("RUN PROGRAM SUCCESSFUL")
                                                    : QStringLiteral("RUN PROGRAM FAILED!"));
    }
}
