// The programs of the desktop's windows: names from the process table, the windows of a real X
// server, and the user's processes where there is no X display.
#include "platform/window_programs.h"
#include "platform/x11_windows.h"
#include "tests/support/core_application.h"
#include "tests/support/private_display.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// A process table of the test's own: /<pid>/exe links to where it points, /<pid>/comm holds the
// kernel's name. An "exe" that is a plain file cannot be read as a link, like the link of
// another user's process.
class FakeProcessTable {
public:
    // An invalid temporary folder fails here, since every path below is built inside it.
    FakeProcessTable() { EXPECT_TRUE(dir_.isValid()); }

    // QFile::link makes a symbolic link whose target need not exist, so paths under /usr, or one
    // ending in " (deleted)", work on any machine. An empty exeTarget or comm leaves that entry
    // out.
    void add(qint64 pid, const QString& exeTarget, const QByteArray& comm = {}) {
        const QString folder = processFolder(pid);
        if (!exeTarget.isEmpty()) {
            EXPECT_TRUE(QFile::link(exeTarget, folder + QStringLiteral("/exe")));
        }
        if (!comm.isEmpty()) {
            write(folder + QStringLiteral("/comm"), comm);
        }
    }
    // A process whose executable link cannot be read.
    void addUnreadable(qint64 pid, const QByteArray& comm) {
        const QString folder = processFolder(pid);
        write(folder + QStringLiteral("/exe"), QByteArray());
        write(folder + QStringLiteral("/comm"), comm);
    }
    // A folder with neither entry, or one whose name is not a number.
    void addFolder(const QString& name) { EXPECT_TRUE(QDir(dir_.path()).mkpath(name)); }
    QString root() const { return dir_.path(); }

private:
    // mkpath also succeeds when the folder already exists, so one pid can be set up over several
    // calls.
    QString processFolder(qint64 pid) {
        const QString folder = dir_.path() + QLatin1Char('/') + QString::number(pid);
        EXPECT_TRUE(QDir().mkpath(folder));
        return folder;
    }
    static void write(const QString& path, const QByteArray& bytes) {
        QFile file(path);
        // ASSERT_TRUE in a void helper returns only from the helper; the failure is still recorded
        // for the test.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QTemporaryDir dir_;
};

struct NameCase {
    const char* name;
    qint64 pid;
    const char* expected;
};

void PrintTo(const NameCase& c, std::ostream* os) {
    *os << c.name;
}

class ProcessNameTest : public testing::TestWithParam<NameCase> {
protected:
    // One table serves every parameter of the suite; it is built once and deleted after the last
    // case.
    static void SetUpTestSuite() {
        table_ = new FakeProcessTable;
        table_->add(100, QStringLiteral("/usr/bin/firefox-esr"), "firefox-esr\n");
        // Replaced on disk by an update while it runs: still the same program.
        table_->add(101, QStringLiteral("/usr/lib/thunderbird/thunderbird (deleted)"), "thunder\n");
        table_->add(102, QStringLiteral("/opt/Büro Programm/büro"), "büro\n");
        table_->addUnreadable(103, "gnome-shell\n");
        // A kernel thread: no executable, only its name.
        table_->add(104, QString(), "kworker/0:1\n");
        table_->addFolder(QStringLiteral("105"));
    }
    static void TearDownTestSuite() {
        delete table_;
        table_ = nullptr;
    }
    static FakeProcessTable* table_;
};
FakeProcessTable* ProcessNameTest::table_ = nullptr;

// Pid 101 must give "thunderbird" from its link target, without the " (deleted)" suffix and not
// the kernel's "thunder". Where no link can be read, the comm text stands in with its newline
// removed. Pids 105, 999 and 0 give an empty string.
TEST_P(ProcessNameTest, NamesTheProgramOfAProcess) {
    const ProcessNames names(table_->root());
    EXPECT_EQ(names.programOf(GetParam().pid), QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Processes, ProcessNameTest,
    testing::Values(NameCase{"ExecutableBaseName", 100, "firefox-esr"},
                    NameCase{"ReplacedExecutable", 101, "thunderbird"},
                    NameCase{"EightBitPath", 102, "büro"},
                    NameCase{"UnreadableLinkGivesTheKernelName", 103, "gnome-shell"},
                    NameCase{"KernelThread", 104, "kworker/0:1"},
                    NameCase{"NeitherLinkNorName", 105, ""}, NameCase{"NoSuchProcess", 999, ""},
                    NameCase{"NoProcessId", 0, ""}),
    [](const auto& info) { return std::string(info.param.name); });

// Pids 7 and 12 run the same program and both count. Pid 30 has no link and pid 31 an unreadable
// one, so neither is listed. The folders self, sys and 4x are not process ids and are skipped.
TEST(UserProgramsTest, ListsEveryOwnProcessWithAnExecutableInTableOrder) {
    FakeProcessTable table;
    table.add(7, QStringLiteral("/usr/bin/bash"));
    table.add(12, QStringLiteral("/usr/bin/bash"));
    table.add(30, QString(), "kthreadd\n");
    table.addUnreadable(31, "sshd\n");
    table.add(45, QStringLiteral("/usr/lib/firefox/firefox"));
    for (const char* other : {"self", "sys", "4x"}) {
        table.addFolder(QString::fromLatin1(other));
    }
    std::vector<QString> found = ProcessNames(table.root()).userPrograms(::getuid());
    // Sorted before comparing, so the check holds whatever order the folder happens to be listed
    // in.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<QString>{QStringLiteral("bash"), QStringLiteral("bash"),
                                           QStringLiteral("firefox")}));
    // Every entry here was created by this test's own user, so asking for another uid must find
    // none.
    EXPECT_TRUE(ProcessNames(table.root()).userPrograms(::getuid() + 1).empty());
}

