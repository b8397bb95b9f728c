/*
 * Checks how task-scheduler blocks become systemd service and timer units. SystemdUnits writes
 * unit files into a temporary folder and hands each systemctl argument list to a recording lambda,
 * which answers 1 or 0 depending on failing_. applyScheduledTasks applies blocks in order and
 * returns one log line for each block it acts on, optionally filling a list of the tasks it made,
 * and applyUninstallTasks takes the uninstaller's kinds. withFoldersResolved resolves tokens in
 * settings, and createScheduledTasks is the install run's entry point against the system's own
 * systemd.
 */
#include "setup/engine/scheduled_tasks.h"

#include "platform/systemd_units.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/install_record.h"
#include "setup/engine/setup_description.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

// The four settings always come in this order, TaskName, TaskFolder, ActionExe, TriggerType, so
// settings appended later start at index 4, which the token test relies on.
TaskSchedulerItem task(const char* kind, const char* name, const char* appliesTo = "ALL") {
    TaskSchedulerItem item;
    item.kind = QString::fromLatin1(kind);
    item.appliesTo = QString::fromLatin1(appliesTo);
    item.settings = {{QStringLiteral("TaskName"), QString::fromLatin1(name)},
                     {QStringLiteral("TaskFolder"), QStringLiteral("Tallyhour")},
                     {QStringLiteral("ActionExe"), QStringLiteral("/opt/Tallyhour/backup")},
                     {QStringLiteral("TriggerType"), QStringLiteral("TASK_TRIGGER_BOOT")}};
    return item;
}

// Owner flag, account and product; the product is part of each unit name.
const TaskOwner kRoot{true, QStringLiteral("root"), QStringLiteral("Tallyhour")};

// Units go to a folder of the test; systemctl is recorded, never run.
class ScheduledTasksTest : public testing::Test {
protected:
    // Each systemctl call is recorded as one string of its arguments joined by spaces, and answers
    // 1 while failing_ is set, otherwise 0.
    SystemdUnits units(bool userManager, const QString& user = {}) {
        return SystemdUnits(folder_.path(), userManager, user,
                            [this](const QStringList& arguments) -> std::optional<int> {
                                calls_ << arguments.join(u' ');
                                return failing_ ? 1 : 0;
                            });
    }
    bool unitExists(const QString& file) const { return QFile::exists(folder_.filePath(file)); }

    QTemporaryDir folder_;
    QStringList calls_;
    bool failing_ = false;
};

// The unit name is built from the product, folder and task name: Tallyhour, Tallyhour and Backup
// give "tallyhour-task-tallyhour-tallyhour-backup".
TEST_F(ScheduledTasksTest, CreateWritesUnitsAndStartsTheTimerThenDeleteRemovesThem) {
    SystemdUnits system = units(false);
    const QString unit = QStringLiteral("tallyhour-task-tallyhour-tallyhour-backup");
    EXPECT_EQ(applyScheduledTasks({task("CREATE", "Backup")}, kRoot, &system),
              QStringList{QStringLiteral("Success Creating Task (Name: Backup): systemd units ") +
                          unit + QStringLiteral(".service and ") + unit +
                          QStringLiteral(".timer")});
    EXPECT_TRUE(unitExists(unit + QStringLiteral(".service")));
    EXPECT_TRUE(unitExists(unit + QStringLiteral(".timer")));
    EXPECT_EQ(calls_,
              QStringList({QStringLiteral("daemon-reload"),
                           QStringLiteral("enable --now ") + unit + QStringLiteral(".timer")}));

    calls_.clear();
    // RUN starts the service without blocking and DELETE disables the timer and reloads; the
    // second DELETE finds no unit and is logged as an error without any systemctl call, which is
    // why only three calls are expected.
    EXPECT_EQ(applyScheduledTasks(
                  {task("RUN", "Backup"), task("DELETE", "Backup"), task("DELETE", "Backup")},
                  kRoot, &system),
              QStringList({QStringLiteral("Success Running Task (Name: Backup)"),
                           QStringLiteral("Success Deleting Task (Name: Backup)"),
                           QStringLiteral("ERROR: Deleting Task (Name: Backup).  There is no "
                                          "such task.")}));
    EXPECT_FALSE(unitExists(unit + QStringLiteral(".timer")));
    EXPECT_EQ(calls_,
              QStringList({QStringLiteral("start --no-block ") + unit + QStringLiteral(".service"),
                           QStringLiteral("disable --now ") + unit + QStringLiteral(".timer"),
                           QStringLiteral("daemon-reload")}));
}

