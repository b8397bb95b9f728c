// End to end on the built programs: a package made by setup-builder with the uninstaller in it
// installs silently into a sandbox; the installed uninstaller then takes the install back. Also
// the uninstall entry, the uninstall information file byte for byte, and crafted information
// files that the uninstaller must refuse without deleting anything.
#include "platform/identity.h"
#include "platform/registry_store.h"
#include "platform/version_info.h"
#include "setup/engine/install_session.h"
#include "setup/engine/string_table.h"
#include "setup/engine/uninstaller_start.h"
#include "tests/setup/acl_entries.h"
#include "tests/setup/fake_installer_ui.h"
#include "tests/setup/setup_sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// Name plus version, "Tallyhour 1.3", is the last key part. The same key is read under the root
// given by entryRoot().
const QString kEntryKey =
    QStringLiteral("SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\Tallyhour 1.3");

class UninstallTest : public testing::Test {
protected:
    // shared.cfg exists in both source and work with different content. The OVERWRITE:1 line in
    // the description must therefore replace the user's copy, and the uninstall must bring it
    // back.
    void SetUp() override {
        ASSERT_TRUE(sandbox_.isValid());
        ASSERT_TRUE(QDir(path(QStringLiteral("source"))).mkpath(QStringLiteral("data")));
        ASSERT_TRUE(QDir(path(QStringLiteral("home"))).mkpath(QStringLiteral("Desktop")));
        sandbox_.write(QStringLiteral("source/tallyhour"), "program");
        sandbox_.write(QStringLiteral("source/data/Notes.TXT"), "notes");
        sandbox_.write(QStringLiteral("source/shared.cfg"), "the program's settings");
        sandbox_.write(QStringLiteral("work/shared.cfg"), "the user's own settings");
    }

    QString path(const QString& name) const { return sandbox_.path(name); }
    QString programFolder() const { return path(QStringLiteral("work/Apps/Tallyhour")); }
    // Ostrelun.dat is the default information file. A test where that name is taken asks for
    // Ostrelun1.dat instead.
    QString information(const QString& name = QStringLiteral("Ostrelun.dat")) const {
        return programFolder() + QLatin1Char('/') + name;
    }
    QString uninstaller() const {
        return programFolder() + QStringLiteral("/Uninstall-Tallyhour.exe");
    }
    // Builds a new store from the sandbox's hive files on each call, so every read sees what the
    // last run wrote.
    RegistryStore store() const { return RegistryStore(sandbox_.registryHives()); }
    // "major.minor" of the setup program, as the header names it.
    static QString installerVersion() {
        return readFileVersion(QStringLiteral(SETUP_PROGRAM)).section(u'.', 0, 1);
    }
    // An administrator's install writes the entry under LocalMachine; anyone else's goes under
    // CurrentUser.
    RegistryRoot entryRoot() const {
        return isAdministrator() ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
    }