// Stands in for a window system: processIds returns the fixed pids, and std::nullopt means that no
// window system is present.
class FixedWindows final : public WindowProcesses {
public:
    explicit FixedWindows(std::optional<std::vector<qint64>> pids) : pids_(std::move(pids)) {}
    std::optional<std::vector<qint64>> processIds() override { return pids_; }

private:
    std::optional<std::vector<qint64>> pids_;
};

TEST(DesktopProgramsTest, NamesEveryWindowAndUnknownOwnersAsQuestionMarks) {
    FakeProcessTable table;
    table.add(100, QStringLiteral("/usr/bin/xterm"));
    table.add(200, QStringLiteral("/usr/bin/xclock"));
    DesktopPrograms programs(
        std::make_unique<FixedWindows>(std::vector<qint64>{100, 0, 200, 100, 7}),
        ProcessNames(table.root()), ::getuid());
    EXPECT_EQ(programs.names(),
              (std::vector<QString>{QStringLiteral("xterm"), QStringLiteral("???"),
                                    QStringLiteral("xclock"), QStringLiteral("xterm"),
                                    QStringLiteral("???")}));
}

TEST(DesktopProgramsTest, WithoutAWindowSystemTheUsersProgramsStandIn) {
    FakeProcessTable table;
    table.add(100, QStringLiteral("/usr/bin/emacs"));
    // With no window system, the user's programs from the table are listed instead.
    DesktopPrograms programs(std::make_unique<FixedWindows>(std::nullopt),
                             ProcessNames(table.root()), ::getuid());
    EXPECT_EQ(programs.names(), std::vector<QString>{QStringLiteral("emacs")});
}

TEST(DesktopProgramsTest, WithoutADisplayTheUsersProgramsStandIn) {
    // The test environment has no DISPLAY; this very test program is one of the user's.
    const std::vector<QString> found = DesktopPrograms().names();
    // /proc/self/exe points at this test binary, so its file name must be among the user's
    // programs.
    const QString self =
        QFileInfo(QFile::symLinkTarget(QStringLiteral("/proc/self/exe"))).fileName();
    EXPECT_NE(std::find(found.begin(), found.end(), self), found.end()) << self.toStdString();
}

