/*
 * Checks how setup finds processes running from the program's folders before an upgrade or a
 * patch, asks to end them, and what follows from each answer or from a failure to end them.
 * RunningProgramsTest drives the whole setup through runSetup against a real process, a copy of
 * sleep placed in the old version's bin folder and found through its uninstall entry.
 * FakeProcessTableTest instead builds a proc-like folder of pid directories, each with an exe link
 * and a stat line, and calls closeRunningPrograms directly with a ProcessTable that reads it, so
 * nothing is ever signalled. In both, questions and notices are collected in the fixture's ui_ and
 * grace periods in its waiter_.
 */
#include "platform/registry_store.h"
#include "platform/waiter.h"
#include "setup/engine/install_form.h"
#include "setup/engine/install_log.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/running_programs.h"
#include "setup/engine/setup_steps.h"
#include "setup/engine/uninstall_entry.h"
#include "tests/setup/old_version_files.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

#include <thread>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

// The expected notice is compared verbatim, so its text must stay exactly as the installer shows
// it.
const QString kRefusedInOldFolder = QStringLiteral(
    "Because of the nature of this upgrade, since you chose not to end the interferring "
    "processes, the upgrade cannot continue.  You should manually close all open programs and "
    "then try again.");

class RunningProgramsTest : public SetupRunTest {
protected:
    // The sleep copy runs for 60 seconds; killing it here keeps it from outliving a test that
    // failed before it ended.
    void TearDown() override {
        if (program_.state() != QProcess::NotRunning) {
            program_.kill();
            program_.waitForFinished(5000);
        }
        SetupRunTest::TearDown();
    }
    // Where version 1.2 is installed; defaultFolder is where 1.3 goes when the upgrade is not told
    // to reuse the old folder.
    QString oldFolder() const { return folder_.filePath(QStringLiteral("old/Tallyhour 1.2")); }
    QString defaultFolder() const { return folder_.filePath(QStringLiteral("opt/Tallyhour 1.3")); }

    // Version 1.2 installed for the machine, with its program still running from its folder.
    void installOldAndRunIt() {
        // Order matters: the folder and old version files must exist before the uninstall entry
        // points at them, and that entry, written for the machine, is what lets setup find 1.2 as
        // the version to upgrade.
        ASSERT_TRUE(QDir().mkpath(oldFolder() + QStringLiteral("/bin")));
        writeOldVersionFiles(oldFolder(), QStringLiteral("Ostrelun.dat"));
        registry_.setValue(RegistryRoot::LocalMachine,
                           uninstallEntryKey(QStringLiteral("Tallyhour 1.2")),
                           QStringLiteral("UninstallString"),
                           RegistryValue::string(commandLineText(
                               {oldFolder() + QStringLiteral("/Uninstall Tallyhour"),
                                oldFolder() + QStringLiteral("/Ostrelun.dat")})));
        // Copying sleep under the old program's name puts the running executable inside the old
        // folder, which is how it gets counted as one of that version's programs.
        const QString copy = oldFolder() + QStringLiteral("/bin/tallyhour");
        ASSERT_TRUE(QFile::copy(QStandardPaths::findExecutable(QStringLiteral("sleep")), copy));
        program_.start(copy, {QStringLiteral("60")});
        ASSERT_TRUE(program_.waitForStarted(5000));
    }
    // Extra lines are appended after the UPGRADETHIS line, for example "UPGRADEFOLDERMODE:0" to
    // install into the default folder.
    void writeUpgrade(const QByteArray& programInfo = {}) {
        writeDescription("NAME:Tallyhour\nVERSION:1.3\nTYPE:APPWITHUPGRADE\n"
                         "UPGRADETHIS:Tallyhour 1.2\n" +
                         programInfo);
    }

    QProcess program_;
};

// In silent mode nobody is asked: the old program is ended, and the files still land in the old
// folder.
TEST_F(RunningProgramsTest, SilentUpgradeEndsTheOldVersionsProgram) {
    installOldAndRunIt();
    makeSilent();
    // A real process takes real time to end after its signal: the grace period is waited for
    // (polled, so it ends as soon as the process does), not skipped as the fake waiter would.
    // Without an event loop, so that the test's own process object still sees it running.
    struct SleepingWaiter final : Waiter {
        void wait(std::chrono::milliseconds duration) override {
            std::this_thread::sleep_for(duration);
        }
    } waiter;
    session_.setWaiter(waiter);
    writeUpgrade();
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success)
        << readSilentFile().toStdString();
    EXPECT_TRUE(program_.waitForFinished(5000));
    // A process ended by a signal is reported by QProcess as a crash exit, which shows it was
    // ended from outside rather than finishing its sleep.
    EXPECT_EQ(program_.exitStatus(), QProcess::CrashExit);
    EXPECT_TRUE(QFileInfo::exists(oldFolder() + QStringLiteral("/app")));
}