    void buildPackage(const QByteArray& description) {
        const SetupSandbox::Run built = sandbox_.buildPackage(description, true);
        ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();
    }
    // Extra switches go after /SILENT and /D=, and the run uses environment_, which a test may
    // change before calling this.
    int install(const QStringList& switches = {}) {
        const SetupSandbox::Run run = sandbox_.run(
            path(QStringLiteral("source/Setup")),
            QStringList{QStringLiteral("/SILENT"), QStringLiteral("/D=") + programFolder()} +
                switches,
            path(QStringLiteral("source")), environment_);
        errors_ = run.errors + silentErrorLine(path(QStringLiteral("tmp")));
        return run.exitCode;
    }
    // Unlike install, errors_ holds only the run's own error output. The uninstaller leaves no
    // silent-mode error file to read.
    int uninstall(const QString& program, const QStringList& arguments) {
        const SetupSandbox::Run run =
            sandbox_.run(program, arguments, path(QStringLiteral("work")), environment_);
        errors_ = run.errors;
        return run.exitCode;
    }
    // Every file and folder below the sandbox folder (relative to it) and the content of files.
    QStringList tree(const QString& folder) const {
        QStringList found;
        QDirIterator entries(path(folder), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString file = entries.next();
            const QString name = QDir(path(folder)).relativeFilePath(file);
            found << (QFileInfo(file).isFile() && !QFileInfo(file).isSymLink()
                          ? name + QStringLiteral(": ") +
                                QString::fromUtf8(sandbox_.read(folder + QLatin1Char('/') + name))
                          : name);
        }
        found.sort();
        return found;
    }
    // Every value of the store below the roots the install writes to: "root\key\name=value".
    QStringList values() const {
        const RegistryStore registry = store();
        QStringList found;
        for (const RegistryRoot root : {RegistryRoot::LocalMachine, RegistryRoot::CurrentUser}) {
            QStringList keys{QString()};
            while (!keys.isEmpty()) {
                const QString key = keys.takeFirst();
                for (const QString& sub : registry.subKeyNames(root, key))
                    keys << (key.isEmpty() ? sub : key + QLatin1Char('\\') + sub);
                for (const QString& name : registry.valueNames(root, key)) {
                    // DWORD values are shown as decimal numbers; every other type shows its text.
                    const RegistryValue value = *registry.value(root, key, name);
                    found << registryRootName(root) + u'\\' + key + u'\\' + name + u'=' +
                                 (value.type == RegistryValue::Type::Dword
                                      ? QString::number(value.number)
                                      : value.text);
                }
            }
        }
        found.sort();
        return found;
    }

    SetupSandbox sandbox_;
    QProcessEnvironment environment_ = sandbox_.installEnvironment();
    QString errors_;
};

// The description as the install reads it, with CRLF lines. @WORK@ must be replaced by the caller
// with the absolute work path. The text placed in extra lands after UNINSTALLFILES, so it must be
// a whole block.
QByteArray description(const QByteArray& extra = {}) {
    return "<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:1.3\r\n</PROGRAMINFO>\r\n"
           "<PUBLISHERINFO>\r\nPUBLISHER:Quill Harbor\r\nPUBLISHERURL:www.quill.example\r\n"
           "</PUBLISHERINFO>\r\n"
           "<INSTALL>\r\ntallyhour <TO> <PROGRAMFOLDER>\r\n"
           "data\\*.* <TO> <PROGRAMFOLDER>\\data\r\n"
           "OVERWRITE:1\r\nshared.cfg <TO> @WORK@/shared.cfg\r\n</INSTALL>\r\n"
           "<LINKS>\r\n"
           "<PROGRAMFOLDER>\\tallyhour <LOCATION> DESKTOPUSER <NAME> Tallyhour\r\n"
           "<UNINSTALLPROGRAM> <LOCATION> PROGRAMSUSER\\Tallyhour <NAME> Remove Tallyhour\r\n"
           "</LINKS>\r\n"
           "<REGISTRY>\r\n"
           "SETKEYVALUE:HKEY_CURRENT_USER\\SOFTWARE\\Quill\\Tallyhour <VALUE> Folder <TO> "
           "<PROGRAMFOLDER>\\data\r\n"
           "SETKEYVALUE:HKEY_CURRENT_USER\\SOFTWARE\\Quill\\Tallyhour <VALUE> Runs <TO> 0 "
           "<TYPE> DWORD\r\n"
           "</REGISTRY>\r\n"
           "<UNINSTALLREGISTRY>\r\n"
           "DELETEKEY:HKEY_CURRENT_USER\\SOFTWARE\\Quill\r\n"
           "</UNINSTALLREGISTRY>\r\n"
           "<UNINSTALLFILES>\r\n<PROGRAMFOLDER>\\tallyhour.ini\r\n</UNINSTALLFILES>\r\n" +
           extra;
}

