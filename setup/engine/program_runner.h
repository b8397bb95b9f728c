#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Starts the helper programs a setup run waits for (checking programs, included installers of
// missing components, the downloader): a program file with its arguments, never through a shell,
// so nothing in the setup description can change what runs. Tests hand in a fake.
class ProgramRunner {
public:
    virtual ~ProgramRunner() = default;
    // Runs the program in the working folder and waits for its end. Its exit code; none when it
    // could not be started or crashed.
    virtual std::optional<int> runAndWait(const QString& program, const QStringList& arguments,
                                          const QString& workingFolder) = 0;
};

// Runs programs as processes of this user, with the run's environment.
class ProcessRunner final : public ProgramRunner {
public:
    std::optional<int> runAndWait(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder) override;
};

// A command line of the setup description as a program and its arguments: split at blanks
// outside double quotes; the program taken from the folder when it is relative. Empty when the
// line names no program.
QStringList programCommand(const QString& commandLine, const QString& folder);
