#include "platform/named_lock.h"
#include "platform/system_root.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The lock file of a name for this process.
QString lockFile(const QString& name) {
    return lockFolder(::geteuid(), QProcessEnvironment::systemEnvironment()) +
           QStringLiteral("/tallyhour-") + name + QStringLiteral(".lock");
}

// The lock is the user's: a second holder of the same name is refused until the first lets go,
// by unlock or by ending; other names are independent.
TEST(NamedLock, OneHolderPerNameUntilReleased) {
    auto first = std::make_unique<NamedLock>(QStringLiteral("TESTLOCK"));
    NamedLock second(QStringLiteral("TESTLOCK"));
    NamedLock other(QStringLiteral("OTHERLOCK"));
    EXPECT_FALSE(NamedLock::isHeld(QStringLiteral("TESTLOCK")));

    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(first->tryLock()); // taking it again is no deadlock
    EXPECT_TRUE(NamedLock::isHeld(QStringLiteral("TESTLOCK")));
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.lock(0));
    EXPECT_TRUE(other.tryLock());

    first->unlock();
    EXPECT_FALSE(first->isLocked());
    ASSERT_TRUE(second.tryLock());
    second.unlock();

    ASSERT_TRUE(first->tryLock());
    first.reset();
    EXPECT_TRUE(second.lock(1000));
}

// A holder that lets go takes its file along: nothing is left behind in the folder.
TEST(NamedLock, LetGoLeavesNoFile) {
    NamedLock lock(QStringLiteral("FILELOCK"));
    ASSERT_TRUE(lock.tryLock());
    EXPECT_TRUE(QFileInfo::exists(lockFile(QStringLiteral("FILELOCK"))));
    lock.unlock();
    EXPECT_FALSE(QFileInfo::exists(lockFile(QStringLiteral("FILELOCK"))));
    EXPECT_FALSE(NamedLock::isHeld(QStringLiteral("FILELOCK")));
}

// Another process holds it until it ends, however it ends; the file it leaves is taken again.
// (flock holds it itself; with --close the shell it runs does not inherit it.)
TEST(NamedLock, FreedWhenTheHoldingProcessIsKilled) {
    NamedLock lock(QStringLiteral("PROCESSLOCK"));
    ASSERT_TRUE(lock.tryLock()); // makes the folder
    lock.unlock();
    QProcess holder;
    holder.start(QStringLiteral("flock"),
                 {QStringLiteral("--close"), lockFile(QStringLiteral("PROCESSLOCK")),
                  QStringLiteral("-c"), QStringLiteral("echo held; read line")});
    ASSERT_TRUE(holder.waitForReadyRead(10000)) << holder.errorString().toStdString();
    EXPECT_TRUE(NamedLock::isHeld(QStringLiteral("PROCESSLOCK")));
    EXPECT_FALSE(lock.tryLock());

    holder.kill();
    ASSERT_TRUE(holder.waitForFinished(10000));
    EXPECT_FALSE(NamedLock::isHeld(QStringLiteral("PROCESSLOCK")));
    EXPECT_TRUE(lock.tryLock());
}

// The file a holder hands to its child (handTo) as the child's process sees it: the same open
// file, named by a variable. The child takes the lock over only when the variable names an open
// file of this very lock that holds it; letting go of it leaves the lock with the holder.
class InheritedLockTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(holder_.tryLock()); }
    void TearDown() override {
        qunsetenv(qPrintable(variable_));
        for (const int fd : opened_)
            ::close(fd);
    }

    // Names `fd` as the inherited file of the lock in this process's environment.
    void inherit(int fd) {
        QProcess child;
        holder_.handTo(child);
        const QProcessEnvironment environment = child.processEnvironment();
        for (const QString& name : environment.keys()) {
            if (name.startsWith(QStringLiteral("TALLYHOUR_LOCK_")))
                variable_ = name;
        }
        ASSERT_FALSE(variable_.isEmpty());
        // The holder's own file, as a child would inherit it (the same open file).
        if (fd < 0) {
            fd = ::dup(environment.value(variable_).toInt());
            opened_ << fd;
        }
        qputenv(qPrintable(variable_), QByteArray::number(fd));
    }
    int open(const QString& path) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT, 0600);
        opened_ << fd;
        return fd;
    }

    NamedLock holder_{QStringLiteral("HANDEDLOCK")};
    QTemporaryDir dir_;
    QString variable_;
    QList<int> opened_;
};

