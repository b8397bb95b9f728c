// End to end on the built programs: a patch package applied silently on top of an installed
// program, uninstalling the patched program (which runs the patch's uninstall too), patches that
// fail or are uninstalled alone and put back the program's files they replaced, two patches
// taken back newest first, and re-installs with and without "/CLEAR".
#include "platform/identity.h"
#include "platform/registry_store.h"
#include "tests/setup/setup_sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

const QString kUninstallKey =
    QStringLiteral("SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\");

const QByteArray kProgram = "<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:1.3\r\n</PROGRAMINFO>\r\n"
                            "<INSTALL>\r\ntallyhour <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n"
                            "<LINKS>\r\n<PROGRAMFOLDER>\\tallyhour <LOCATION> PROGRAMSUSER <NAME> "
                            "Tallyhour\r\n</LINKS>\r\n";

const QByteArray kPatch =
    "<PROGRAMINFO>\r\nNAME:Tallyhour Patch\r\nVERSION:1\r\nTYPE:PATCH\r\n"
    "PATCHTHIS:Tallyhour 1.2\r\nPATCHTHIS:Tallyhour 1.3\r\nPATCHINFO:Fixes the report totals.\r\n"
    "</PROGRAMINFO>\r\n"
    "<INSTALL>\r\npatch\\tallyhour <TO> <PROGRAMFOLDER>\r\npatch\\report.lng <TO> "
    "<PROGRAMFOLDER>\r\n</INSTALL>\r\n"
    "<LINKS>\r\n<PROGRAMFOLDER>\\tallyhour <LOCATION> PROGRAMSUSER <NAME> Report "
    "fix\r\n</LINKS>\r\n"
    "<MISCELLANEOUS>\r\nSETINSTALLEDPATCH:TH-P1\r\n</MISCELLANEOUS>\r\n";

// A second patch of the same program: it replaces the program and the first patch's file again.
const QByteArray kSecondPatch =
    "<PROGRAMINFO>\r\nNAME:Tallyhour Patch\r\nVERSION:2\r\nTYPE:PATCH\r\n"
    "PATCHTHIS:Tallyhour 1.3\r\n</PROGRAMINFO>\r\n"
    "<INSTALL>\r\npatch\\tallyhour <TO> <PROGRAMFOLDER>\r\npatch\\report.lng <TO> "
    "<PROGRAMFOLDER>\r\n</INSTALL>\r\n";

// The program's executable keeps its permissions when a patch replaces it.
constexpr mode_t kProgramMode = 0750;

mode_t modeOf(const QString& file) {
    struct stat status {};
    return ::stat(QFile::encodeName(file).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class PatchEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.isValid());
        ASSERT_TRUE(QDir(path(QStringLiteral("source"))).mkpath(QStringLiteral("patch")));
        sandbox_.write(QStringLiteral("source/tallyhour"), "program 1.3");
        sandbox_.write(QStringLiteral("source/patch/tallyhour"), "program 1.3 patched");
        sandbox_.write(QStringLiteral("source/patch/report.lng"), "report texts");
    }

    QString path(const QString& name) const { return sandbox_.path(name); }
    QString programFolder() const { return path(QStringLiteral("work/Apps/Tallyhour")); }
    QString information(const QString& name = QStringLiteral("Ostrelun.dat")) const {
        return programFolder() + QLatin1Char('/') + name;
    }
    QString uninstaller() const {
        return programFolder() + QStringLiteral("/Uninstall-Tallyhour.exe");
    }
    QString applications() const { return path(QStringLiteral("home/.local/share/applications")); }
    RegistryRoot entryRoot() const {
        return isAdministrator() ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
    }
    bool entryExists(const QString& title) const {
        return RegistryStore(sandbox_.registryHives())
            .keyExists(entryRoot(), kUninstallKey + title);
    }

    void build(const QByteArray& description, bool withUninstaller = true) {
        const SetupSandbox::Run built = sandbox_.buildPackage(description, withUninstaller);
        ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();
    }
    int setup(const QStringList& switches) {
        QFile::remove(path(QStringLiteral("tmp/ostrelreturnerror.dat")));
        const SetupSandbox::Run run = sandbox_.run(
            path(QStringLiteral("source/Setup")), QStringList{QStringLiteral("/SILENT")} + switches,
            path(QStringLiteral("source")), environment_);
        errors_ = run.errors + silentErrorLine(path(QStringLiteral("tmp")));
        return run.exitCode;
    }
    void installProgram() {
        build(kProgram);
        ASSERT_EQ(setup({QStringLiteral("/D=") + programFolder()}), 0) << errors_.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(program()).constData(), kProgramMode), 0);
    }
    QString program() const { return programFolder() + QStringLiteral("/tallyhour"); }
    // The program file as the program's install left it.
    void expectOriginalProgram() const {
        EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/tallyhour")), "program 1.3");
        EXPECT_EQ(modeOf(program()), kProgramMode);
    }
    // The program's uninstall leaves nothing of it or of its patches.
    void expectProgramUninstalls() {
        ASSERT_EQ(uninstall({information(), QStringLiteral("/AUTO")}), 0) << errors_.toStdString();
        EXPECT_FALSE(QFileInfo::exists(programFolder()))
            << files(programFolder()).join(u' ').toStdString();
        EXPECT_FALSE(entryExists(QStringLiteral("Tallyhour 1.3")));
        EXPECT_EQ(files(applications()), QStringList());
    }
    int uninstall(const QStringList& arguments) {
        const SetupSandbox::Run run =
            sandbox_.run(uninstaller(), arguments, path(QStringLiteral("work")), environment_);
        errors_ = run.errors;
        return run.exitCode;
    }
    QStringList files(const QString& folder) const {
        QStringList found;
        QDirIterator entries(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
        while (entries.hasNext())
            found << QDir(folder).relativeFilePath(entries.next());
        found.sort();
        return found;
    }

    SetupSandbox sandbox_;
    QProcessEnvironment environment_ = sandbox_.installEnvironment();
    QString errors_;
};

