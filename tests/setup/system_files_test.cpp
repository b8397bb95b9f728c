// The version rule of the install run: files in the system folder and shared libraries replace
// what is there only with a greater version, saving the old file first; a rollback and the
// uninstaller put it back. End to end on the built programs in a sandbox whose system root holds
// the system folder (root/usr/local/lib).
#include "platform/error.h"
#include "setup/engine/file_copy.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "tests/setup/setup_sandbox.h"
#include "tests/support/elf_image.h"
#include "tests/support/fake_clock.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kSystemFolder = QStringLiteral("root/usr/local/lib");
// Relative to the sandbox, like kSystemFolder. The install receives it as an absolute path through
// /D=.
const QString kProgramFolder = QStringLiteral("work/Apps/Tallyhour");

class SystemFilesTest : public testing::Test {
protected:
    // Both the system folder and work/lib must exist before a case writes an installed file into
    // them. source/tallyhour is the program that every package installs.
    void SetUp() override {
        ASSERT_TRUE(sandbox_.isValid());
        ASSERT_TRUE(QDir(sandbox_.path({})).mkpath(kSystemFolder));
        ASSERT_TRUE(QDir(sandbox_.path({})).mkpath(QStringLiteral("work/lib")));
        sandbox_.write(QStringLiteral("source/tallyhour"), "program");
    }

    QString path(const QString& name) const { return sandbox_.path(name); }

    // Every package also copies tallyhour into the program folder, so an install always creates
    // that folder and its information file. installLines must end in CRLF like the lines around
    // them. KEEPLOGFILE:1 is set so the log read by log() is there.
    void buildPackage(const QByteArray& installLines, bool withUninstaller = false) {
        const QByteArray description =
            "<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:1.3\r\n</PROGRAMINFO>\r\n<INSTALL>\r\n"
            "tallyhour <TO> <PROGRAMFOLDER>\r\n" +
            installLines + "</INSTALL>\r\n<MISCELLANEOUS>\r\nKEEPLOGFILE:1\r\n</MISCELLANEOUS>\r\n";
        const SetupSandbox::Run built = sandbox_.buildPackage(description, withUninstaller);
        ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();
    }
    // Runs the built Setup silently from the source folder. errors_ gathers the run's error output
    // together with the error line that silentErrorLine reads from tmp, so a failed assertion can
    // show both.
    int install() {
        const SetupSandbox::Run run =
            sandbox_.run(path(QStringLiteral("source/Setup")),
                         {QStringLiteral("/SILENT"), QStringLiteral("/D=") + path(kProgramFolder)},
                         path(QStringLiteral("source")), sandbox_.installEnvironment());
        errors_ = run.errors + silentErrorLine(path(QStringLiteral("tmp")));
        return run.exitCode;
    }
    QString log() const {
        return QString::fromUtf8(sandbox_.read(QStringLiteral("source/Install Log-Tallyhour.txt")));
    }
    // Returns a sandbox-relative path, the form that sandbox_.read and sandbox_.write take. Wrap
    // it in path() to get the absolute path.
    QString inProgram(const QString& name) const { return kProgramFolder + u'/' + name; }

    SetupSandbox sandbox_;
    QString errors_;
};

// One row of the version table. target is relative to the sandbox. An empty installed means no
// file exists there before the run, and then nothing is backed up.
struct VersionCase {
    const char* name;
    const char* target;       // below the sandbox
    QByteArray installed;     // the file there before; none when empty
    QByteArray source;        // the file in the package
    bool replaced;            // the source is there afterwards, else the installed file
    const char* backupFolder; // in the program folder, when the old file is saved
    const char* logLine;
};

class VersionRule : public SystemFilesTest, public testing::WithParamInterface<VersionCase> {};