// Units that exist and were not made by this run are another install's: a CREATE leaves them
// and records nothing. Tasks of the same folder and name of two products are apart by name.
struct ExistingUnitCase {
    const char* name;
    const char* product;
    const char* unit;
    bool existing; // the unit's timer is there before, from another install
    bool created;
};

// Lets gtest name a failing case by its name instead of printing raw bytes.
void PrintTo(const ExistingUnitCase& c, std::ostream* os) {
    *os << c.name;
}

class ExistingUnits : public ScheduledTasksTest,
                      public testing::WithParamInterface<ExistingUnitCase> {};

// Two identical CREATEs: the second checks that units this run has just made are not taken for
// another install's, since it succeeds without being recorded a second time.
TEST_P(ExistingUnits, AreNeitherReplacedNorRecorded) {
    const ExistingUnitCase& c = GetParam();
    const QString timer = QString::fromLatin1(c.unit) + QStringLiteral(".timer");
    // The foreign timer always carries the Tallyhour product's name, so in the OfAnotherProduct
    // case it sits beside the new units instead of blocking them.
    if (c.existing) {
        QFile other(
            folder_.filePath(QStringLiteral("tallyhour-task-tallyhour-tallyhour-backup.timer")));
        ASSERT_TRUE(other.open(QIODevice::WriteOnly));
        other.write("[Timer]\n");
    }
    SystemdUnits system = units(false);
    QList<TaskSchedulerItem> made;
    const QStringList log = applyScheduledTasks(
        {task("CREATE", "Backup"), task("CREATE", "Backup")},
        {true, QStringLiteral("root"), QString::fromLatin1(c.product)}, &system, &made);
    ASSERT_EQ(log.size(), 2);
    EXPECT_EQ(log[1].startsWith(QStringLiteral("Success Creating Task")), c.created)
        << log[1].toStdString();
    EXPECT_EQ(made.size(), c.created ? 1 : 0);
    EXPECT_EQ(calls_.isEmpty(), !c.created);
    EXPECT_EQ(unitExists(QString::fromLatin1(c.unit) + QStringLiteral(".service")), c.created);
    QFile written(folder_.filePath(timer));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // An untouched timer still holds exactly the bytes written above; one this run wrote holds
    // something else.
    EXPECT_EQ(written.readAll() == "[Timer]\n", !c.created);
}

INSTANTIATE_TEST_SUITE_P(
    Units, ExistingUnits,
    testing::Values(ExistingUnitCase{"None", "Tallyhour",
                                     "tallyhour-task-tallyhour-tallyhour-backup", false, true},
                    ExistingUnitCase{"OfTheSameProduct", "Tallyhour",
                                     "tallyhour-task-tallyhour-tallyhour-backup", true, false},
                    ExistingUnitCase{"OfAnotherProduct", "TallyPro",
                                     "tallyhour-task-tallypro-tallyhour-backup", true, true}),
    [](const auto& info) { return std::string(info.param.name); });

// A standard-user install makes units of the user's manager; root acting for her reaches hers.
TEST_F(ScheduledTasksTest, UserInstallsUseTheUsersManager) {
    // A user's manager is reached by prefixing every call with "--user --machine=ann@.host";
    // CREATE makes two calls, the reload and the enable.
    SystemdUnits user = units(true, QStringLiteral("ann"));
    applyScheduledTasks({task("CREATE", "Backup")},
                        {false, QStringLiteral("ann"), QStringLiteral("Tallyhour")}, &user);
    ASSERT_EQ(calls_.size(), 2);
    EXPECT_EQ(calls_[0], QStringLiteral("--user --machine=ann@.host daemon-reload"));
}

