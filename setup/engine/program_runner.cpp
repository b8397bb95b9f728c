#include "setup/engine/program_runner.h"

#include <QDir>
#include <QProcess>

std::optional<int> ProcessRunner::runAndWait(const QString& program, const QStringList& arguments,
                                             const QString& workingFolder) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    // A component installer may take as long as it needs: no time limit.
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit)
        return std::nullopt;
    return process.exitCode();
}

QStringList programCommand(const QString& commandLine, const QString& folder) {
    QStringList command = QProcess::splitCommand(commandLine);
    if (command.isEmpty() || command.first().isEmpty())
        return {};
    command.first().replace(QLatin1Char('\\'), QLatin1Char('/'));
    command.first() = QDir::cleanPath(QDir(folder).filePath(command.first()));
    return command;
}