TEST_F(PatchEndToEndTest, PatchOnAnInstalledProgramGoesWithItsUninstall) {
    installProgram();
    const QByteArray before = sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat"));
    build(kPatch);
    ASSERT_EQ(setup({}), 0) << errors_.toStdString();

    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/tallyhour")),
              "program 1.3 patched");
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/report.lng")), "report texts");
    // The program's information file gains the line that runs the patch's uninstall, and keeps
    // every other byte and its read-only permissions.
    const QByteArray line =
        uninstaller().toUtf8() + ' ' + information("Ostrelun1.dat").toUtf8() + " /AUTO\r\n";
    const QByteArray end = "*****END OF UNINSTALL DEFINITION FILE FOR Tallyhour1.3*****\r\n";
    ASSERT_TRUE(before.endsWith(end));
    QByteArray expected = before;
    expected.insert(before.size() - end.size(),
                    "<RUNPROGRAMS>\r\n" + line + "</RUNPROGRAMS>\r\n\r\n");
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat")), expected);
    EXPECT_EQ(QFile::permissions(information()) & QFileDevice::WriteOwner, 0);
    EXPECT_FALSE(QFileInfo::exists(information("untemp.dat")));

    const QByteArray patchInformation =
        sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun1.dat"));
    EXPECT_TRUE(patchInformation.contains("TYPE:PATCH\r\n"));
    EXPECT_TRUE(patchInformation.contains("ADDEDAUTORUNUNINSTALLTO:" + programFolder().toUtf8()));
    // The patch shares the program's uninstaller, which stays when only the patch goes.
    EXPECT_FALSE(patchInformation.contains("\r\n" + uninstaller().toUtf8() + "\r\n"));
    EXPECT_EQ(RegistryStore(sandbox_.registryHives())
                  .value(entryRoot(), kUninstallKey + QStringLiteral("Tallyhour Patch 1"),
                         QStringLiteral("DisplayName")),
              RegistryValue::string(QStringLiteral("Tallyhour 1.3 - Update: Tallyhour Patch 1")));
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/ostrelpatch.dat")), "TH-P1\n");
    EXPECT_TRUE(QFileInfo::exists(applications() +
                                  QStringLiteral("/Installed Updates/Report fix.desktop")));

    // A second run finds its own entry.
    EXPECT_EQ(setup({}), 24);
    EXPECT_EQ(errors_, QStringLiteral("This update patch appears to already be installed."));

    ASSERT_EQ(uninstall({information(), QStringLiteral("/AUTO")}), 0) << errors_.toStdString();
    EXPECT_FALSE(QFileInfo::exists(programFolder()))
        << files(programFolder()).join(u' ').toStdString();
    EXPECT_FALSE(entryExists(QStringLiteral("Tallyhour Patch 1")));
    EXPECT_FALSE(entryExists(QStringLiteral("Tallyhour 1.3")));
    EXPECT_EQ(files(applications()), QStringList());
}

