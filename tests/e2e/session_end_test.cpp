// Runs the built program in a private program folder, ends its session with a signal as a
// desktop logout would, and reads the stored record back from the log database file.
#include "tests/support/known_folder.h"
#include "tests/support/program_run.h"
#include "tests/support/stored_log.h"
#include "tests/support/wait.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;

// The user name as id(1), a tool we did not write, tells it.
QString userNameFromId() {
    QProcess id;
    id.start(QStringLiteral("id"), {QStringLiteral("-un")});
    if (!id.waitForFinished() || id.exitStatus() != QProcess::NormalExit || id.exitCode() != 0) {
        return {};
    }
    return QString::fromLocal8Bit(id.readAllStandardOutput()).trimmed();
}

// A moment as the C locale, which every test runs in, writes it.
QDateTime momentOf(const QString& text) {
    return QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

class SessionEnd : public testing::TestWithParam<int> {};

TEST_P(SessionEnd, StoresTheRunningSessionAsOneAutomaticRecord) {
    support::ProgramRun run(QStringLiteral(TALLYHOUR_PROGRAM));
    ASSERT_TRUE(run.isReady());
    ASSERT_TRUE(support::writeKnownFolderSettings(run));
    const QDateTime started = QDateTime::currentDateTime().addSecs(-1);
    ASSERT_TRUE(run.start());

    // The start sequence ends with its third start-log save: the session runs from then on.
    ASSERT_TRUE(support::waitUntil(
        [&] { return run.readFile(QStringLiteral("log.ini")).contains("logs.third.save"); }, 30s))
        << run.readFile(QStringLiteral("log.ini")).toStdString() << run.output().toStdString();
    ASSERT_TRUE(support::waitUntil([&] { return run.catchesSignal(GetParam()); }, 30s))
        << run.output().toStdString();

    ASSERT_TRUE(run.sendSignal(GetParam()));
    ASSERT_TRUE(run.waitForExit(15s)) << run.output().toStdString();
    const QDateTime ended = QDateTime::currentDateTime().addSecs(1);
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0) << run.output().toStdString();
    EXPECT_FALSE(QFile::exists(run.filePath(QStringLiteral("temp.tly"))));

    const QStringList lines = support::storedLogLines(run);
    ASSERT_EQ(lines.size(), 1) << lines.join(u'\n').toStdString();
    const QString text = lines.front();
    const QStringList fields = text.split(QLatin1Char(','));
    ASSERT_EQ(fields.size(), 15) << text.toStdString();

    const QDateTime start = momentOf(fields[0]);
    const QDateTime end = momentOf(fields[1]);
    ASSERT_TRUE(start.isValid()) << text.toStdString();
    ASSERT_TRUE(end.isValid()) << text.toStdString();
    EXPECT_LE(started, start);
    EXPECT_LE(start, end);
    EXPECT_LE(end, ended);
    EXPECT_EQ(fields[4], userNameFromId());
    EXPECT_EQ(fields[7], QStringLiteral("False")) << "modified";
    EXPECT_EQ(fields[8], QStringLiteral("True")) << "automatic";
}

INSTANTIATE_TEST_SUITE_P(DesktopSignals, SessionEnd, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

} // namespace