// setup /SILENT puts the program, its desktop entries, its registry values and the uninstall
// entry in place; the installed uninstaller with /AUTO takes all of it back: the replaced file
// returns, and only the file the user made in the program folder stays, with its folder.
TEST_F(UninstallTest, AutoUninstallLeavesTheSandboxAsBefore) {
    buildPackage(description().replace("@WORK@", path(QStringLiteral("work")).toUtf8()));
    const QStringList homeBefore = tree(QStringLiteral("home"));
    const QStringList rootBefore = tree(QStringLiteral("root"));
    const QStringList workBefore = tree(QStringLiteral("work"));
    // Snapshots of the three sandbox folders and of the registry, taken before the install, for
    // comparison after the uninstall.
    const QStringList valuesBefore = values();

    ASSERT_EQ(install(), 0) << errors_.toStdString();
    const RegistryStore registry = store();
    const auto entry = [&](const char* name) {
        return registry.value(entryRoot(), kEntryKey, QLatin1String(name));
    };
    EXPECT_EQ(entry("DisplayName"), RegistryValue::string(QStringLiteral("Tallyhour 1.3")));
    EXPECT_EQ(entry("UninstallString"),
              RegistryValue::string(uninstaller() + u' ' + information()));
    EXPECT_EQ(entry("Publisher"), RegistryValue::string(QStringLiteral("Quill Harbor")));
    EXPECT_EQ(entry("URLInfoAbout"), RegistryValue::string(QStringLiteral("www.quill.example")));
    // Without a support address the help link is the publisher's page.
    EXPECT_EQ(entry("HelpLink"), RegistryValue::string(QStringLiteral("www.quill.example")));
    EXPECT_EQ(entry("NoModify"), RegistryValue::dword(1));
    EXPECT_EQ(entry("NoRepair"), RegistryValue::dword(1));
    // No ARP icon is set in the description, so the entry has no DisplayIcon.
    EXPECT_FALSE(entry("DisplayIcon"));
    // The information file is left without owner write permission.
    EXPECT_EQ(QFile::permissions(information()) & QFileDevice::WriteOwner, 0);
    EXPECT_TRUE(QFileInfo(uninstaller()).isExecutable());
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/shared.cfg")), "the program's settings");

    // The PROGRAMSUSER\Tallyhour link becomes a desktop entry in a Tallyhour folder under the
    // user's applications folder.
    const QString removeEntry =
        path(QStringLiteral("home/.local/share/applications/Tallyhour/Remove Tallyhour.desktop"));
    QFile entryFile(removeEntry);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entryFile.readAll().contains("Exec=" + uninstaller().toUtf8() + ' ' +
                                             information().toUtf8() + '\n'));
    // desktop-file-validate has to be on PATH. The wait gives up after 30 seconds.
    QProcess validate;
    validate.start(QStringLiteral("desktop-file-validate"), {removeEntry});
    ASSERT_TRUE(validate.waitForFinished(30000));
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();

    // A file that the install did not make, placed in the program folder. It keeps that folder and
    // Apps from being removed.
    sandbox_.write(QStringLiteral("work/Apps/Tallyhour/my notes.txt"), "the user's");
    EXPECT_EQ(uninstall(uninstaller(), {information(), QStringLiteral("/AUTO")}), 0)
        << errors_.toStdString();

    // The registry hives the install made go with their folders once emptied: all is as it was.
    EXPECT_EQ(tree(QStringLiteral("home")), homeBefore);
    EXPECT_EQ(tree(QStringLiteral("root")), rootBefore);
    // The only additions to work are the two folders that hold the user's file, and the file
    // itself.
    const QStringList userFolder{QStringLiteral("Apps"), QStringLiteral("Apps/Tallyhour"),
                                 QStringLiteral("Apps/Tallyhour/my notes.txt: the user's")};
    QStringList workAfter = workBefore + userFolder;
    workAfter.sort();
    EXPECT_EQ(tree(QStringLiteral("work")), workAfter);
    EXPECT_EQ(values(), valuesBefore);
}

