// An upgrade's steps around the copy, with the old uninstaller scripted: the data named in
// <UPGRADEFILES> is carried over, and every way the old version's removal can fail ends with its
// exit code and its messages after the data is back where it was.
#include "platform/named_lock.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_run.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/previous_version.h"
#include "setup/engine/rollback.h"
#include "setup/engine/uninstall_information.h"
#include "setup/engine/upgrade_processing.h"
#include "tests/setup/fake_program_runner.h"
#include "tests/setup/setup_run_fixture.h"

#include <QFileInfo>

namespace {

const QString kNotRemoved = QStringLiteral(
    "Error: The OLD version of the program WAS FOUND, but could NOT be removed.  The upgrade has "
    "failed.  You may wish to try removing the old version manually and then re-run this setup "
    "program.");
const QString kCrashed = QStringLiteral(
    "Error: The OLD version of the program WAS FOUND, but could NOT be removed because the old "
    "version's uninstaller appears to have crashed.  The upgrade has failed.  You may wish to try "
    "removing the old version manually and then re-run this setup program.");
const QString kReversal = QStringLiteral(
    "Because the upgrade failed in the middle of the upgrade procedure, when you click OK below, "
    "this program is going to try to reverse some of the changes already made to ensure there is "
    "no loss of your data. After clicking OK, it may take anywhere from a few seconds to several "
    "minutes for this to complete and it may appear that nothing is happening, but please "
    "continue waiting!");
const QString kReversed = QStringLiteral(
    "The attempted upgrade reversal has completed. When you click OK, Setup will end.");
const QString kUnreadable = QStringLiteral(
    "Error: The OLD version's uninstall information could not be accessed.  The upgrade has "
    "failed.  You may wish to try backing up all your important data relating to this program "
    "and then try removing the old version manually. Then re-run this setup program.");
const QString kRegistry =
    QStringLiteral("An error occurred while getting the old version's registry lines.");
const QString kOldRegistryLine =
    QStringLiteral("DELETEKEY:HKEY_CURRENT_USER\\SOFTWARE\\Quill\\Tallyhour");

class UpgradeProcessingTest;

struct UpgradeCase {
    const char* name;
    std::function<void(UpgradeProcessingTest&)> arrange;
    // The old uninstaller's run: its exit code, none when it crashed.
    std::optional<int> uninstallerExit;
    std::optional<ExitCode> exit; // none: the upgrade goes on
    QStringList notices;          // the notices before the run ends
    QString endMessage;
    QStringList uninstallerArguments; // after the information file; empty: not run
};

class UpgradeProcessingTest : public SetupRunTest, public testing::WithParamInterface<UpgradeCase> {
public:
    using SetupRunTest::clock_;
    using SetupRunTest::session_;
    using SetupRunTest::waiter_;

    void SetUp() override {
        SetupRunTest::SetUp();
        makeSilent();
        session_.mode.ui = UiMode::Normal;
        session_.setPrograms(runner_);
        ASSERT_TRUE(QDir().mkpath(oldFolder()));
        ProgramInfo& program = session_.description.program;
        program.type = InstallType::AppWithUpgrade;
        session_.description.upgradeFiles = {QStringLiteral("<PROGRAMFOLDER>\\log.db"),
                                             QStringLiteral("conf/settings.ini <TO> settings.ini")};
        session_.previousVersion = PreviousVersion{QStringLiteral("Tallyhour 1.0"),
                                                   RegistryRoot::CurrentUser,
                                                   oldFolder(),
                                                   QStringLiteral("uninstall"),
                                                   information(),
                                                   QStringLiteral("migrate")};
        session_.program.path = oldFolder();
        UninstallInformation old;
        old.name = QStringLiteral("Tallyhour");
        old.registry = {kOldRegistryLine};
        writeFile(information(), uninstallInformationText(old));
        writeFile(uninstaller(), "#!/bin/sh\n");
        QFile::setPermissions(uninstaller(),
                              QFile::permissions(uninstaller()) | QFileDevice::ExeOwner);
        writeFile(oldFolder() + QStringLiteral("/log.db"), "records");
        writeFile(oldFolder() + QStringLiteral("/conf/settings.ini"), "settings");
        runner_.actions[QStringLiteral("uninstall")] = [this](const FakeProgramRunner::Call&) {
            // The old uninstaller takes its folder away, data and all.
            QDir(oldFolder()).removeRecursively();
            clock_.advance(uninstallerSeconds_);
            return uninstallerExit_;
        };
        waiter_.onWait = [this] { clock_.advance(1); };
    }