// A patch package without an uninstaller of its own, as patches are made: it uses the program's,
// logs no error for the missing one, and goes with the program's uninstall.
TEST_F(PatchEndToEndTest, APatchWithoutItsOwnUninstallerUsesTheProgramsOne) {
    installProgram();
    build(kPatch, false);
    ASSERT_EQ(setup({}), 0) << errors_.toStdString();
    const QByteArray log = sandbox_.read(QStringLiteral("source/Install Log-Tallyhour Patch.txt"));
    ASSERT_FALSE(log.isEmpty());
    EXPECT_FALSE(log.contains("ERROR")) << log.toStdString();
    EXPECT_TRUE(
        sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat"))
            .contains(uninstaller().toUtf8() + ' ' + information("Ostrelun1.dat").toUtf8()));
    expectProgramUninstalls();
    EXPECT_FALSE(entryExists(QStringLiteral("Tallyhour Patch 1")));
}

TEST_F(PatchEndToEndTest, NothingToPatchEndsWith25) {
    build(kPatch);
    EXPECT_EQ(setup({}), 25);
    EXPECT_EQ(errors_, QStringLiteral("Nothing found to update/patch."));
}

// The program's information file cannot be replaced (a folder holds the copy's name): the patch
// ends with 11 and is taken back; the program's file stays as it was.
TEST_F(PatchEndToEndTest, InformationThatCannotBeReplacedEndsWith11) {
    installProgram();
    const QByteArray before = sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat"));
    ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("untemp.dat/taken")));
    build(kPatch);
    EXPECT_EQ(setup({}), 11);
    EXPECT_EQ(errors_,
              QStringLiteral("Could not modify the uninstall settings file for the program to "
                             "patch."));
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat")), before);
    EXPECT_FALSE(QFileInfo::exists(programFolder() + QStringLiteral("/report.lng")));
    EXPECT_FALSE(entryExists(QStringLiteral("Tallyhour Patch 1")));
    EXPECT_TRUE(QFileInfo(programFolder() + QStringLiteral("/untemp.dat/taken")).isDir());
    // The program file the patch had replaced is back, and the patch's backups are gone.
    expectOriginalProgram();
    EXPECT_FALSE(QFileInfo::exists(information("Ostrelun1-OverwriteFileBackups")));
}

// A copy that fails after the patch replaced the program file (the second line put the first
// one's copy in place; the third one's folder is that file): the patch ends with 23 and the
// program is as it was, and uninstalls cleanly.
TEST_F(PatchEndToEndTest, ACopyFailingAfterAReplaceEndsWith23AndPutsTheFileBack) {
    installProgram();
    const QByteArray before = sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat"));
    build("<PROGRAMINFO>\r\nNAME:Tallyhour Patch\r\nVERSION:1\r\nTYPE:PATCH\r\n"
          "PATCHTHIS:Tallyhour 1.3\r\n</PROGRAMINFO>\r\n"
          "<INSTALL>\r\npatch\\tallyhour <TO> <PROGRAMFOLDER>\r\n"
          "patch\\tallyhour <TO> <PROGRAMFOLDER>\r\n"
          "patch\\report.lng <TO> <PROGRAMFOLDER>\\tallyhour\\report.lng\r\n"
          "</INSTALL>\r\n");
    EXPECT_EQ(setup({}), 23);

    expectOriginalProgram();
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat")), before);
    EXPECT_EQ(files(programFolder()), (QStringList{QStringLiteral("Ostrelun.dat"),
                                                   QStringLiteral("Uninstall-Tallyhour.exe"),
                                                   QStringLiteral("tallyhour")}));
    expectProgramUninstalls();
}

// The patch uninstalled from its own entry: the program's files it replaced are back as they
// were, its line is gone from the program's information file, and the program still uninstalls.
TEST_F(PatchEndToEndTest, APatchUninstalledAlonePutsTheProgramBack) {
    installProgram();
    const QByteArray before = sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat"));
    build(kPatch);
    ASSERT_EQ(setup({}), 0) << errors_.toStdString();
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/tallyhour")),
              "program 1.3 patched");
    EXPECT_EQ(modeOf(program()), kProgramMode);
    EXPECT_TRUE(QFileInfo::exists(information("Ostrelun1-OverwriteFileBackups/ovindex.dat")));

    ASSERT_EQ(uninstall({information("Ostrelun1.dat"), QStringLiteral("/AUTO")}), 0)
        << errors_.toStdString();
    expectOriginalProgram();
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat")), before);
    EXPECT_EQ(modeOf(information()) & 0222, 0U);
    EXPECT_EQ(files(programFolder()), (QStringList{QStringLiteral("Ostrelun.dat"),
                                                   QStringLiteral("Uninstall-Tallyhour.exe"),
                                                   QStringLiteral("tallyhour")}));
    EXPECT_FALSE(entryExists(QStringLiteral("Tallyhour Patch 1")));
    EXPECT_TRUE(entryExists(QStringLiteral("Tallyhour 1.3")));
    expectProgramUninstalls();
}

