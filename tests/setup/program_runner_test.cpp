// Programs run with a time limit, as real processes: one that ends in time gives its exit code;
// at the limit the program and whatever it started are ended, even when they ignore SIGTERM.
#include "platform/clock.h"
#include "platform/running_processes.h"
#include "platform/waiter.h"
#include "setup/engine/program_runner.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>

namespace {

using namespace std::chrono_literals;

const QDateTime kDeadline(QDate(2026, 5, 4), QTime(12, 0));

// Before the deadline until the file exists, then at it: the limit passes only once the program
// has got as far as the test needs.
class FileClock final : public Clock {
public:
    explicit FileClock(QString file) : file_(std::move(file)) {}
    QDateTime now() const override {
        return QFileInfo::exists(file_) ? kDeadline : kDeadline.addSecs(-60);
    }

private:
    QString file_;
};

class ProgramRunnerTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    LimitedRun run(const QString& script) {
        return ProcessRunner().runWithin(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script},
                                         dir_.path(), {clock_, waiter_, kDeadline, 300ms});
    }
    QString path(const char* name) const { return dir_.filePath(QLatin1String(name)); }

    QTemporaryDir dir_;
    FileClock clock_{dir_.filePath(QStringLiteral("started"))};
    EventLoopWaiter waiter_;
};

TEST_F(ProgramRunnerTest, AProgramEndingInTimeGivesItsExitCode) {
    const LimitedRun result = run(QStringLiteral("exit 3"));
    EXPECT_EQ(result.end, RunEnd::Exited);
    EXPECT_EQ(result.exitCode, 3);
}

TEST_F(ProgramRunnerTest, AProgramThatCannotStartFails) {
    const LimitedRun result = ProcessRunner().runWithin(path("missing"), {}, dir_.path(),
                                                        {clock_, waiter_, kDeadline, 300ms});
    EXPECT_EQ(result.end, RunEnd::Failed);
}

// A hung uninstaller that waits for a program it started, both deaf to SIGTERM: at the limit
// both are killed, and the child can change nothing afterwards.
TEST_F(ProgramRunnerTest, AtTheLimitTheProgramAndWhatItStartedAreEnded) {
    const LimitedRun result = run(QStringLiteral("trap '' TERM; sleep 60 & echo $! > child; "
                                                 "touch started; wait"));
    EXPECT_EQ(result.end, RunEnd::Stopped);
    QFile child(path("child"));
    ASSERT_TRUE(child.open(QIODevice::ReadOnly));
    const qint64 pid = child.readAll().trimmed().toLongLong();
    ASSERT_GT(pid, 0);
    EXPECT_TRUE(ProcessTable().hasEnded(pid));
}

} // namespace
