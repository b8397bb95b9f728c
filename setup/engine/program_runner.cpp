/*
 * Runs helper programs as child processes that share this process's output, and for runAndWait
 * also its input. runAndWait waits with no limit. runWithin polls every kPoll against the limit's
 * clock, and at the deadline it ends the program's own process group through endProcessGroup.
 * programCommand turns a description command line into a program path and its arguments.
 */
#include "setup/engine/program_runner.h"

#include "platform/clock.h"
#include "platform/process_end.h"
#include "platform/running_processes.h"
#include "platform/waiter.h"

#include <QDir>
#include <QProcess>

namespace {

// How often runWithin checks whether the program has ended and whether the deadline has passed.
constexpr std::chrono::milliseconds kPoll(100);

} // namespace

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

LimitedRun ProcessRunner::runWithin(const QString& program, const QStringList& arguments,
                                    const QString& workingFolder, const RunLimit& limit) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // At the limit, what it started ends with it.
    leadOwnProcessGroup(process);
    process.start();
    // A program that cannot start gives the default LimitedRun, RunEnd::Failed.
    if (!process.waitForStarted())
        return {};
    // Outside the terminal's foreground group, reading the terminal would stop it: it reads an
    // empty input instead.
    process.closeWriteChannel();
    // waitForFinished(0) only checks the state, so the clock and waiter of the limit decide the
    // pace and can be replaced in tests.
    while (process.state() != QProcess::NotRunning && !process.waitForFinished(0)) {
        if (limit.clock.now() >= limit.deadline) {
            const bool ended =
                endProcessGroup(ProcessTable(), process.processId(), limit.waiter, limit.grace);
            return {ended ? RunEnd::Stopped : RunEnd::Unstoppable};
        }
        limit.waiter.wait(kPoll);
    }
    // A crash before the deadline counts as Failed.
    if (process.exitStatus() != QProcess::NormalExit)
        return {};
    return {RunEnd::Exited, process.exitCode()};
}

QStringList programCommand(const QString& commandLine, const QString& folder) {
    QStringList command = QProcess::splitCommand(commandLine);
    // A line that is empty, or that starts with an empty quoted program, names no program.
    if (command.isEmpty() || command.first().isEmpty())
        return {};
    // Backslashes become slashes before joining, and QDir::filePath keeps an absolute program as
    // it is. For example "bin\chk -q" with folder /src gives "/src/bin/chk" and "-q".
    command.first().replace(QLatin1Char('\\'), QLatin1Char('/'));
    command.first() = QDir::cleanPath(QDir(folder).filePath(command.first()));
    return command;
}