    QString oldFolder() const { return folder_.filePath(QStringLiteral("opt/Tallyhour")); }
    QString information() const { return oldFolder() + QStringLiteral("/Ostrelun.dat"); }
    QString uninstaller() const { return oldFolder() + QStringLiteral("/uninstall"); }
    QString carry() const { return folder_.filePath(QStringLiteral("state/OstrelUpgradeTemp")); }
    static void writeFile(const QString& path, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    static QByteArray readFile(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // Something holds the uninstaller's lock; with freedAtSecondWait it lets go at the second
    // wait.
    void holdUninstallLock(bool freedAtSecondWait) {
        heldLock_ = std::make_unique<NamedLock>(QStringLiteral("OSTRELUNINSTALL"));
        ASSERT_TRUE(heldLock_->tryLock());
        if (!freedAtSecondWait)
            return;
        waiter_.onWait = [this] {
            clock_.advance(1);
            if (waiter_.waits.size() == 2)
                heldLock_->unlock();
        };
    }
    QStringList noticeTexts() const {
        QStringList texts;
        for (const NoticeContent& notice : ui_.notices)
            texts << notice.text;
        return texts;
    }

    FakeProgramRunner runner_;
    std::optional<int> uninstallerExit_ = 0;
    qint64 uninstallerSeconds_ = 0; // how long it runs
    InstallLog log_{clock_};
    InstallRecord record_;
    UninstallWait wait_{std::chrono::seconds(4), std::chrono::seconds(1)};
    std::unique_ptr<NamedLock> heldLock_;
};

TEST_P(UpgradeProcessingTest, RemovesTheOldVersionOrEndsWithTheDataBack) {
    const UpgradeCase& test = GetParam();
    uninstallerExit_ = test.uninstallerExit;
    if (test.arrange)
        test.arrange(*this);
    std::optional<ExitCode> exit;
    QString endMessage;
    const QDateTime start = clock_.now();
    try {
        prepareUpgrade(session_, record_, log_, wait_);
    } catch (const InstallerStop& stop) {
        exit = stop.code();
        endMessage = stop.message();
    }
    EXPECT_EQ(exit, test.exit);
    EXPECT_EQ(noticeTexts(), test.notices);
    EXPECT_EQ(endMessage, test.endMessage);
    if (test.uninstallerArguments.isEmpty()) {
        EXPECT_TRUE(runner_.calls.isEmpty());
    } else {
        ASSERT_EQ(runner_.calls.size(), 1);
        EXPECT_EQ(runner_.calls[0].program, uninstaller());
        EXPECT_EQ(runner_.calls[0].arguments,
                  QStringList{information()} + test.uninstallerArguments);
        // The limit counts from its start.
        EXPECT_EQ(runner_.deadlines, QList<QDateTime>{start.addMSecs(wait_.crashAfter.count())});
    }
    if (exit) {
        // The data is where it was, and nothing is left to put back.
        EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/log.db")), "records");
        EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/conf/settings.ini")), "settings");
        EXPECT_FALSE(QFileInfo::exists(carry()));
        return;
    }
    // Carried over into the new version, which takes the old folder: made again.
    EXPECT_TRUE(QFileInfo(oldFolder()).isDir());
    placeUpgradeData(session_, record_, log_);
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/log.db")), "records");
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/settings.ini")), "settings");
    ASSERT_FALSE(session_.description.runPrograms.isEmpty());
    EXPECT_EQ(session_.description.runPrograms.first().commandLine, QStringLiteral("migrate"));
    EXPECT_TRUE(QFileInfo::exists(carry()));
    endUpgrade(record_);
    EXPECT_FALSE(QFileInfo::exists(carry()));
}

const QStringList kRemoval{QStringLiteral("/AUTO"), QStringLiteral("/NS")};

INSTANTIATE_TEST_SUITE_P(
    Uninstallers, UpgradeProcessingTest,
    testing::Values(
        UpgradeCase{"Removed", nullptr, 0, std::nullopt, {}, {}, kRemoval},
        UpgradeCase{"KeepingTheOldRegistry",
                    [](UpgradeProcessingTest& test) {
                        test.session_.description.program.upgradeLeaveOldRegistry = true;
                    },
                    0,
                    std::nullopt,
                    {},
                    {},
                    kRemoval + QStringList{QStringLiteral("/NR")}},
        UpgradeCase{"UnreadableInformation",
                    [](UpgradeProcessingTest& test) {
                        UpgradeProcessingTest::writeFile(test.information(),
                                                         "<PROGRAMINFO>\r\n</PROGRAMINFO>\r\n");
                    },
                    0,
                    ExitCode::OldUninstallInfoUnreadable,
                    {},
                    kUnreadable,
                    {}},
        UpgradeCase{"OldRegistryUnreadable",
                    [](UpgradeProcessingTest& test) {
                        test.session_.description.program.upgradeLeaveOldRegistry = true;
                        UpgradeProcessingTest::writeFile(
                            test.information(), "<UNINSTALLFILES>\r\n</UNINSTALLFILES>\r\n");
                    },
                    0,
                    ExitCode::OldRegistryUnreadable,
                    {},
                    kRegistry,
                    {}},
        UpgradeCase{"UninstallerMissing",
                    [](UpgradeProcessingTest& test) { QFile::remove(test.uninstaller()); },
                    0,
                    ExitCode::OldVersionNotRemoved,
                    {kNotRemoved, kReversal},
                    kReversed,
                    {}},
        UpgradeCase{"UninstallerFails", nullptr, 6, ExitCode::OldVersionNotRemoved,
                    QStringList{kNotRemoved, kReversal}, kReversed, kRemoval},
        UpgradeCase{"UninstallerCrashes", nullptr, std::nullopt, ExitCode::OldUninstallerCrashed,
                    QStringList{kCrashed, kReversal}, kReversed, kRemoval},
        // It hangs, after it removed the data: ended at the limit, then the data goes back.
        UpgradeCase{"UninstallerHangs",
                    [](UpgradeProcessingTest& test) { test.uninstallerSeconds_ = 5; },
                    0,
                    ExitCode::OldUninstallerCrashed,
                    {kCrashed, kReversal},
                    kReversed,
                    kRemoval},
        UpgradeCase{"SlowUninstallerInTime",
                    [](UpgradeProcessingTest& test) { test.uninstallerSeconds_ = 3; },
                    0,
                    std::nullopt,
                    {},
                    {},
                    kRemoval},
        // The wait for its lock ends at the same limit, counted from the uninstaller's start.
        UpgradeCase{"LockWaitEndsAtTheSameLimit",
                    [](UpgradeProcessingTest& test) {
                        test.uninstallerSeconds_ = 3;
                        test.holdUninstallLock(true);
                    },
                    0,
                    ExitCode::OldUninstallerCrashed,
                    {kCrashed, kReversal},
                    kReversed,
                    kRemoval},
        // Something it started still holds its lock after the crash time.
        UpgradeCase{"LockHeldTooLong",
                    [](UpgradeProcessingTest& test) { test.holdUninstallLock(false); },
                    0,
                    ExitCode::OldUninstallerCrashed,
                    {kCrashed, kReversal},
                    kReversed,
                    kRemoval},
        UpgradeCase{"LockFreedInTime",
                    [](UpgradeProcessingTest& test) { test.holdUninstallLock(true); },
                    0,
                    std::nullopt,
                    {},
                    {},
                    kRemoval}),
    [](const testing::TestParamInfo<UpgradeCase>& info) { return info.param.name; });

// An uninstaller that cannot be ended at the limit might still remove what would be put back:
// the data stays in the carry folder, and the next run puts it back.
TEST_F(UpgradeProcessingTest, AnUninstallerThatCannotBeEndedLeavesTheDataToTheNextRun) {
    runner_.unstoppable = true;
    uninstallerSeconds_ = 5;
    try {
        prepareUpgrade(session_, record_, log_, wait_);
        ADD_FAILURE() << "the upgrade went on";
    } catch (const InstallerStop& stop) {
        EXPECT_EQ(stop.code(), ExitCode::OldUninstallerCrashed);
        EXPECT_EQ(stop.message(), kCrashed);
    }
    EXPECT_TRUE(noticeTexts().isEmpty());
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/log.db")), "<missing>");
    ASSERT_EQ(carriedFiles(carry()).size(), 2);

    session_.previousVersion.reset();
    recoverInterruptedUpgrade(session_, log_);
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/log.db")), "records");
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/conf/settings.ini")), "settings");
    EXPECT_FALSE(QFileInfo::exists(carry()));
}

// A carry folder that other users may change is not trusted: nothing it names is put back, and
// it stays for its owner to look at.
TEST_F(UpgradeProcessingTest, ACarryFolderOpenToOthersIsLeftAlone) {
    runner_.unstoppable = true;
    uninstallerSeconds_ = 5;
    EXPECT_THROW(prepareUpgrade(session_, record_, log_, wait_), InstallerStop);
    ASSERT_EQ(carriedFiles(carry()).size(), 2);
    ASSERT_TRUE(QFile::setPermissions(carry(), QFile::permissions(carry()) |
                                                   QFileDevice::ReadOther | QFileDevice::ExeOther));

    session_.previousVersion.reset();
    EXPECT_TRUE(recoverInterruptedUpgrade(session_, log_).isEmpty());
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/log.db")), "<missing>");
    EXPECT_TRUE(QFileInfo::exists(carry() + QStringLiteral("/upgindex.dat")));
}

TEST_F(UpgradeProcessingTest, KeepingTheOldVersionCarriesTheDataWithoutRemovingIt) {
    session_.description.program.upgradeLeaveOld = true;
    session_.program.path = folder_.filePath(QStringLiteral("opt/Tallyhour 2"));
    prepareUpgrade(session_, record_, log_, wait_);
    EXPECT_TRUE(runner_.calls.isEmpty());
    placeUpgradeData(session_, record_, log_);
    EXPECT_EQ(readFile(session_.program.path + QStringLiteral("/log.db")), "records");
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/log.db")), "records");
    EXPECT_FALSE(record_.oldRemovedSameFolder);
}

// The old version's registry lines go to this version's uninstall, never to a rollback of this
// run: the settings they would delete are the ones the old version left for the new one.
TEST_F(UpgradeProcessingTest, OldRegistryLinesJoinTheUninstallRegistryButNotARollback) {
    session_.description.program.upgradeLeaveOldRegistry = true;
    registry_.setValue(RegistryRoot::CurrentUser, QStringLiteral("SOFTWARE\\Quill\\Tallyhour"),
                       QStringLiteral("Limit"), RegistryValue::string(QStringLiteral("8:00")));
    prepareUpgrade(session_, record_, log_, wait_);
    EXPECT_EQ(record_.oldUninstallRegistry, QStringList{kOldRegistryLine});
    EXPECT_TRUE(record_.oldRemovedSameFolder);

    rollBack(session_, record_, log_);
    EXPECT_TRUE(registry_.keyExists(RegistryRoot::CurrentUser,
                                    QStringLiteral("SOFTWARE\\Quill\\Tallyhour")));
}

// An upgrade into another folder that holds files of the install, found once the old version is
// gone: choosing another folder would look for the old version in vain, so the run ends (35),
// with the data back where the old version had it and the other files untouched.
TEST_F(UpgradeProcessingTest, FilesInTheChosenFolderEndTheRunOnceTheOldVersionWent) {
    makeFile(QStringLiteral("app"));
    session_.description.files = {
        InstallFile{QStringLiteral("\\app"), QStringLiteral("<PROGRAMFOLDER>\\app")}};
    session_.program.path = folder_.filePath(QStringLiteral("opt/Tallyhour 2"));
    writeFile(session_.program.path + QStringLiteral("/app"), "someone else's");
    try {
        runInstall(session_, log_, record_);
        ADD_FAILURE() << "the run offered another folder";
    } catch (const InstallerStop& stop) {
        EXPECT_EQ(stop.code(), ExitCode::FileAlreadyExists);
    }
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/log.db")), "records");
    EXPECT_EQ(readFile(session_.program.path + QStringLiteral("/app")), "someone else's");
}

// A later failure of the run (a copy that fails, a cancel) rolls back through the record: the
// carried data returns to where the old version had it.
TEST_F(UpgradeProcessingTest, AFailedRunPutsTheCarriedDataBack) {
    prepareUpgrade(session_, record_, log_, wait_);
    ASSERT_FALSE(QFileInfo::exists(oldFolder() + QStringLiteral("/log.db")));
    putBackUpgradeData(record_, log_);
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/log.db")), "records");
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/conf/settings.ini")), "settings");
    EXPECT_FALSE(QFileInfo::exists(carry()));
}

// An upgrade killed after the old version was removed leaves no version to find: the next run
// of the installer still puts the data back, telling the user before and after.
TEST_F(UpgradeProcessingTest, ANextRunPutsBackWhatAKilledUpgradeLeft) {
    prepareUpgrade(session_, record_, log_, wait_);
    session_.previousVersion.reset();
    recoverInterruptedUpgrade(session_, log_);
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/log.db")), "records");
    EXPECT_FALSE(QFileInfo::exists(carry()));
    EXPECT_EQ(noticeTexts(),
              (QStringList{
                  QStringLiteral("Important: A previous upgrade installation failed but left "
                                 "behind some important data in an intermediate state.  When you "
                                 "click OK, Setup is going to try to restore that data to its "
                                 "original location. This may take anywhere from a few seconds "
                                 "to several minutes - please be patient!"),
                  QStringLiteral("The attempted upgrade reversal has completed. When you click "
                                 "OK, Setup will continue.")}));
}

// Run again as an upgrade-only package, the killed upgrade finds no old version to upgrade, and
// still puts the data back before it ends.
TEST_F(UpgradeProcessingTest, AnUpgradeOnlyRunFindingNothingStillPutsTheDataBack) {
    prepareUpgrade(session_, record_, log_, wait_);
    session_.description.program.type = InstallType::UpgradeOnly;
    try {
        resolveUpgrade(session_);
        ADD_FAILURE() << "an old version was found";
    } catch (const InstallerStop& stop) {
        EXPECT_EQ(stop.code(), ExitCode::NoPreviousVersion);
    }
    EXPECT_EQ(readFile(oldFolder() + QStringLiteral("/log.db")), "records");
    EXPECT_FALSE(QFileInfo::exists(carry()));
}

} // namespace