// The patch's uninstall fails (its information file is gone): the program's uninstall does not
// claim it removed everything, and names the patch's uninstall that failed.
TEST_F(PatchEndToEndTest, AFailingPatchUninstallLeavesTheProgramPartlyRemoved) {
    installProgram();
    build(kPatch);
    ASSERT_EQ(setup({}), 0) << errors_.toStdString();
    ASSERT_TRUE(QFile::remove(information("Ostrelun1.dat")));

    EXPECT_EQ(uninstall({information(), QStringLiteral("/AUTO")}), 6) << errors_.toStdString();
    EXPECT_TRUE(errors_.contains(information("Ostrelun1.dat"))) << errors_.toStdString();
    EXPECT_TRUE(entryExists(QStringLiteral("Tallyhour Patch 1")));
}

// A patch that cannot be removed keeps no backups once applied: nothing would put them back, and
// they would keep the program's uninstall from removing its folder.
TEST_F(PatchEndToEndTest, APatchWithoutUninstallKeepsNoBackups) {
    installProgram();
    build("<PROGRAMINFO>\r\nNAME:Tallyhour Patch\r\nVERSION:1\r\nTYPE:PATCH\r\n"
          "PATCHTHIS:Tallyhour 1.3\r\nUNINSTALLSUPPORT:0\r\n</PROGRAMINFO>\r\n"
          "<INSTALL>\r\npatch\\tallyhour <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n");
    ASSERT_EQ(setup({}), 0) << errors_.toStdString();
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/tallyhour")),
              "program 1.3 patched");
    EXPECT_EQ(files(programFolder()), (QStringList{QStringLiteral("Ostrelun.dat"),
                                                   QStringLiteral("Uninstall-Tallyhour.exe"),
                                                   QStringLiteral("tallyhour")}));
    expectProgramUninstalls();
}

// Two patches that replace the same files: the program's uninstall takes the newer one back
// first; either one uninstalled alone leaves the other's files as that one left them.
enum class TwoPatchesUninstall { ProgramWithBoth, NewerAloneThenProgram, OlderAloneThenNewer };

class TwoPatchesTest : public PatchEndToEndTest,
                       public testing::WithParamInterface<TwoPatchesUninstall> {
protected:
    void uninstallAlone(const QString& patch) {
        ASSERT_EQ(uninstall({information(patch), QStringLiteral("/AUTO")}), 0)
            << errors_.toStdString();
        EXPECT_FALSE(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/Ostrelun.dat"))
                         .contains(information(patch).toUtf8()));
    }
    QByteArray installed(const QString& name) const {
        return sandbox_.read(QStringLiteral("work/Apps/Tallyhour/") + name);
    }
};

TEST_P(TwoPatchesTest, GoBackInTurn) {
    installProgram();
    build(kPatch);
    ASSERT_EQ(setup({}), 0) << errors_.toStdString();
    sandbox_.write(QStringLiteral("source/patch/tallyhour"), "program 1.3 patched twice");
    sandbox_.write(QStringLiteral("source/patch/report.lng"), "report texts 2");
    build(kSecondPatch);
    ASSERT_EQ(setup({}), 0) << errors_.toStdString();
    EXPECT_EQ(installed(QStringLiteral("tallyhour")), "program 1.3 patched twice");
    const QByteArray lines = installed(QStringLiteral("Ostrelun.dat"));
    EXPECT_LT(lines.indexOf(information("Ostrelun2.dat").toUtf8()),
              lines.indexOf(information("Ostrelun1.dat").toUtf8()));

    switch (GetParam()) {
    case TwoPatchesUninstall::ProgramWithBoth:
        break;
    case TwoPatchesUninstall::NewerAloneThenProgram:
        uninstallAlone(QStringLiteral("Ostrelun2.dat"));
        EXPECT_EQ(installed(QStringLiteral("tallyhour")), "program 1.3 patched");
        EXPECT_EQ(installed(QStringLiteral("report.lng")), "report texts");
        EXPECT_FALSE(entryExists(QStringLiteral("Tallyhour Patch 2")));
        EXPECT_TRUE(entryExists(QStringLiteral("Tallyhour Patch 1")));
        break;
    case TwoPatchesUninstall::OlderAloneThenNewer:
        // The newer patch's files stay; it now saves what the older one had replaced.
        uninstallAlone(QStringLiteral("Ostrelun1.dat"));
        EXPECT_EQ(installed(QStringLiteral("tallyhour")), "program 1.3 patched twice");
        EXPECT_EQ(installed(QStringLiteral("report.lng")), "report texts 2");
        EXPECT_FALSE(entryExists(QStringLiteral("Tallyhour Patch 1")));
        uninstallAlone(QStringLiteral("Ostrelun2.dat"));
        expectOriginalProgram();
        EXPECT_EQ(installed(QStringLiteral("report.lng")), "<missing>");
        break;
    }
    expectProgramUninstalls();
    EXPECT_FALSE(entryExists(QStringLiteral("Tallyhour Patch 1")));
    EXPECT_FALSE(entryExists(QStringLiteral("Tallyhour Patch 2")));
}