// Only a file copied over an older version is saved. Its backup folder, its numbered copy and the
// index line that maps that copy back to the target are all checked here.
TEST_P(VersionRule, ReplacesOnlyByAGreaterVersion) {
    const VersionCase& c = GetParam();
    const QString target = QString::fromLatin1(c.target);
    if (!c.installed.isEmpty()) {
        sandbox_.write(target, c.installed);
        // Owner read/write plus group read, so the check near the end can tell whether a replaced
        // system file took over these bits.
        QFile::setPermissions(path(target),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }
    sandbox_.write(QStringLiteral("source/libtool.so.2"), c.source);
    // The target is passed as an absolute path, not as a folder token. The version rule must still
    // recognise the system folder, or a shared library elsewhere, from the path alone.
    buildPackage("libtool.so.2 <TO> " + path(target).toUtf8() + "\r\n");
    ASSERT_EQ(install(), 0) << errors_.toStdString();

    EXPECT_EQ(sandbox_.read(target), c.replaced ? c.source : c.installed);
    EXPECT_TRUE(log().contains(QLatin1String(c.logLine))) << log().toStdString();
    const QByteArray information = sandbox_.read(inProgram(QStringLiteral("Ostrelun.dat")));
    const bool systemBackup = c.backupFolder == QLatin1String("SystemFileBackups");
    // The information file carries SFBFOLDERNUM:1 exactly when a system file was saved. Backups of
    // files elsewhere leave it out.
    EXPECT_EQ(information.contains("SFBFOLDERNUM:1\r\n"), systemBackup);
    if (!c.backupFolder) {
        EXPECT_FALSE(QFileInfo::exists(path(inProgram(QStringLiteral("SystemFileBackups")))));
        EXPECT_FALSE(QFileInfo::exists(path(inProgram(QStringLiteral("OverwriteFileBackups")))));
        // When no file was saved, neither backup folder may exist. An empty backup folder would
        // also fail this.
        return;
    }
    const QString folder = inProgram(QLatin1String(c.backupFolder));
    // The first saved file takes number 1, and the prefix tells the two kinds apart: sf for system
    // files, ov for other overwritten files.
    const QString copy = systemBackup ? QStringLiteral("sf1.bak") : QStringLiteral("ov1.bak");
    EXPECT_EQ(sandbox_.read(folder + u'/' + copy), c.installed);
    const QString index = folder + QStringLiteral("/ovindex.dat");
    // One line per saved file: the copy's name, a tab, the target's absolute path, then LF. The
    // uninstaller uses this line to find where each copy goes back.
    EXPECT_EQ(sandbox_.read(index), copy.toUtf8() + '\t' + path(target).toUtf8() + '\n');
    // The index is left without owner write permission once the install ends.
    EXPECT_FALSE(QFile::permissions(path(index)) & QFileDevice::WriteOwner);
    // A replaced system file keeps the permissions of the one it replaced.
    if (systemBackup) {
        // The User flags describe the current user's access rather than the stored mode bits, so
        // they are masked off. What remains must equal the rw-r----- set on the installed file.
        const QFileDevice::Permissions user = QFile::ReadUser | QFile::WriteUser | QFile::ExeUser;
        EXPECT_EQ(QFile::permissions(path(target)) & ~user,
                  QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    }
}

const char* const kNotCopied = "file NOT copied";

// With nothing installed, the file is simply copied and logged in error mode 1. Equal and older
// versions keep the installed file. A source with no readable version, or a target whose image has
// an empty version, refuses the copy with its own log line. The last two cases use work/lib,
// outside the system folder: there a replaced library goes to OverwriteFileBackups.
INSTANTIATE_TEST_SUITE_P(
    Versions, VersionRule,
    testing::Values(
        VersionCase{"SystemFileMissing",
                    "root/usr/local/lib/libtool.so.2",
                    {},
                    elfWithVersion("1.2.0.0"),
                    true,
                    nullptr,
                    "Processing file (ERROR MODE 1)"},
        // Parts compare as numbers: 1.10 is greater than 1.9.
        VersionCase{"SystemFileGreater", "root/usr/local/lib/libtool.so.2",
                    elfWithVersion("1.9.0.0"), elfWithVersion("1.10.0.0"), true,
                    "SystemFileBackups",
                    "Replacing version 1.9.0.0 with the newer version "
                    "1.10.0.0"},
        VersionCase{"SystemFileEqual", "root/usr/local/lib/libtool.so.2", elfWithVersion("1.2.0.0"),
                    elfWithVersion("1.2.0.0"), false, nullptr, kNotCopied},
        VersionCase{"SystemFileOlder", "root/usr/local/lib/libtool.so.2", elfWithVersion("1.2.0.0"),
                    elfWithVersion("1.1.9.9"), false, nullptr, kNotCopied},
        VersionCase{"SourceVersionUnreadable", "root/usr/local/lib/libtool.so.2",
                    elfWithVersion("1.2.0.0"), "no version", false, nullptr,
                    "Cannot get version info for the source file...file NOT copied!!!"},
        VersionCase{"TargetVersionUnreadable", "root/usr/local/lib/libtool.so.2",
                    elfWithVersion({}), elfWithVersion("2.0.0.0"), false, nullptr,
                    "Cannot get version info for the target file...file NOT copied!!!"},
        // A library elsewhere follows the version rule instead of the overwrite mode, and is
        // saved like any file replaced outside the program folder.
        VersionCase{"LibraryElsewhereGreater", "work/lib/libtool.so.2", elfWithVersion("1.0.0.0"),
                    elfWithVersion("1.0.0.1"), true, "OverwriteFileBackups",
                    "Replacing version 1.0.0.0 with the newer version 1.0.0.1"},
        VersionCase{"LibraryElsewhereEqual", "work/lib/libtool.so.2", elfWithVersion("1.0.0.0"),
                    elfWithVersion("1.0.0.0"), false, nullptr, kNotCopied}),
    [](const auto& info) { return std::string(info.param.name); });

// A copy that fails after a system file was replaced puts the old system file back.
TEST_F(SystemFilesTest, RollbackRestoresTheSystemFile) {
    // The system file is named with its full target path and a backslash. The second package line
    // copies a source file that does not exist, so the install fails after the library has already
    // been replaced.
    const QString target = kSystemFolder + QStringLiteral("/libtool.so.2");
    sandbox_.write(target, elfWithVersion("1.0.0.0"));
    sandbox_.write(QStringLiteral("source/libtool.so.2"), elfWithVersion("2.0.0.0"));
    buildPackage("libtool.so.2 <TO> <SYSTEMFOLDER>\\libtool.so.2\r\n"
                 "missing <TO> <PROGRAMFOLDER>\\missing\r\n");
    // Exit code 3 is what this failing copy yields. The run still has to undo the replacement
    // before it exits.
    EXPECT_EQ(install(), 3);
    EXPECT_EQ(sandbox_.read(target), elfWithVersion("1.0.0.0"));
    // The system folder holds only the original file afterwards. No backup, temporary file or
    // half-written copy is left beside it.
    EXPECT_EQ(QDir(path(kSystemFolder)).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("libtool.so.2")});
    // Even work/Apps, created by the install for the program folder, is gone after the rollback.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("work/Apps"))));
}

// The uninstaller puts a replaced system file back, and leaves one that was new: another program
// may use it since.
TEST_F(SystemFilesTest, UninstallerRestoresTheReplacedSystemFile) {
    sandbox_.write(kSystemFolder + QStringLiteral("/libtool.so.2"), elfWithVersion("1.0.0.0"));
    sandbox_.write(QStringLiteral("source/libtool.so.2"), elfWithVersion("2.0.0.0"));
    // libnew.so has no file there before the run. Its line names only <SYSTEMFOLDER>, so it keeps
    // its own name there.
    sandbox_.write(QStringLiteral("source/libnew.so"), elfWithVersion("1.0.0.0"));
    buildPackage("libtool.so.2 <TO> <SYSTEMFOLDER>\\libtool.so.2\r\n"
                 "libnew.so <TO> <SYSTEMFOLDER>\r\n",
                 true);
    // The replacement has to have happened before the uninstall runs, or the restore check would
    // prove nothing.
    ASSERT_EQ(install(), 0) << errors_.toStdString();
    ASSERT_EQ(sandbox_.read(kSystemFolder + QStringLiteral("/libtool.so.2")),
              elfWithVersion("2.0.0.0"));

    // The installed uninstaller takes the information file as its first argument and /AUTO to run
    // without asking. It runs from work, outside the program folder that it deletes.
    const SetupSandbox::Run removed =
        sandbox_.run(path(inProgram(QStringLiteral("Uninstall-Tallyhour.exe"))),
                     {path(inProgram(QStringLiteral("Ostrelun.dat"))), QStringLiteral("/AUTO")},
                     path(QStringLiteral("work")), sandbox_.installEnvironment());
    EXPECT_EQ(removed.exitCode, 0) << removed.errors.toStdString();
    EXPECT_EQ(sandbox_.read(kSystemFolder + QStringLiteral("/libtool.so.2")),
              elfWithVersion("1.0.0.0"));
    // The new library stays with its installed content. Only a file that replaced an older one is
    // restored.
    EXPECT_EQ(sandbox_.read(kSystemFolder + QStringLiteral("/libnew.so")),
              elfWithVersion("1.0.0.0"));
    EXPECT_FALSE(QFileInfo::exists(path(kProgramFolder)));
}

struct UninstallerCase {
    const char* name;
    QByteArray installed;
    QByteArray source;
    bool replaced;
};

// Calls copyFiles directly in a temporary folder, with no sandbox or built programs. Only the
// version rule for the uninstaller copy is under test.
class OwnUninstaller : public testing::TestWithParam<UninstallerCase> {};

// The uninstaller of the program folder is replaced only by a greater version, and never saved:
// it belongs to the program.
TEST_P(OwnUninstaller, IsReplacedOnlyByAGreaterVersion) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Writes straight into the temporary folder. The uninstaller sits under its installed name and
    // its package copy under the S- name.
    const auto write = [&folder](const char* name, const QByteArray& bytes) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("S-Uninstall-Tool.exe", GetParam().source);
    write("Uninstall-Tool.exe", GetParam().installed);
    // A single copy from the S- file to the installed uninstaller. The uninstaller flag is what
    // takes this entry out of the backup path.
    CopyEntry entry{folder.filePath("S-Uninstall-Tool.exe"), folder.filePath("Uninstall-Tool.exe")};
    entry.uninstaller = true;
    const support::FakeClock clock;
    InstallLog log(clock);
    InstallRecord record;
    // The program folder and the backup folders come from the same temporary folder. The last two
    // arguments are callbacks that do nothing.
    copyFiles(
        {entry}, {folder.path(), installBackupFolders(folder.path())}, record, log,
        [](const QString&) {}, [](int) {});

    QFile result(entry.target);
    ASSERT_TRUE(result.open(QIODevice::ReadOnly));
    EXPECT_EQ(result.readAll(), GetParam().replaced ? GetParam().source : GetParam().installed);
    // The target counts as installed only when it was replaced. A refused copy records nothing.
    EXPECT_EQ(record.installedFiles,
              GetParam().replaced ? QStringList{entry.target} : QStringList());
    // Neither backup list gets an entry, even when an older uninstaller is overwritten.
    EXPECT_TRUE(record.overwriteBackups.isEmpty());
    EXPECT_TRUE(record.systemFileBackups.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Versions, OwnUninstaller,
                         testing::Values(UninstallerCase{"Greater", elfWithVersion("1.0.0.0"),
                                                         elfWithVersion("1.0.1.0"), true},
                                         UninstallerCase{"Equal", elfWithVersion("1.0.0.0"),
                                                         elfWithVersion("1.0.0.0"), false},
                                         UninstallerCase{"Older", elfWithVersion("1.1.0.0"),
                                                         elfWithVersion("1.0.0.0"), false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