// "/NR" leaves the registry statements undone; the install's own uninstall entry goes anyway.
TEST_F(UninstallTest, KeepRegistrySwitchLeavesTheValuesButNotTheEntry) {
    buildPackage(description().replace("@WORK@", path(QStringLiteral("work")).toUtf8()));
    ASSERT_EQ(install(), 0) << errors_.toStdString();
    // The switch is written "/auto" in lower case. /NR keeps the DELETEKEY statement from running.
    EXPECT_EQ(uninstall(uninstaller(), {information(), QStringLiteral("/auto"),
                                        QStringLiteral("/NR"), QStringLiteral("/NS")}),
              0)
        << errors_.toStdString();
    const RegistryStore registry = store();
    EXPECT_FALSE(registry.keyExists(entryRoot(), kEntryKey));
    // Runs survives with its install-time value 0, yet the uninstall entry and the program folder
    // are gone.
    EXPECT_EQ(registry.value(RegistryRoot::CurrentUser,
                             QStringLiteral("SOFTWARE\\Quill\\Tallyhour"), QStringLiteral("Runs")),
              RegistryValue::dword(0));
    EXPECT_FALSE(QFileInfo::exists(programFolder()));
}

// With "Ostrelun.dat" taken, the install writes "Ostrelun1.dat" and the entry names that one;
// the folder was there before, so the uninstall keeps it.
TEST_F(UninstallTest, TakenInformationNameGivesTheNextNumber) {
    // The folder and a foreign information file exist before the install. The install must leave
    // both alone.
    ASSERT_TRUE(QDir().mkpath(programFolder()));
    sandbox_.write(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat"), "an older install's");
    buildPackage(description().replace("@WORK@", path(QStringLiteral("work")).toUtf8()));
    ASSERT_EQ(install(), 0) << errors_.toStdString();
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat")),
              "an older install's");
    EXPECT_EQ(store().value(entryRoot(), kEntryKey, QStringLiteral("UninstallString")),
              RegistryValue::string(uninstaller() + u' ' + information("Ostrelun1.dat")));
    // REMPROGFOLDER:0 in the new file is what keeps the uninstaller from deleting the folder that
    // already existed.
    EXPECT_TRUE(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun1.dat"))
                    .contains("REMPROGFOLDER:0\r\n"));
    EXPECT_EQ(uninstall(uninstaller(), {information("Ostrelun1.dat"), QStringLiteral("/AUTO")}), 0)
        << errors_.toStdString();
    // Only the older information file is left in the program folder.
    EXPECT_EQ(tree(QStringLiteral("work/Apps")),
              (QStringList{"Tallyhour", "Tallyhour/Ostrelun.dat: an older install's"}));
}

