/*
 * Tests SingleInstance, which lets one instance run per folder. The first instance leaves
 * .tallyhour.lock in the folder; a later one on the same folder reports anotherRuns and makes the
 * running one emit raiseRequested. Each test uses a fresh folder under the sandbox's tmp. The
 * running instance is reached through a socket named by SingleInstance::serverName in the
 * temporary folder, and raise counts are polled with waitUntil. Parameterized cases plant what a
 * killed instance leaves behind and expect the next start to take over.
 */
#include "platform/single_instance.h"

#include "tests/support/core_application.h"
#include "tests/support/sandbox.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace std::chrono_literals;

class SingleInstanceTest : public testing::Test {
protected:
    void SetUp() override {
        support::ensureCoreApplication();
        ASSERT_TRUE(folder_.isValid());
    }
    QString folder() const { return folder_.path(); }
    QString lockPath() const { return folder_.filePath(QStringLiteral(".tallyhour.lock")); }

private:
    // QTemporaryDir replaces XXXXXX with random characters, so each test gets its own folder
    // inside the sandbox.
    QTemporaryDir folder_{support::sandbox() + QStringLiteral("/tmp/instance-XXXXXX")};
};

TEST_F(SingleInstanceTest, ALaterStartOnTheFolderIsRefusedAndRaisesTheRunningOne) {
    SingleInstance first(folder());
    ASSERT_FALSE(first.anotherRuns());
    EXPECT_TRUE(QFile::exists(lockPath()));
    int raised = 0;
    QObject::connect(&first, &SingleInstance::raiseRequested, [&] { ++raised; });

    const SingleInstance second(folder());
    EXPECT_TRUE(second.anotherRuns());
    // The raise arrives later than the constructor returns, so the count is polled for up to 10 s.
    EXPECT_TRUE(support::waitUntil([&] { return raised == 1; }, 10s));

    // Also through another spelling of the same folder.
    const SingleInstance third(folder() + QStringLiteral("/./"));
    EXPECT_TRUE(third.anotherRuns());
    EXPECT_TRUE(support::waitUntil([&] { return raised == 2; }, 10s));
}

TEST_F(SingleInstanceTest, AnotherFolderRunsItsOwnInstance) {
    const SingleInstance first(folder());
    QTemporaryDir other(support::sandbox() + QStringLiteral("/tmp/instance-XXXXXX"));
    ASSERT_TRUE(other.isValid());
    const SingleInstance second(other.path());
    EXPECT_FALSE(second.anotherRuns());
}

TEST_F(SingleInstanceTest, TheFolderIsFreeOnceTheRunningInstanceEnds) {
    { const SingleInstance first(folder()); }
    EXPECT_FALSE(QFile::exists(lockPath()));
    const SingleInstance next(folder());
    EXPECT_FALSE(next.anotherRuns());
}

// What a killed instance leaves behind.
struct Leftover {
    const char* name;
    std::function<void(const QString& folder, const QString& lockPath)> make;
};

// The id of a process that has ended.
qint64 endedProcessId() {
    QProcess process;
    process.start(QStringLiteral("true"), {});
    const qint64 id = process.waitForStarted() ? process.processId() : 0;
    process.waitForFinished();
    return id;
}

class SingleInstanceLeftover : public SingleInstanceTest,
                               public testing::WithParamInterface<Leftover> {};

TEST_P(SingleInstanceLeftover, IsTakenOverByTheNextStart) {
    GetParam().make(folder(), lockPath());
    SingleInstance next(folder());
    ASSERT_FALSE(next.anotherRuns());
    int raised = 0;
    QObject::connect(&next, &SingleInstance::raiseRequested, [&] { ++raised; });

    // A later start being refused shows next really owns the folder and answers requests.
    const SingleInstance later(folder());
    EXPECT_TRUE(later.anotherRuns());
    EXPECT_TRUE(support::waitUntil([&] { return raised == 1; }, 10s));
}

INSTANTIATE_TEST_SUITE_P(
    KilledInstance, SingleInstanceLeftover,
    testing::Values(
        // Lock file contents as Qt writes them: process id, application name, host name.
        Leftover{"LockOfAnEndedProcess",
                 [](const QString&, const QString& lockPath) {
                     const qint64 id = endedProcessId();
                     ASSERT_GT(id, 0);
                     QFile lock(lockPath);
                     ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
                     // The host name is this machine's, so the recorded id decides whether the
                     // lock counts as stale.
                     lock.write(QByteArray::number(id) + "\ntallyhour\n" +
                                QSysInfo::machineHostName().toUtf8() + "\n");
                 }},
        Leftover{"ServerNameInTheWay",
                 [](const QString& folder, const QString&) {
                     // An empty file where the socket goes stands in the way of listening until it
                     // is removed.
                     QFile socket(QDir::temp().filePath(SingleInstance::serverName(folder)));
                     ASSERT_TRUE(socket.open(QIODevice::WriteOnly));
                 }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SingleInstanceTest, WithoutItsSocketTheLockAloneKeepsALaterStartOut) {
    // A folder with contents where the socket goes cannot be removed, so no socket is made.
    const QString socketPath = QDir::temp().filePath(SingleInstance::serverName(folder()));
    // mkpath makes both the folder at the socket path and the entry inside it.
    ASSERT_TRUE(QDir().mkpath(socketPath + QStringLiteral("/inside")));
    const SingleInstance first(folder());
    ASSERT_FALSE(first.anotherRuns());

    const SingleInstance second(folder());
    EXPECT_TRUE(second.anotherRuns());
    // rmpath removes inside and then the emptied socket folder, so later tests start clean.
    EXPECT_TRUE(QDir().rmpath(socketPath + QStringLiteral("/inside")));
}

} // namespace
