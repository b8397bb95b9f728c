#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <chrono>
#include <optional>

class Clock;
class Waiter;

// How long a run may take: until `deadline` on `clock`. Then the program and whatever it started
// are asked to end (SIGTERM) and, after `grace`, killed. The runner waits through `waiter`.
struct RunLimit {
    const Clock& clock;
    Waiter& waiter;
    QDateTime deadline;
    std::chrono::milliseconds grace;
};

// How a run with a limit ended.
enum class RunEnd {
    Exited,     // by itself, with an exit code
    Failed,     // it could not be started, or crashed
    Stopped,    // it reached the limit and was ended, with everything it started
    Unstoppable // it reached the limit, and it or something it started could not be ended
};

struct LimitedRun {
    RunEnd end = RunEnd::Failed;
    int exitCode = 0; // when it exited
};

// Starts the helper programs a setup run waits for (checking programs, included installers of
// missing components, the downloader, an old version's uninstaller): a program file with its
// arguments, never through a shell, so nothing in the setup description can change what runs.
// Tests hand in a fake.
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Runs the program in the working folder and waits for its end. Its exit code; none when it
    // could not be started or crashed.
    virtual std::optional<int> runAndWait(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder) = 0;
    // The same, for a program that must not hold the run up for longer than the limit.
    virtual LimitedRun runWithin(const QString& program, const QStringList& arguments,
                                 const QString& workingFolder, const RunLimit& limit) = 0;
};

// Runs programs as processes of this user, with the run's environment.
class ProcessRunner final : public ProgramRunner {
public:
    std::optional<int> runAndWait(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder) override;
    // The program leads a process group of its own, so that what it started ends with it.
    LimitedRun runWithin(const QString& program, const QStringList& arguments,
                         const QString& workingFolder, const RunLimit& limit) override;
};

// A command line of the setup description as a program and its arguments: split at blanks
// outside double quotes; the program taken from the folder when it is relative. Empty when the
// line names no program.
QStringList programCommand(const QString& commandLine, const QString& folder);
