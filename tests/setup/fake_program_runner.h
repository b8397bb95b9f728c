#pragma once

#include "platform/clock.h"
#include "setup/engine/prerequisite_checks.h"
#include "setup/engine/program_runner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <functional>

// Programs as a test scripts them, by file name: a checking program writes its verdict file; a
// name without a script cannot be started.
class FakeProgramRunner final : public ProgramRunner {
public:
    struct Call {
        QString program;
        QStringList arguments;
        QString workingFolder;
    };

    std::optional<int> runAndWait(const QString& program, const QStringList& arguments,
                                  const QString& workingFolder) override {
        calls.append({program, arguments, workingFolder});
        const QString name = QFileInfo(program).fileName();
        if (const auto action = actions.find(name); action != actions.end())
            return (*action)(calls.last());
        const auto verdict = verdicts.find(name);
        if (verdict == verdicts.end())
            return std::nullopt;
        if (!verdict->isNull()) {
            QFile file(QDir(workingFolder).filePath(QLatin1String(kCheckVerdictFile)));
            if (file.open(QIODevice::WriteOnly))
                file.write(verdict->toUtf8());
        }
        return 0;
    }

    // Runs the program as runAndWait() does; one whose action moved the clock to the limit or
    // past it counts as stopped there (unless `unstoppable`), whatever it did before.
    LimitedRun runWithin(const QString& program, const QStringList& arguments,
                         const QString& workingFolder, const RunLimit& limit) override {
        deadlines.append(limit.deadline);
        const std::optional<int> exit = runAndWait(program, arguments, workingFolder);
        if (limit.clock.now() >= limit.deadline)
            return {unstoppable ? RunEnd::Unstoppable : RunEnd::Stopped};
        return exit ? LimitedRun{RunEnd::Exited, *exit} : LimitedRun{};
    }

    // A checking program that writes this verdict; a null text writes none.
    QHash<QString, QString> verdicts;
    // Any other program: what it does, and its exit code.
    QHash<QString, std::function<std::optional<int>(const Call&)>> actions;
    QList<Call> calls;
    QList<QDateTime> deadlines; // of the runs with a limit
    bool unstoppable = false;
};
