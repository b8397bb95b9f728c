// A rollback takes back what the install changed beyond its files: the permissions, the tasks,
// the user rights and the file types' defaults, as the uninstaller would.
#include "setup/engine/rollback.h"

#include "platform/mime_database.h"
#include "platform/system_root.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/rights_policy.h"
#include "tests/setup/acl_entries.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

// Gives every rollback test an InstallRecord to fill with what the install supposedly changed, a
// program folder under the temporary folder, and HOME inside that folder, so that user-level
// file-type data stays out of the real home directory.
class RollbackTest : public SetupRunTest {
protected:
    void SetUp() override {
        SetupRunTest::SetUp();
        session_.description.program.name = QStringLiteral("Tallyhour");
        session_.program.path = folder_.filePath(QStringLiteral("opt/Tallyhour"));
        ASSERT_TRUE(QDir().mkpath(session_.program.path));
        host_.variables.insert(QStringLiteral("HOME"), folder_.filePath(QStringLiteral("home")));
    }
    // Runs before the base TearDown so that the shared folders are still in place while the
    // cleanup runs.
    void TearDown() override {
        // The systemd the task test set up belongs to the whole test program's system root.
        if (!systemd_.isEmpty())
            QDir(systemd_).removeRecursively();
        // PATH is restored only when a test saved it, and only the task test does.
        if (!path_.isEmpty())
            qputenv("PATH", path_);
        SetupRunTest::TearDown();
    }

    // Creates the parent folders first. A failed ASSERT here returns only from this helper, not
    // from the test that called it.
    void write(const QString& file, const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).path()));
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(content);
    }
    // Returns empty bytes when the file cannot be opened, so a missing file compares as empty.
    QByteArray read(const QString& file) const {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }
    // Each call makes a new InstallLog on the fixture's clock, so log lines do not carry over
    // between calls.
    void rollBackNow() {
        InstallLog log(clock_);
        rollBack(session_, record_, log);
    }

    InstallRecord record_;
    QString systemd_;
    QByteArray path_;
};

// The package and the desktop entry are listed as installed files. The defaults list also contains
// an unrelated text/plain line, which must survive the rollback.
TEST_F(RollbackTest, TakesTheFileTypesDefaultBack) {
    const MimePlace place = userMimePlace(host_.variables);
    const QString package = place.packagesFolder() + QStringLiteral("/tallyhour-tly.xml");
    const QString entry = place.applicationsFolder + QStringLiteral("/tallyhour-tly.desktop");
    write(package, "<mime-info/>");
    write(entry, "[Desktop Entry]\n");
    write(place.defaultsList, "[Default Applications]\ntext/plain=editor.desktop;\n"
                              "application/x-tallyhour-tly=tallyhour-tly.desktop;\n");
    record_.installedFiles = {package, entry};
    rollBackNow();
    EXPECT_FALSE(QFileInfo::exists(package));
    EXPECT_FALSE(QFileInfo::exists(entry));
    // Only the line mapping the program's file type to its desktop entry is removed; the rest of
    // the file is kept byte for byte.
    EXPECT_EQ(read(place.defaultsList), "[Default Applications]\ntext/plain=editor.desktop;\n");
}

TEST_F(RollbackTest, TakesTheUserRightsBack) {
    RightsPolicy policy(registry_);
    policy.grant(QStringLiteral("S-1-1-0"), QStringLiteral("SeServiceLogonRight"));
    // Each entry reads who<TYPE>ADD or REMOVE<RIGHT>right. Rollback undoes an ADD by revoking the
    // right and a REMOVE by granting it back, which is why root ends up holding the backup
    // privilege.
    record_.changedRights = {QStringLiteral("S-1-1-0<TYPE>ADD<RIGHT>SeServiceLogonRight"),
                             QStringLiteral("root<TYPE>REMOVE<RIGHT>SeBackupPrivilege")};
    rollBackNow();
    EXPECT_FALSE(policy.holds(QStringLiteral("S-1-1-0"), QStringLiteral("SeServiceLogonRight")));
    EXPECT_TRUE(policy.holds(QStringLiteral("root"), QStringLiteral("SeBackupPrivilege")));
}

TEST_F(RollbackTest, SetsThePermissionsBack) {
    // The ACL comparison needs getfacl and setfacl, so without them the test is skipped rather
    // than failed.
    if (!aclToolsPresent())
        GTEST_SKIP() << "getfacl and setfacl (package acl) are not installed";
    const QString notes = folder_.filePath(QStringLiteral("notes.txt"));
    write(notes, "the user's notes");
    QFile::setPermissions(notes, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup);
    const QString before = aclOf(notes);
    QFile::setPermissions(notes, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                     QFileDevice::ReadGroup | QFileDevice::WriteOther);
    // The restore line pairs the object path with the ACL text captured before write access for
    // others was added; rollback must bring back exactly that text.
    record_.permissionLines = {QStringLiteral("/OBJECT:") + notes + QStringLiteral(" /RESTORE:") +
                               before};
    rollBackNow();
    EXPECT_EQ(aclOf(notes), before);
}

// The system's systemd under the test's system root, its systemctl a script that records calls.
TEST_F(RollbackTest, DeletesTheTasksItMade) {
    // Saved so that TearDown can delete this folder, which outlives the test's own temporary
    // folder.
    systemd_ = underSystemRoot(QStringLiteral("/run/systemd"));
    ASSERT_TRUE(QDir().mkpath(systemd_ + QStringLiteral("/system")));
    const QString calls = folder_.filePath(QStringLiteral("systemctl.calls"));
    write(folder_.filePath(QStringLiteral("bin/systemctl")),
          "#!/bin/sh\necho \"$*\" >> '" + calls.toUtf8() + "'\n");
    QFile::setPermissions(folder_.filePath(QStringLiteral("bin/systemctl")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    path_ = qgetenv("PATH");
    // The test's bin folder is put first on PATH so that rollback runs the recording script
    // instead of a real systemctl.
    qputenv("PATH", folder_.filePath(QStringLiteral("bin:")).toLocal8Bit() + path_);
    // Administrator mode points rollback at the system-wide unit folder under the system root.
    session_.system.admin.mode = InstallMode::Administrator;
    const QString units = underSystemRoot(QStringLiteral("/etc/systemd/system"));
    // The unit name the test expects rollback to derive from the task's settings. Both its
    // .service and .timer files must be deleted.
    const QString unit = units + QStringLiteral("/tallyhour-task-tallyhour-tallyhour-backup");
    write(unit + QStringLiteral(".service"), "[Service]\n");
    write(unit + QStringLiteral(".timer"), "[Timer]\n");
    TaskSchedulerItem backup;
    backup.kind = QStringLiteral("CREATE");
    backup.settings = {{QStringLiteral("TaskName"), QStringLiteral("Backup")},
                       {QStringLiteral("TaskFolder"), QStringLiteral("Tallyhour")},
                       {QStringLiteral("ActionExe"), QStringLiteral("/opt/Tallyhour/backup")},
                       {QStringLiteral("TriggerType"), QStringLiteral("TASK_TRIGGER_BOOT")}};
    record_.createdTasks = {backup};
    rollBackNow();
    EXPECT_FALSE(QFileInfo::exists(unit + QStringLiteral(".timer")));
    EXPECT_FALSE(QFileInfo::exists(unit + QStringLiteral(".service")));
    // systemctl is called twice: first it disables and stops the timer, then it reloads the
    // daemon.
    EXPECT_EQ(read(calls),
              "disable --now tallyhour-task-tallyhour-tallyhour-backup.timer\ndaemon-reload\n");
}

} // namespace