// Refusing when the upgrade goes into the old folder stops setup with ProgramsNotClosed: one
// question, one notice, the program still running and nothing installed.
TEST_F(RunningProgramsTest, RefusalEndsAnUpgradeIntoTheOldFolder) {
    installOldAndRunIt();
    writeUpgrade();
    ui_.answerYes = false;
    // Pressing next and then install on the install window is what brings the run to the
    // running-programs check.
    ui_.onInstallWindow = [](InstallForm& form) {
        form.next();
        form.install();
    };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::ProgramsNotClosed);
    ASSERT_EQ(ui_.questions.size(), 1);
    EXPECT_EQ(ui_.questions[0].kind, QuestionKind::InstallQuestion);
    EXPECT_TRUE(ui_.questions[0].text.startsWith(
        QStringLiteral("In order to upgrade this program, it is important that one or more of "
                       "your open programs be closed.\n\n") +
        session_.text(84)));
    ASSERT_EQ(ui_.notices.size(), 1);
    EXPECT_EQ(ui_.notices[0].text, kRefusedInOldFolder);
    EXPECT_EQ(program_.state(), QProcess::Running);
    EXPECT_FALSE(QFileInfo::exists(oldFolder() + QStringLiteral("/app")));
}

// With UPGRADEFOLDERMODE:0 the install goes to the default folder, so a refusal leaves the old
// program running and setup still succeeds.
TEST_F(RunningProgramsTest, RefusalLeavesThemRunningForAnotherFolder) {
    installOldAndRunIt();
    writeUpgrade("UPGRADEFOLDERMODE:0");
    ui_.answerYes = false;
    ui_.onInstallWindow = [](InstallForm& form) {
        form.next();
        form.install();
    };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success);
    EXPECT_EQ(ui_.questions.size(), 1);
    EXPECT_EQ(program_.state(), QProcess::Running);
    EXPECT_TRUE(QFileInfo::exists(defaultFolder() + QStringLiteral("/app")));
}

// A process table of the test's own making: the processes in it are never signalled for real.
class FakeProcessTableTest : public SetupRunTest {
protected:
    // A previous version at opt/App for the current user, with the program path set to the same
    // folder, so processes whose executable lies under opt/App count as this program's.
    void SetUp() override {
        SetupRunTest::SetUp();
        session_.description.program.type = InstallType::AppWithUpgrade;
        session_.previousVersion =
            PreviousVersion{QStringLiteral("Tallyhour 1.2"),
                            RegistryRoot::CurrentUser,
                            programFolder(),
                            QStringLiteral("Uninstall"),
                            programFolder() + QStringLiteral("/Ostrelun.dat"),
                            {}};
        session_.program.path = programFolder();
    }
    QString programFolder() const { return folder_.filePath(QStringLiteral("opt/App")); }
    // proc/<pid> gets an exe symlink and a one-line stat whose fourth field is the parent pid; the
    // link target need not exist. For pid 7 with parent 1 the line reads "7 (app) S 1 0 0".
    void addProcess(qint64 pid, const QString& executable, qint64 parent = 1) {
        const QString process = folder_.filePath(QStringLiteral("proc/") + QString::number(pid));
        ASSERT_TRUE(QDir().mkpath(process));
        ASSERT_TRUE(QFile::link(executable, process + QStringLiteral("/exe")));
        QFile stat(process + QStringLiteral("/stat"));
        ASSERT_TRUE(stat.open(QIODevice::WriteOnly));
        stat.write(QByteArray::number(pid) + " (app) S " + QByteArray::number(parent) + " 0 0\n");
    }
    // The table reads the test's proc folder instead of the system's, so only processes added by
    // addProcess are seen.
    ProcessTable table() const { return ProcessTable(folder_.filePath(QStringLiteral("proc"))); }

    InstallLog log_{clock_};
};

// Beyond any pid_max: no process of that number exists, yet the table keeps showing it.
constexpr qint64 kUnendingPid = 99999999;

// Saying yes cannot end a pid that has no real process, and the table keeps listing it: the user
// gets a notice and the install carries on.
TEST_F(FakeProcessTableTest, ProcessThatCannotBeEndedIsToldAndTheInstallGoesOn) {
    addProcess(kUnendingPid, programFolder() + QStringLiteral("/app"));
    ui_.answerYes = true;
    closeRunningPrograms(session_, {}, log_, table());
    ASSERT_EQ(ui_.notices.size(), 1);
    EXPECT_EQ(ui_.notices[0].text,
              QStringLiteral("One or more of the processes that needed to be closed for install "
                             "to be successful, couldn't be ended. It is recommended that you "
                             "manually close all of your non-Setup-related open programs before "
                             "clicking OK."));
    // The grace periods passed through the injected waiter.
    std::chrono::milliseconds waited(0);
    // Sums every wait the injected waiter received, so the check holds however the time was split
    // into polls.
    for (const std::chrono::milliseconds wait : waiter_.waits)
        waited += wait;
    EXPECT_GE(waited, 2 * kProgramEndGrace);
}