INSTANTIATE_TEST_SUITE_P(Uninstalls, TwoPatchesTest,
                         testing::Values(TwoPatchesUninstall::ProgramWithBoth,
                                         TwoPatchesUninstall::NewerAloneThenProgram,
                                         TwoPatchesUninstall::OlderAloneThenNewer),
                         [](const testing::TestParamInfo<TwoPatchesUninstall>& info) {
                             switch (info.param) {
                             case TwoPatchesUninstall::ProgramWithBoth:
                                 return "ProgramWithBoth";
                             case TwoPatchesUninstall::NewerAloneThenProgram:
                                 return "NewerAloneThenProgram";
                             case TwoPatchesUninstall::OlderAloneThenNewer:
                                 return "OlderAloneThenNewer";
                             }
                             return "";
                         });

// The record of installed patches stays while any patch that recorded in it is installed, and
// goes with the last of them.
TEST_F(PatchEndToEndTest, TheRecordOfPatchesGoesWithTheLastPatch) {
    installProgram();
    build(kPatch);
    ASSERT_EQ(setup({}), 0) << errors_.toStdString();
    // It touches none of the first one's files.
    sandbox_.write(QStringLiteral("source/patch/notes.txt"), "notes");
    build("<PROGRAMINFO>\r\nNAME:Tallyhour Patch\r\nVERSION:2\r\nTYPE:PATCH\r\n"
          "PATCHTHIS:Tallyhour 1.3\r\n</PROGRAMINFO>\r\n"
          "<INSTALL>\r\npatch\\notes.txt <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n"
          "<MISCELLANEOUS>\r\nSETINSTALLEDPATCH:TH-P2\r\n</MISCELLANEOUS>\r\n");
    ASSERT_EQ(setup({}), 0) << errors_.toStdString();
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour/ostrelpatch.dat")),
              "TH-P1\nTH-P2\n");

    // The first patch made the file, but the second one still stands on it.
    ASSERT_EQ(uninstall({information("Ostrelun1.dat"), QStringLiteral("/AUTO")}), 0)
        << errors_.toStdString();
    EXPECT_TRUE(
        sandbox_.read(QStringLiteral("work/Apps/Tallyhour/ostrelpatch.dat")).contains("TH-P2"));
    expectProgramUninstalls();
}

TEST_F(PatchEndToEndTest, ReinstallNeedsClear) {
    installProgram();
    const QString second = path(QStringLiteral("work/Apps/Tallyhour again"));
    EXPECT_EQ(setup({QStringLiteral("/D=") + second}), 12);
    EXPECT_EQ(errors_,
              QStringLiteral("This appears to already have been installed on your computer."));
    EXPECT_FALSE(QFileInfo::exists(second));

    EXPECT_EQ(setup({QStringLiteral("/CLEAR"), QStringLiteral("/D=\"") + second + u'"'}), 0)
        << errors_.toStdString();
    EXPECT_EQ(sandbox_.read(QStringLiteral("work/Apps/Tallyhour again/tallyhour")), "program 1.3");
    const std::optional<RegistryValue> command =
        RegistryStore(sandbox_.registryHives())
            .value(entryRoot(), kUninstallKey + QStringLiteral("Tallyhour 1.3"),
                   QStringLiteral("UninstallString"));
    ASSERT_TRUE(command);
    EXPECT_TRUE(command->text.contains(second)) << command->text.toStdString();
}

} // namespace
