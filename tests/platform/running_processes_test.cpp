/*
 * Tests processesInside, which keeps the processes whose executable lies in one of the given
 * folders or beneath it. It also tests ProcessTable and endProcess against real children. Table
 * cases feed processesInside one made-up process (pid 7) and two folders, one of them nonexistent.
 * CopiedProgramTest copies a system program into App/bin of a temporary folder, starts it, and
 * polls until the table lists it under that path. endProcess waits through a RecordingWaiter, so
 * tests can compare the total wait with the grace period.
 */
#include "platform/process_end.h"
#include "platform/running_processes.h"
#include "platform/waiter.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <thread>

namespace {

using namespace std::chrono_literals;

// executable is the made-up process's path, and inside says whether it must be found in folder.
struct InsideCase {
    const char* name;
    const char* executable;
    const char* folder;
    bool inside;
};

void PrintTo(const InsideCase& c, std::ostream* os) {
    *os << c.name;
}

class ProcessesInsideTest : public testing::TestWithParam<InsideCase> {};

TEST_P(ProcessesInsideTest, FindsProgramsInTheFolderOrBeneath) {
    const InsideCase& c = GetParam();
    // "/nowhere" comes first, so any match must come from the case's folder. SiblingOfLikeName
    // shows the match stops at a separator: "/opt/App 10/app" starts with "/opt/App 1" yet is not
    // inside it.
    const std::vector<RunningProcess> found = processesInside(
        {{7, QString::fromUtf8(c.executable)}}, {QStringLiteral("/nowhere"), c.folder});
    EXPECT_EQ(found.size(), c.inside ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Folders, ProcessesInsideTest,
    testing::Values(InsideCase{"Directly", "/opt/App 1/app", "/opt/App 1", true},
                    InsideCase{"Beneath", "/opt/App 1/bin/app", "/opt/App 1", true},
                    InsideCase{"FolderWithSlash", "/opt/App 1/app", "/opt/App 1/", true},
                    InsideCase{"SiblingOfLikeName", "/opt/App 10/app", "/opt/App 1", false},
                    InsideCase{"Elsewhere", "/usr/bin/app", "/opt/App 1", false},
                    InsideCase{"EmptyFolder", "/usr/bin/app", "", false}),
    [](const testing::TestParamInfo<InsideCase>& info) { return info.param.name; });

// Records every wait and waits for real: the process it waits for runs meanwhile.
class RecordingWaiter final : public Waiter {
public:
    // Sleeping for real gives the child time to react. waited sums every call, so a test sees the
    // total time spent.
    void wait(std::chrono::milliseconds duration) override {
        waited += duration;
        std::this_thread::sleep_for(duration);
    }
    std::chrono::milliseconds waited{0};
};

// A program copied into a folder of the test and started from there, as an installed program
// that still runs.
class CopiedProgramTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    // Kills a child that a failing test left running, so it does not outlive the test, waiting at
    // most 5000 ms.
    void TearDown() override {
        if (child_.state() != QProcess::NotRunning) {
            child_.kill();
            child_.waitForFinished(5000);
        }
    }

    // The copy gives the child a path unique to this test, which listed matches exactly.
    // QFile::copy refuses an existing destination, so this runs once per test.
    void start(const char* program, const QStringList& arguments) {
        const QString original = QStandardPaths::findExecutable(QString::fromLatin1(program));
        ASSERT_FALSE(original.isEmpty()) << program;
        ASSERT_TRUE(QDir(folder_.path()).mkpath(QStringLiteral("App/bin")));
        copy_ = folder_.filePath(QStringLiteral("App/bin/copied-") + QString::fromLatin1(program));
        ASSERT_TRUE(QFile::copy(original, copy_));
        child_.start(copy_, arguments);
        ASSERT_TRUE(child_.waitForStarted(5000));
    }
    // Requires both the pid and the copied path, so an unrelated process of the same program does
    // not count.
    bool listed() const {
        const std::vector<RunningProcess> all = table_.processes();
        return std::any_of(all.begin(), all.end(), [this](const RunningProcess& process) {
            return process.pid == child_.processId() && process.executable == copy_;
        });
    }

    QTemporaryDir folder_;
    QString copy_;
    QProcess child_;
    ProcessTable table_;
};

TEST_F(CopiedProgramTest, ChildIsListedWithItsExecutableAndFoundInItsFolderOnly) {
    start("sleep", {QStringLiteral("60")});
    // The new child may not show in the table at once, so this polls for up to 5 s.
    ASSERT_TRUE(support::waitUntil([this] { return listed(); }, 5s));
    const std::vector<RunningProcess> all = table_.processes();
    const std::vector<RunningProcess> inside =
        processesInside(all, {folder_.filePath(QStringLiteral("App"))});
    ASSERT_EQ(inside.size(), 1u);
    EXPECT_EQ(inside[0].pid, child_.processId());
    // "Ap" is a string prefix of "App" but not a folder holding the copy, so nothing may be found.
    EXPECT_TRUE(processesInside(all, {folder_.filePath(QStringLiteral("Ap"))}).empty());
}

TEST_F(CopiedProgramTest, EndingAskedProcessEndsItWithinTheGracePeriod) {
    start("sleep", {QStringLiteral("60")});
    ASSERT_TRUE(support::waitUntil([this] { return listed(); }, 5s));
    RecordingWaiter waiter;
    // Not yet reaped by the test: a process that only waits to be reaped has ended.
    EXPECT_TRUE(endProcess(table_, child_.processId(), waiter, 10s));
    // A total below 10 s shows the process ended on the request before the grace period ran out.
    EXPECT_LT(waiter.waited, 10s);
    ASSERT_TRUE(child_.waitForFinished(5000));
    // CrashExit means the child died of a signal rather than exiting by itself.
    EXPECT_EQ(child_.exitStatus(), QProcess::CrashExit);
}

TEST_F(CopiedProgramTest, ProcessIgnoringTheRequestIsKilledAfterTheGracePeriod) {
    // The shell ignores SIGTERM and waits on its input, which the test holds open.
    start("sh", {QStringLiteral("-c"), QStringLiteral("trap '' TERM; echo ready; read line")});
    // Waiting for "ready" makes sure the trap is set before endProcess acts, so the shell cannot
    // die of the first request.
    ASSERT_TRUE(child_.waitForReadyRead(5000));
    RecordingWaiter waiter;
    EXPECT_TRUE(endProcess(table_, child_.processId(), waiter, 300ms));
    // Waiting at least the full 300 ms shows the process was forced only after the grace period.
    EXPECT_GE(waiter.waited, 300ms);
    ASSERT_TRUE(child_.waitForFinished(5000));
    EXPECT_EQ(child_.exitStatus(), QProcess::CrashExit);
}

TEST(ProcessTableTest, OwnLineageHoldsThisProcessAndItsParent) {
    // Index 0 must be this process and index 1 its parent; further ancestors may follow.
    const std::vector<qint64> lineage = ProcessTable().ownLineage();
    ASSERT_GE(lineage.size(), 2u);
    EXPECT_EQ(lineage[0], ::getpid());
    EXPECT_EQ(lineage[1], ::getppid());
}

TEST(ProcessTableTest, ProcessNotInTheTableHasEnded) {
    QTemporaryDir emptyTable;
    ASSERT_TRUE(emptyTable.isValid());
    // The table reads an empty folder, so it lists nothing and even this running process counts as
    // ended.
    const ProcessTable table(emptyTable.path());
    EXPECT_TRUE(table.processes().empty());
    EXPECT_TRUE(table.hasEnded(::getpid()));
}

} // namespace