// A patch goes on when the user leaves its program running: it renames the new files over the
// old ones, which the running program survives.
TEST_F(FakeProcessTableTest, RefusalLeavesThemRunningForAPatch) {
    // A patch asks with text 83 instead, and a refusal brings no notice.
    session_.description.program.type = InstallType::Patch;
    addProcess(kUnendingPid, programFolder() + QStringLiteral("/app"));
    ui_.answerYes = false;
    closeRunningPrograms(session_, {}, log_, table());
    ASSERT_EQ(ui_.questions.size(), 1);
    EXPECT_TRUE(ui_.questions[0].text.startsWith(session_.text(83)));
    EXPECT_TRUE(ui_.notices.isEmpty());
}

// Each unattended mode must end the run by throwing InstallerStop; ADD_FAILURE is only reached if
// closeRunningPrograms returns. The executable sits in a subfolder, bin/app, so processes below
// the program folder count too.
TEST_F(FakeProcessTableTest, ProcessThatCannotBeEndedEndsUnattendedRuns) {
    addProcess(kUnendingPid, programFolder() + QStringLiteral("/bin/app"));
    ui_.answerYes = true;
    for (const UiMode mode : {UiMode::Passive, UiMode::Silent}) {
        session_.mode.ui = mode;
        try {
            closeRunningPrograms(session_, {}, log_, table());
            ADD_FAILURE() << "the run went on";
        } catch (const InstallerStop& stop) {
            EXPECT_EQ(stop.code(), ExitCode::ProgramsNotClosed);
            EXPECT_EQ(stop.message(),
                      QStringLiteral("One or more of your open processes needed to be closed for "
                                     "install to be successful, but couldn't be automatically "
                                     "ended."));
        }
    }
}

TEST_F(FakeProcessTableTest, NeitherSetupNorItsParentsNorProgramsElsewhereAreAsked) {
    // Setup's own pid and its parent are skipped even with executables inside the program folder.
    // opt/App2 starts with the same characters as opt/App, so the check must compare folders, not
    // string prefixes.
    addProcess(::getpid(), programFolder() + QStringLiteral("/setup"), ::getppid());
    addProcess(::getppid(), programFolder() + QStringLiteral("/launcher"), 1);
    addProcess(kUnendingPid, folder_.filePath(QStringLiteral("opt/App2/app")));
    ui_.answerYes = false;
    closeRunningPrograms(session_, {}, log_, table());
    EXPECT_TRUE(ui_.questions.isEmpty());
}

// Outside the program's folders only a process running a file to replace counts: a target in a
// shared folder must not end every other program there.
TEST_F(FakeProcessTableTest, OutsideTheProgramFoldersOnlyFilesToReplaceCount) {
    // The copy entry's target lies in usr/bin, outside every folder of the program.
    const QList<CopyEntry> entries{
        CopyEntry{QStringLiteral("helper"), folder_.filePath(QStringLiteral("usr/bin/helper"))}};
    const struct {
        const char* executable;
        bool asked;
    } cases[] = {{"usr/bin/other-program", false}, {"usr/bin/helper", true}};
    qint64 pid = kUnendingPid;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.executable);
        // Each round starts from an empty table and a fresh pid, so only that round's process can
        // be asked about.
        QDir(folder_.filePath(QStringLiteral("proc"))).removeRecursively();
        addProcess(++pid, folder_.filePath(QString::fromLatin1(c.executable)));
        ui_.questions.clear();
        ui_.answerYes = true; // it cannot be ended: told, and the install goes on
        closeRunningPrograms(session_, entries, log_, table());
        EXPECT_EQ(ui_.questions.size(), c.asked ? 1 : 0);
    }
}

// An Application install with no previous version asks about nothing, even with a process in its
// folder.
TEST_F(FakeProcessTableTest, PlainInstallsLookAtNoProcess) {
    addProcess(kUnendingPid, programFolder() + QStringLiteral("/app"));
    session_.description.program.type = InstallType::Application;
    session_.previousVersion.reset();
    closeRunningPrograms(session_, {}, log_, table());
    EXPECT_TRUE(ui_.questions.isEmpty());
}

} // namespace