// Root writing units for a user gives her the files and every folder it had to make.
TEST_F(ScheduledTasksTest, UnitsWrittenByRootForAUserAreHers) {
    // Giving files to another owner needs root, so other runs skip.
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root can give files away";
    constexpr unsigned kNobody = 65534;
    const QString home = folder_.filePath(QStringLiteral("home"));
    ASSERT_TRUE(QDir().mkdir(home));
    SystemdUnits user(home + QStringLiteral("/.config/systemd/user"), true, QStringLiteral("ann"),
                      [](const QStringList&) { return std::optional<int>(0); });
    user.setOwner(kNobody, kNobody);
    user.install(QStringLiteral("unit"), QStringLiteral("[Service]\n"),
                 QStringLiteral("[Timer]\n"));
    for (const char* path :
         {"/.config", "/.config/systemd", "/.config/systemd/user",
          "/.config/systemd/user/unit.service", "/.config/systemd/user/unit.timer"})
        EXPECT_EQ(QFileInfo(home + QLatin1String(path)).ownerId(), kNobody) << path;
    // Only the folders the install had to create change owner; the home folder already existed and
    // stays root's.
    EXPECT_EQ(QFileInfo(home).ownerId(), 0u); // it was there before
}

// APPLIESTO picks blocks by install mode; the UNINSTALL blocks wait for the uninstaller.
TEST_F(ScheduledTasksTest, OnlyBlocksForThisInstallRun) {
    // With a root owner only the ADMIN block applies; both spellings of the non-admin value are
    // skipped, and UNINSTALLCREATE is left for the uninstaller, so one log line results.
    SystemdUnits system = units(false);
    const QStringList log = applyScheduledTasks(
        {task("CREATE", "ForAdmins", "ADMIN"), task("CREATE", "ForUsers", "NON-ADMIN"),
         task("CREATE", "ForUsersToo", "nonadmin"), task("UNINSTALLCREATE", "Later")},
        kRoot, &system);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].startsWith(QStringLiteral("Success Creating Task (Name: ForAdmins)")));
}

// The partial form: the task is made, and the log names what it could not express.
TEST_F(ScheduledTasksTest, SettingsWithoutASystemdFormAreNamed) {
    // Unsupported settings are named in upper case in the order they were appended; TaskAuthor
    // does not appear among them.
    TaskSchedulerItem helper = task("CREATE", "Helper");
    helper.settings.append({QStringLiteral("Hidden"), QStringLiteral("1")});
    helper.settings.append({QStringLiteral("RunElevated"), QStringLiteral("TRUE")});
    helper.settings.append({QStringLiteral("TaskAuthor"), QStringLiteral("Ostrel")});
    SystemdUnits system = units(false);
    const QStringList log = applyScheduledTasks({helper}, kRoot, &system);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(
        QStringLiteral(".timer; settings without a systemd form: HIDDEN, RUNELEVATED")))
        << log[0].toStdString();
}

// Failures are logged and the install goes on with the next block.
TEST_F(ScheduledTasksTest, FailuresAreLogged) {
    // A bad boolean and an idle trigger each give their own error line and no task; the second
    // block is still tried after the first fails.
    TaskSchedulerItem badValue = task("CREATE", "Bad");
    badValue.settings.append({QStringLiteral("Hidden"), QStringLiteral("maybe")});
    TaskSchedulerItem idle = task("CREATE", "Idle");
    idle.settings.append({QStringLiteral("TriggerType"), QStringLiteral("TASK_TRIGGER_IDLE")});
    SystemdUnits system = units(false);
    const QStringList log = applyScheduledTasks({badValue, idle}, kRoot, &system);
    EXPECT_EQ(log, QStringList({QStringLiteral("ERROR: Creating Task (Name: Bad).  Task not "
                                               "created. (HIDDEN: 'maybe' is no boolean)"),
                                QStringLiteral("ERROR: Creating Task (Name: Idle).  Task not "
                                               "created. (trigger type 6 has no systemd timer "
                                               "form)")}));

    // When daemon-reload returns 1 the CREATE is logged as failed with that exit code.
    failing_ = true;
    EXPECT_EQ(applyScheduledTasks({task("CREATE", "Backup")}, kRoot, &system),
              QStringList{QStringLiteral("ERROR: Creating Task (Name: Backup).  Task not created. "
                                         "(systemctl daemon-reload ended with 1)")});
}