// The uninstall information file of a fixed description, byte for byte: the sandbox's paths,
// the user, the installer's version and the install mode stand for what differs between runs.
TEST_F(UninstallTest, InformationFileMatchesTheExpectedFile) {
    buildPackage(description("<MISCELLANEOUS>\r\nUNINSTDIAG:1\r\nOPENPROGRAM:<PROGRAMFOLDER>\\"
                             "tallyhour\r\nOPENURLUNINSTALL:http://quill.example/bye\r\n"
                             "MODIFYRIGHTS:Everyone <TYPE> ADD <RIGHT> SeServiceLogonRight\r\n"
                             "TASKSCHEDULERITEM:UninstallRun\r\nAPPLIESTO:ALL\r\n"
                             "TaskName: Farewell\r\nActionEXE: /usr/bin/true\r\n"
                             "/TASKSCHEDULERITEM\r\nTASKSCHEDULERITEM:CREATE\r\n"
                             "TaskName:Now\r\nActionEXE:/usr/bin/true\r\n/TASKSCHEDULERITEM\r\n"
                             "</MISCELLANEOUS>\r\n<UNINSTALLRUNPROGRAMS>\r\n"
                             "<PROGRAMFOLDER>\\tallyhour --forget \"all data\" <NOWAIT>\r\n"
                             "</UNINSTALLRUNPROGRAMS>\r\n")
                     .replace("@WORK@", path(QStringLiteral("work")).toUtf8()));
    // /NOAUTORUN is passed as given. The expected file fixes what OPENPROGRAM and the rest write.
    ASSERT_EQ(install({QStringLiteral("/NOAUTORUN")}), 0) << errors_.toStdString();
    const bool administrator = isAdministrator();
    QByteArray written = sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat"));
    // The header's lines are 64 characters wide, whatever the version; then the version goes.
    for (const QByteArray& line : written.split('\n').mid(0, 5))
        EXPECT_EQ(line.size(), 65) << line.toStdString();
    // "*(Created with Ostrel Setup <version> <address>)", padded: the version and the padding
    // differ between builds.
    QList<QByteArray> lines = written.split('\n');
    const QByteArray created = "*(Created with Ostrel Setup " + installerVersion().toUtf8() + ' ';
    ASSERT_TRUE(lines[3].startsWith(created)) << lines[3].toStdString();
    lines[3] = "*(Created with Ostrel Setup @VERSION@ " +
               lines[3].mid(created.size()).trimmed().chopped(1).trimmed() + "*\r";
    written = lines.join('\n');
    // The sandbox path is replaced first. The user name is matched only after its own key, so a
    // name that also appears inside a path is left as it is.
    written.replace(path(QString()).toUtf8(), "@SANDBOX@")
        .replace("\r\nINSTALLED_UNDER_USER:" + currentUserName().toUtf8(),
                 "\r\nINSTALLED_UNDER_USER:@USER@")
        .replace("\r\nLOGGEDON_USER_ACCOUNT:" + currentUserName().toUtf8(),
                 "\r\nLOGGEDON_USER_ACCOUNT:@USER@")
        .replace(administrator ? "\r\nADMINREQ:1\r\nUSEDINSTALLMODE:1\r\n"
                               : "\r\nADMINREQ:0\r\nUSEDINSTALLMODE:2\r\n",
                 "\r\nADMINREQ:@ADMIN@\r\nUSEDINSTALLMODE:@MODE@\r\n")
        .replace(administrator ? "HKEY_LOCAL_MACHINE\\SOFTWARE\\MICROSOFT"
                               : "HKEY_CURRENT_USER\\SOFTWARE\\MICROSOFT",
                 "@HIVE@\\SOFTWARE\\MICROSOFT");
    // The expected file sits in data beside this source file, found through __FILE__.
    QFile expected(QFileInfo(QStringLiteral(__FILE__))
                       .dir()
                       .filePath(QStringLiteral("data/uninstall_information.expected")));
    ASSERT_TRUE(expected.open(QIODevice::ReadOnly));
    const QByteArray wanted = expected.readAll();
    // Compared as std::string so that a mismatch prints both texts.
    EXPECT_EQ(written.toStdString(), wanted.toStdString());
}

