// The built program ended by the desktop at awkward moments: during its splash, and when the
// running session cannot be saved.
#include "tests/support/known_folder.h"
#include "tests/support/program_run.h"
#include "tests/support/stored_log.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;

// Each test below except the one without a display starts from these settings. That test writes
// none, so its folder holds only the program file.
void prepare(support::ProgramRun& run) {
    ASSERT_TRUE(run.isReady());
    ASSERT_TRUE(support::writeKnownFolderSettings(run));
}

TEST(SessionEndDuringStart, SigtermDuringTheSplashStoresTheSessionOnceItExists) {
    support::ProgramRun run(QStringLiteral(TALLYHOUR_PROGRAM));
    prepare(run);
    ASSERT_TRUE(run.start());
    // A SIGTERM sent before the handler is in place would end the program without storing
    // anything.
    ASSERT_TRUE(support::waitUntil([&] { return run.catchesSignal(SIGTERM); }, 30s))
        << run.output().toStdString();
    // Still in the splash: window creation has not written its start log yet.
    ASSERT_FALSE(QFile::exists(run.filePath(QStringLiteral("log.ini"))))
        << "the splash was over before the test could signal";

    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit(30s)) << run.output().toStdString();
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0) << run.output().toStdString();
    // The first start-log save shows the start went on to make the session after the signal, and
    // the record below shows it was then stored.
    EXPECT_TRUE(run.readFile(QStringLiteral("log.ini")).contains("logs.first.save"));
    const QStringList records = support::storedLogLines(run);
    ASSERT_EQ(records.size(), 1) << run.output().toStdString();
    // Field 8 "True" marks the record as stored automatically.
    EXPECT_EQ(records[0].split(u',').value(8), "True") << "automatic";
}

TEST(SessionEndDuringStart, AFailedSaveLeavesTheSessionUnfinishedAndSaysSo) {
    support::ProgramRun run(QStringLiteral(TALLYHOUR_PROGRAM));
    prepare(run);
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(support::waitUntil(
        [&] { return run.readFile(QStringLiteral("log.ini")).contains("logs.third.save"); }, 30s))
        << run.output().toStdString();
    // A folder in the way of the save's work file makes the save fail, also for root.
    ASSERT_TRUE(QDir(run.folder()).mkdir(QStringLiteral("temp.tly")));

    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit(30s)) << run.output().toStdString();
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    const QByteArray output = run.output();
    // The message must name the file in the way, not just report a failure.
    EXPECT_TRUE(output.contains("could not be saved")) << output.toStdString();
    EXPECT_TRUE(output.contains("temp.tly")) << output.toStdString();
    EXPECT_TRUE(run.readFile(QStringLiteral("log.ini")).contains("session.end.save.failed"));
    // A PreSave value that begins with a digit is the unfinished-session mark. The failed save
    // must leave it for the next start.
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^PreSave=\\d"), QRegularExpression::MultilineOption)
            .match(QString::fromUtf8(run.readFile(QStringLiteral("tallyhour.ini"))))
            .hasMatch())
        << run.readFile(QStringLiteral("tallyhour.ini")).toStdString();
    // A two-byte log is the empty one, so the session was not written into it.
    EXPECT_EQ(run.readFile(QStringLiteral("default.tly")).size(), 2) << "a log with no record";
}

TEST(SessionEndDuringStart, SigtermWhileAStartErrorBoxIsOpenStoresTheSession) {
    support::ProgramRun run(QStringLiteral(TALLYHOUR_PROGRAM));
    prepare(run);
    // A folder where the start log goes: window creation ends in an error box that waits.
    ASSERT_TRUE(QDir(run.folder()).mkdir(QStringLiteral("log.ini")));
    ASSERT_TRUE(run.start());
    // The log file is made just before the box opens.
    ASSERT_TRUE(support::waitUntil(
        [&] { return QFile::exists(run.filePath(QStringLiteral("default.tly"))); }, 30s))
        << run.output().toStdString();

    ASSERT_TRUE(run.sendSignal(SIGTERM));
    // Exiting within the wait shows the signal is handled while the box waits for an answer.
    ASSERT_TRUE(run.waitForExit(30s)) << "the box kept the program from ending";
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0) << run.output().toStdString();
    // The session made before the box opened is stored once.
    EXPECT_EQ(support::storedLogLines(run).size(), 1) << run.output().toStdString();
}

TEST(StartWithoutDisplay, SaysWhyAndTouchesNothing) {
    support::ProgramRun run(QStringLiteral(TALLYHOUR_PROGRAM));
    ASSERT_TRUE(run.isReady());
    // With none of these set, Qt has no platform to show windows on.
    for (const char* variable : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
        run.environment().remove(QString::fromLatin1(variable));
    }
    ASSERT_TRUE(run.start());
    ASSERT_TRUE(run.waitForExit(30s));
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    // A normal exit with code 1: the program leaves on its own after its message.
    EXPECT_EQ(run.process().exitCode(), 1);
    EXPECT_TRUE(run.output().startsWith("tallyhour: no display to show windows on"))
        << run.output().toStdString();
    // Only regular files are listed. The program file is the only one, so no settings, log or lock
    // file was made.
    EXPECT_EQ(QDir(run.folder()).entryList(QDir::Files), QStringList{"tallyhour"});
}

} // namespace