TEST_F(InheritedLockTest, TheHoldersFileIsTakenOverAndGoesBackToIt) {
    inherit(-1);
    NamedLock child(QStringLiteral("HANDEDLOCK"));
    ASSERT_TRUE(child.tryLock());
    child.unlock();
    opened_.clear(); // closed by the child's unlock
    EXPECT_TRUE(NamedLock::isHeld(QStringLiteral("HANDEDLOCK")));
    EXPECT_TRUE(QFileInfo::exists(lockFile(QStringLiteral("HANDEDLOCK"))));
    holder_.unlock();
    EXPECT_FALSE(NamedLock::isHeld(QStringLiteral("HANDEDLOCK")));
}

TEST_F(InheritedLockTest, AnotherFileIsNotTaken) {
    inherit(open(dir_.filePath(QStringLiteral("tallyhour-HANDEDLOCK.lock"))));
    EXPECT_FALSE(NamedLock(QStringLiteral("HANDEDLOCK")).tryLock());
}

TEST_F(InheritedLockTest, AFileOfTheLockThatDoesNotHoldItIsNotTaken) {
    inherit(open(lockFile(QStringLiteral("HANDEDLOCK"))));
    EXPECT_FALSE(NamedLock(QStringLiteral("HANDEDLOCK")).tryLock());
}

// Where a user's lock files go: for root the system's run folder; for anyone else the runtime
// folder when it is private to her, else a private folder in her state folder. Never a folder
// another user could have made or can write to.
struct FolderCase {
    const char* name;
    bool root;
    // XDG_RUNTIME_DIR: "@RUNTIME@" is a folder of the user with these permissions.
    const char* runtime;
    mode_t runtimeMode;
    bool runtimeOfAnother; // the folder belongs to someone else
    const char* expected;  // "@RUN@" the system's run folder, "@RUNTIME@" the runtime folder
};

class LockFolderTest : public testing::TestWithParam<FolderCase> {};

TEST_P(LockFolderTest, FollowsTheRule) {
    const FolderCase& test = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString runtime = dir.filePath(QStringLiteral("runtime"));
    ASSERT_TRUE(QDir().mkpath(runtime));
    ASSERT_EQ(::chmod(QFile::encodeName(runtime).constData(), test.runtimeMode), 0);
    // As root, a user of its own: the folder is given to her.
    const unsigned user = ::geteuid() == 0 ? 4242 : ::geteuid();
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(QFile::encodeName(runtime).constData(), user, user), 0);
    }

    QProcessEnvironment environment;
    environment.insert(QStringLiteral("XDG_STATE_HOME"), QStringLiteral("/state/alice"));
    if (*test.runtime != 0)
        environment.insert(
            QStringLiteral("XDG_RUNTIME_DIR"),
            QString::fromLatin1(test.runtime).replace(QStringLiteral("@RUNTIME@"), runtime));
    const unsigned uid = test.root ? 0 : test.runtimeOfAnother ? user + 1 : user;
    QString expected = QString::fromLatin1(test.expected);
    expected.replace(QStringLiteral("@RUNTIME@"), runtime);
    expected.replace(QStringLiteral("@RUN@"), underSystemRoot(QStringLiteral("/run")));
    EXPECT_EQ(lockFolder(uid, environment), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Users, LockFolderTest,
    testing::Values(
        FolderCase{"Root", true, "@RUNTIME@", 0700, false, "@RUN@"},
        FolderCase{"PrivateRuntimeFolder", false, "@RUNTIME@", 0700, false, "@RUNTIME@"},
        FolderCase{"RuntimeFolderOthersCanEnter", false, "@RUNTIME@", 0711, false,
                   "/state/alice/tallyhour-locks"},
        FolderCase{"RuntimeFolderOfAnother", false, "@RUNTIME@", 0700, true,
                   "/state/alice/tallyhour-locks"},
        FolderCase{"RelativeRuntimeFolder", false, "runtime", 0700, false,
                   "/state/alice/tallyhour-locks"},
        FolderCase{"NoRuntimeFolder", false, "", 0700, false, "/state/alice/tallyhour-locks"}),
    [](const testing::TestParamInfo<FolderCase>& info) { return info.param.name; });

} // namespace
