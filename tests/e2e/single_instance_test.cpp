// Two starts of the built program in one program folder: the later one leaves at once and the
// running one stores its session alone; a killed run's lock does not keep the next start out.
#include "tests/support/known_folder.h"
#include "tests/support/program_run.h"
#include "tests/support/stored_log.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QDirIterator>
#include <QMap>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>

namespace {

using namespace std::chrono_literals;

void prepare(support::ProgramRun& run) {
    ASSERT_TRUE(run.isReady());
    ASSERT_TRUE(support::writeKnownFolderSettings(run));
}

bool startLogHas(const support::ProgramRun& run, const char* tag) {
    return run.readFile(QStringLiteral("log.ini")).contains(tag);
}

// Another start of the run's program file in the same folder and environment.
std::unique_ptr<QProcess> startAgain(support::ProgramRun& run) {
    // This process is not tracked by run, so run.process() and run.output() still refer to the
    // first start. Merged channels let readAll show stdout and stderr as one text.
    auto process = std::make_unique<QProcess>();
    process->setProgram(run.program());
    process->setProcessEnvironment(run.environment());
    process->setProcessChannelMode(QProcess::MergedChannels);
    process->start();
    return process;
}

// Every file in the program folder with its bytes.
QMap<QString, QByteArray> folderContents(const support::ProgramRun& run) {
    QMap<QString, QByteArray> contents;
    // Hidden files are taken in, so a lock file is compared too, and subfolders are walked.
    QDirIterator files(run.folder(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        // The program file itself is left out of the comparison.
        if (path != run.program()) {
            contents.insert(path, run.readFile(QDir(run.folder()).relativeFilePath(path)));
        }
    }
    return contents;
}

void endSession(support::ProgramRun& run) {
    ASSERT_TRUE(support::waitUntil([&] { return run.catchesSignal(SIGTERM); }, 30s))
        << run.output().toStdString();
    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit(30s)) << run.output().toStdString();
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0) << run.output().toStdString();
}

TEST(SingleInstance, ASecondStartLeavesWithoutTouchingAFileAndOneSessionIsStored) {
    support::ProgramRun run(QStringLiteral(TALLYHOUR_PROGRAM));
    prepare(run);
    ASSERT_TRUE(run.start());
    // After its fourth start-log save the running program writes nothing on its own for a while.
    ASSERT_TRUE(support::waitUntil([&] { return startLogHas(run, "logs.fourth.save"); }, 60s))
        << run.readFile(QStringLiteral("log.ini")).toStdString() << run.output().toStdString();
    // The snapshot is taken while the first run writes nothing on its own, so any later change
    // comes from the second start.
    const QMap<QString, QByteArray> before = folderContents(run);

    const std::unique_ptr<QProcess> second = startAgain(run);
    ASSERT_TRUE(second->waitForFinished(30000)) << second->readAll().toStdString();
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0) << second->readAll().toStdString();
    // Same paths and same bytes: the second start wrote, made and removed nothing.
    EXPECT_EQ(folderContents(run), before);
    // The second start must not have ended the first run.
    EXPECT_EQ(run.process().state(), QProcess::Running);

    endSession(run);
    const QStringList records = support::storedLogLines(run);
    EXPECT_EQ(records.size(), 1) << records.join(u'\n').toStdString();
}

TEST(SingleInstance, AKilledRunsLockIsTakenOverByTheNextStart) {
    support::ProgramRun run(QStringLiteral(TALLYHOUR_PROGRAM));
    prepare(run);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(support::waitUntil([&] { return startLogHas(run, "logs.third.save"); }, 30s))
        << run.output().toStdString();
    ASSERT_TRUE(run.sendSignal(SIGKILL));
    ASSERT_TRUE(run.waitForExit(30s));
    // SIGKILL gives the program no chance to remove its lock, so the file stays for the next start
    // to meet.
    ASSERT_TRUE(QFile::exists(run.filePath(QStringLiteral(".tallyhour.lock"))))
        << "the killed run left no lock to take over";
    // Removed so that the tag waited for below can only come from the next start.
    ASSERT_TRUE(QFile::remove(run.filePath(QStringLiteral("log.ini"))));

    const std::unique_ptr<QProcess> next = startAgain(run);
    ASSERT_TRUE(next->waitForStarted());
    // Reaching the third save shows the next start went past the old lock instead of leaving.
    EXPECT_TRUE(support::waitUntil([&] { return startLogHas(run, "logs.third.save"); }, 30s))
        << next->readAll().toStdString();
    ASSERT_EQ(next->state(), QProcess::Running) << next->readAll().toStdString();
    // On Unix, terminate sends SIGTERM, which must end the run with a normal exit and code 0.
    next->terminate();
    ASSERT_TRUE(next->waitForFinished(30000)) << next->readAll().toStdString();
    EXPECT_EQ(next->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(next->exitCode(), 0) << next->readAll().toStdString();
}

} // namespace