// On a system with systemd, the uninstaller runs its own task blocks and deletes the units of
// the tasks the install made. systemctl is a script of the test that records its calls.
TEST_F(UninstallTest, UninstallerRunsItsTasksAndDeletesThoseTheInstallMade) {
    // This folder under the sandbox root makes the system look like it runs systemd.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("root/run/systemd/system"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("work/bin"))));
    const QString calls = path(QStringLiteral("work/systemctl.calls"));
    sandbox_.write(QStringLiteral("work/bin/systemctl"),
                   "#!/bin/sh\necho \"$*\" >> '" + calls.toUtf8() + "'\n");
    QFile::setPermissions(path(QStringLiteral("work/bin/systemctl")),
                          QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    environment_.insert(QStringLiteral("PATH"), path(QStringLiteral("work/bin:")) +
                                                    environment_.value(QStringLiteral("PATH")));
    buildPackage(description("<MISCELLANEOUS>\r\nTASKSCHEDULERITEM:CREATE\r\nTaskName:Backup\r\n"
                             "TaskFolder:Tallyhour\r\nActionEXE:/usr/bin/true\r\n"
                             "TriggerType:TASK_TRIGGER_BOOT\r\n/TASKSCHEDULERITEM\r\n"
                             "TASKSCHEDULERITEM:UNINSTALLRUN\r\nTaskName:Backup\r\n"
                             "TaskFolder:Tallyhour\r\nActionEXE:/usr/bin/true\r\n"
                             "/TASKSCHEDULERITEM\r\n</MISCELLANEOUS>\r\n")
                     .replace("@WORK@", path(QStringLiteral("work")).toUtf8()));
    ASSERT_EQ(install(), 0) << errors_.toStdString();
    // An administrator's units go to root/etc/systemd/system; a user's go to
    // home/.config/systemd/user.
    const QString units = path(isAdministrator() ? QStringLiteral("root/etc/systemd/system")
                                                 : QStringLiteral("home/.config/systemd/user"));
    // The name is built the same way as in the systemd task test: prefix, product, folder, task
    // name.
    const QString unit = QStringLiteral("tallyhour-task-tallyhour-tallyhour-backup");
    ASSERT_TRUE(QFileInfo::exists(units + u'/' + unit + QStringLiteral(".timer")));
    // For the created task, the install writes an UNINSTALLDELETE block into the information file.
    // That block is how the uninstaller knows which units to remove.
    EXPECT_TRUE(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat"))
                    .contains("TASKSCHEDULERITEM:UNINSTALLDELETE\r\nTaskName:Backup\r\n"));

    // The calls file is emptied after the install, so only calls made by the uninstaller are
    // counted.
    sandbox_.write(QStringLiteral("work/systemctl.calls"), {});
    EXPECT_EQ(uninstall(uninstaller(), {information(), QStringLiteral("/AUTO")}), 0)
        << errors_.toStdString();
    EXPECT_FALSE(QFileInfo::exists(units + u'/' + unit + QStringLiteral(".timer")));
    EXPECT_FALSE(QFileInfo::exists(units + u'/' + unit + QStringLiteral(".service")));
    const QStringList called =
        QString::fromUtf8(sandbox_.read(QStringLiteral("work/systemctl.calls")))
            .split(u'\n', Qt::SkipEmptyParts);
    // The expected order is three calls. First the UNINSTALLRUN task's service starts without
    // waiting. Then the created timer is disabled and stopped. Last, systemd reloads its units.
    // endsWith ignores anything written before the verb.
    ASSERT_EQ(called.size(), 3) << called.join(u'|').toStdString();
    EXPECT_TRUE(called[0].endsWith(QStringLiteral("start --no-block ") + unit +
                                   QStringLiteral(".service")));
    EXPECT_TRUE(
        called[1].endsWith(QStringLiteral("disable --now ") + unit + QStringLiteral(".timer")));
    EXPECT_TRUE(called[2].endsWith(QStringLiteral("daemon-reload")));
}

// ACLITEM blocks run the permission tool from the package; the information file lists the
// restoring lines last first, then the items for the uninstall, and the uninstaller applies them
// in that order. An item the tool refuses shows the notice and the install goes on.
TEST_F(UninstallTest, PermissionsAreSetAndTheUninstallerPutsThemBack) {
    if (!aclToolsPresent())
        GTEST_SKIP() << "getfacl and setfacl (package acl) are not installed";
    const QString shared = path(QStringLiteral("work/notes.txt"));
    sandbox_.write(QStringLiteral("work/notes.txt"), "the user's notes");
    // The starting mode is rw-r--r--. The ACL captured next is what the second restore line must
    // hold.
    QFile::setPermissions(shared, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const QString before = aclOf(shared);
    // Four items on one object: a write grant for Everyone, read set for root, full rights for
    // root at uninstall, and an item for an account that does not exist, which the tool refuses.
    const QByteArray item = "ACLITEM:\r\nACLOBJECT:" + shared.toUtf8() + "\r\n";
    buildPackage(description("<MISCELLANEOUS>\r\n" + item +
                             "ACLAPPLIESTO:Everyone\r\nACLPERMISSION:WRITE\r\n"
                             "ACLMODE:GRANT (ADD TO)\r\n/ACLITEM\r\n" +
                             item +
                             "ACLAPPLIESTO:root\r\nACLPERMISSION:READ\r\nACLMODE:SET\r\n"
                             "/ACLITEM\r\n" +
                             item +
                             "ACLWHEN:UNINSTALL\r\nACLAPPLIESTO:root\r\nACLPERMISSION:FULL\r\n"
                             "ACLMODE:SET\r\n/ACLITEM\r\n" +
                             item +
                             "ACLAPPLIESTO:no-such-account-here\r\nACLPERMISSION:FULL\r\n"
                             "ACLMODE:SET\r\n/ACLITEM\r\n</MISCELLANEOUS>\r\n")
                     .replace("@WORK@", path(QStringLiteral("work")).toUtf8()));
    ASSERT_EQ(install(), 0) << errors_.toStdString();
    // The refused item is reported only as a notice, and the install still returns 0.
    EXPECT_TRUE(errors_.contains(QStringLiteral("Notice: There was a problem setting security "
                                                "permissions on your computer.")))
        << errors_.toStdString();
    // The Everyone grant shows up as other::rw- and the SET item as user:root:r--. The refused
    // item changed nothing.
    EXPECT_EQ(aclOf(shared),
              QStringLiteral("user::rw-,user:root:r--,group::r--,mask::r--,other::rw-"));
    // The permission tool copied to tmp is gone once the install ends.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tmp/Ostrel-SetACL.exe"))));

    const QList<QByteArray> lines =
        sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat")).split('\n');
    QStringList permissionLines;
    for (const QByteArray& line : lines) {
        // 14 is the length of "ACLCUSTOMLINE:".
        if (line.startsWith("ACLCUSTOMLINE:"))
            permissionLines << QString::fromUtf8(line.mid(14)).trimmed();
    }
    // The restore lines come last first. Index 0 undoes the second item and restores the state
    // left by the first; index 1 goes back to the original ACL. The uninstall item follows them.
    ASSERT_EQ(permissionLines.size(), 3);
    EXPECT_EQ(permissionLines[0], QStringLiteral("/OBJECT:") + shared +
                                      QStringLiteral(" /RESTORE:user::rw-,group::r--,other::rw-"));
    EXPECT_EQ(permissionLines[1],
              QStringLiteral("/OBJECT:") + shared + QStringLiteral(" /RESTORE:") + before);
    EXPECT_EQ(permissionLines[2], QStringLiteral("/OBJECT:") + shared +
                                      QStringLiteral(" /WHO:root /PERMISSION:FULL /MODE:SET"));

    EXPECT_EQ(uninstall(uninstaller(), {information(), QStringLiteral("/AUTO")}), 0)
        << errors_.toStdString();
    // The uninstall restores the ACL from before the install, so other is back to r--, and then
    // applies the root FULL item, giving user:root:rwx.
    EXPECT_EQ(aclOf(shared),
              QStringLiteral("user::rw-,user:root:rwx,group::r--,mask::rwx,other::r--"));
}

// Cancel after the uninstall information file exists runs the installed uninstaller; before,
// there is nothing to run it with.
TEST_F(UninstallTest, CancelRunsTheInstalledUninstallerOnceTheInformationExists) {
    buildPackage("<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:1.3\r\n</PROGRAMINFO>\r\n"
                 "<INSTALL>\r\ntallyhour <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n");
    ASSERT_EQ(install(), 0) << errors_.toStdString();
    // A session built by hand, using the sandbox registry and a fake restart. It holds just enough
    // paths for runInstalledUninstaller.
    const StringTable strings = StringTable::builtIn();
    RegistryStore registry = store();
    FakeRestart restart;
    InstallSession session(strings, registry, restart, {}, nullptr);
    session.program.path = programFolder();
    session.files.uninstaller = uninstaller();
    // This information file does not exist. The call returns false and the installed program
    // stays.
    session.files.uninstallInformation = information(QStringLiteral("Ostrelun1.dat"));
    EXPECT_FALSE(runInstalledUninstaller(session));
    EXPECT_TRUE(QFileInfo::exists(programFolder() + QStringLiteral("/tallyhour")));

    // With the real information file the uninstaller runs, and it removes everything up to
    // work/Apps.
    session.files.uninstallInformation = information();
    EXPECT_TRUE(runInstalledUninstaller(session));
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("work/Apps"))));
}

} // namespace