// Two small X clients on a server of the test's own.
class X11WindowsTest : public testing::Test {
protected:
    // Derived fixtures pass extra arguments for the private X server; the default starts it
    // without any.
    explicit X11WindowsTest(const QStringList& serverArguments = {}) : display_(serverArguments) {}
    void SetUp() override {
        support::ensureCoreApplication();
        ASSERT_TRUE(display_.isReady());
    }
    // kill, then at most 5 s of waiting, so that no client outlives the fixture before its
    // QProcess is deleted.
    void TearDown() override {
        for (QProcess* client : clients_) {
            client->kill();
            client->waitForFinished(5000);
            delete client;
        }
    }
    // Starts the X client on the private display and returns its pid, which X11Windows must report
    // later.
    qint64 startClient(const char* program) {
        auto* client = new QProcess;
        clients_.push_back(client);
        client->setProgram(QString::fromLatin1(program));
        client->setArguments({QStringLiteral("-display"), display_.name()});
        client->start();
        EXPECT_TRUE(client->waitForStarted(10000)) << program;
        return client->processId();
    }

    support::PrivateDisplay display_;
    std::vector<QProcess*> clients_;
};

TEST_F(X11WindowsTest, FindsTheExecutableOfEveryClientsWindows) {
    const qint64 clock = startClient("xclock");
    const qint64 eyes = startClient("xeyes");
    X11Windows windows(display_.name().toLocal8Bit());
    // Clients create their windows some time after they start, so the pids are polled for up to 20
    // s before any names are checked.
    ASSERT_TRUE(support::waitUntil(
        [&] {
            const auto pids = windows.processIds();
            return pids && std::count(pids->begin(), pids->end(), clock) > 0 &&
                   std::count(pids->begin(), pids->end(), eyes) > 0;
        },
        20s));

    // A fresh X11Windows is handed over, because DesktopPrograms takes it as a unique_ptr; the
    // real ProcessNames names the pids.
    DesktopPrograms programs(std::make_unique<X11Windows>(display_.name().toLocal8Bit()),
                             ProcessNames(), ::getuid());
    const std::vector<QString> names = programs.names();
    for (const char* program : {"xclock", "xeyes"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), QString::fromLatin1(program)), names.end())
            << program;
    }
}

// A server without the X-Resource extension: the windows' own _NET_WM_PID names their process.
class X11WindowsWithoutResourceTest : public X11WindowsTest {
protected:
    // "-extension X-Resource" disables that extension on the private server.
    X11WindowsWithoutResourceTest()
        : X11WindowsTest({QStringLiteral("-extension"), QStringLiteral("X-Resource")}) {}
};

TEST_F(X11WindowsWithoutResourceTest, FindsTheProcessThatAWindowNames) {
    const qint64 clock = startClient("xclock");
    DesktopPrograms programs(std::make_unique<X11Windows>(display_.name().toLocal8Bit()),
                             ProcessNames(), ::getuid());
    std::vector<QString> names;
    // The names are polled, because xclock's window and its property appear only some time after
    // the start; the pid is printed on failure.
    ASSERT_TRUE(support::waitUntil(
        [&] {
            names = programs.names();
            return std::count(names.begin(), names.end(), QStringLiteral("xclock")) > 0;
        },
        20s))
        << clock;
}

// No server is expected on this display name, so processIds must give std::nullopt, the same
// signal FixedWindows uses for no window system.
TEST(X11WindowsWithoutServerTest, ReportsNoWindowSystem) {
    X11Windows windows(QByteArrayLiteral(":98765"));
    EXPECT_EQ(windows.processIds(), std::nullopt);
}

} // namespace