// The uninstaller's kinds act like the install's; the install's own kinds are not repeated.
TEST_F(ScheduledTasksTest, UninstallBlocksActLikeTheInstallKinds) {
    // The made list holds the block as given, settings unchanged, for the uninstaller to use
    // later.
    SystemdUnits system = units(false);
    QList<TaskSchedulerItem> made;
    applyScheduledTasks({task("CREATE", "Backup")}, kRoot, &system, &made);
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0].settings, task("CREATE", "Backup").settings);

    calls_.clear();
    // Uninstall kinds are matched regardless of case, and a plain CREATE among them is ignored, so
    // "Other" is never made.
    EXPECT_EQ(applyUninstallTasks({task("UNINSTALLRUN", "Backup"), task("CREATE", "Other"),
                                   task("uninstalldelete", "Backup")},
                                  kRoot, &system),
              QStringList({QStringLiteral("Success Running Task (Name: Backup)"),
                           QStringLiteral("Success Deleting Task (Name: Backup)")}));
    EXPECT_FALSE(unitExists(QStringLiteral("tallyhour-task-tallyhour-tallyhour-backup.timer")));
    EXPECT_FALSE(unitExists(QStringLiteral("tallyhour-task-tallyhour-tallyhour-other.timer")));
    // Only the first 39 characters are compared, so the unit names need not be spelled out.
    EXPECT_EQ(
        applyUninstallTasks({task("UNINSTALLCREATE", "Later")}, kRoot, &system).value(0).left(39),
        QStringLiteral("Success Creating Task (Name: Later): sy"));
}

// Without systemd the result is the same two lines whatever the blocks, and no file is written.
TEST_F(ScheduledTasksTest, WithoutSystemdNothingIsMade) {
    EXPECT_EQ(
        applyScheduledTasks({task("CREATE", "Backup"), task("RUN", "Backup")}, kRoot, nullptr),
        QStringList({QStringLiteral("ERROR: Task scheduler service expected on your OS, "
                                    "but is either not running or not available."),
                     QStringLiteral("(systemd does not run on this system: no scheduled "
                                    "task was made, deleted or run.)")}));
    EXPECT_TRUE(QDir(folder_.path()).isEmpty());
}

// The program a task runs lies in the program folder, known only once the install runs.
TEST(ScheduledTaskFolders, TokensInSettingsAreResolved) {
    TokenFolders folders;
    folders.programFolder = QStringLiteral("/opt/Tallyhour 1.3");
    folders.userName = QStringLiteral("ada");
    TaskSchedulerItem item = task("UNINSTALLRUN", "Backup");
    item.settings << std::pair{QStringLiteral("ActionEXE"),
                               QStringLiteral("<PROGRAMFOLDER>\\backup")}
                  << std::pair{QStringLiteral("ActionEXEArgs"),
                               QStringLiteral("--user <CURRENTUSER>")};
    const QList<TaskSchedulerItem> resolved = withFoldersResolved({item}, folders);
    ASSERT_EQ(resolved.size(), 1);
    EXPECT_EQ(resolved[0].kind, item.kind);
    EXPECT_EQ(resolved[0].settings.value(4).second, QStringLiteral("/opt/Tallyhour 1.3\\backup"));
    EXPECT_EQ(resolved[0].settings.value(5).second, QStringLiteral("--user ada"));
    EXPECT_EQ(resolved[0].settings.value(0), item.settings.value(0));
}

using ScheduledTasksRunTest = SetupRunTest;

// The test system's root has no running systemd: the run makes nothing and says why.
TEST_F(ScheduledTasksRunTest, TheRunUsesTheSystemsSystemd) {
    // With no blocks the run logs nothing; once a block is present the first line reports that
    // systemd is unavailable.
    InstallRecord record;
    EXPECT_TRUE(createScheduledTasks(session_, record).isEmpty());
    session_.description.misc.tasks << task("CREATE", "Backup");
    EXPECT_EQ(createScheduledTasks(session_, record).value(0),
              QStringLiteral("ERROR: Task scheduler service expected on your OS, but is either "
                             "not running or not available."));
}

} // namespace
