// The setup program's helper files in the install run: its own copy ("ostrelexec.dat") and the
// internet update module ("OstrelIU.exe" in the temp folder, installed as
// "OstrelInternetUpdater.exe"). End to end on the built programs in a sandbox.
#include "tests/setup/setup_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace {

const QString kProgramFolder = QStringLiteral("work/Apps/Tallyhour");
// Just above and at the size from which a file of an installer's name counts as one.
const QByteArray kLargeInstaller(100 * 1024 + 1, 'i');
const QByteArray kSmallInstaller(100 * 1024, 's');

class HelperFilesTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.isValid());
        sandbox_.write(QStringLiteral("source/tallyhour"), "program");
        sandbox_.write(QStringLiteral("work/module"), "the update module");
    }

    QString path(const QString& name) const { return sandbox_.path(name); }
    QString inProgram(const QString& name) const { return kProgramFolder + u'/' + name; }

    // The package source/Setup, with the update module work/module in its payload when asked,
    // and the description beside it as well, which a run as the patch stub ("/PS") reads.
    void buildPackage(const QByteArray& misc, bool withModule) {
        const QByteArray description =
            "<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:1.3\r\n</PROGRAMINFO>\r\n<INSTALL>\r\n"
            "tallyhour <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n<MISCELLANEOUS>\r\nKEEPLOGFILE:1\r\n" +
            misc + "</MISCELLANEOUS>\r\n";
        sandbox_.write(QStringLiteral("work/plain.dat"), description);
        QStringList arguments{
            QStringLiteral("--description"), path(QStringLiteral("work/plain.dat")),
            QStringLiteral("--stub"),        QStringLiteral(SETUP_PROGRAM),
            QStringLiteral("--output"),      path(QStringLiteral("source/Setup"))};
        if (withModule)
            arguments << QStringLiteral("--update-module") << path(QStringLiteral("work/module"));
        const SetupSandbox::Run built = sandbox_.run(QStringLiteral(SETUP_BUILDER_PROGRAM),
                                                     arguments, path(QStringLiteral("work")));
        ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();
        const SetupSandbox::Run file =
            sandbox_.run(QStringLiteral(SETUP_BUILDER_PROGRAM),
                         {QStringLiteral("--description"), path(QStringLiteral("work/plain.dat")),
                          QStringLiteral("--output"), path(QStringLiteral("source/Ostrelset.dat"))},
                         path(QStringLiteral("work")));
        ASSERT_EQ(file.exitCode, 0) << file.errors.toStdString();
    }
    int install(const QStringList& switches = {}) {
        const SetupSandbox::Run run = sandbox_.run(
            path(QStringLiteral("source/Setup")),
            QStringList{QStringLiteral("/SILENT"), QStringLiteral("/D=") + path(kProgramFolder)} +
                switches,
            path(QStringLiteral("source")), sandbox_.installEnvironment());
        errors_ = run.errors + silentErrorLine(path(QStringLiteral("tmp")));
        return run.exitCode;
    }
    QString log() const {
        return QString::fromUtf8(sandbox_.read(QStringLiteral("source/Install Log-Tallyhour.txt")));
    }

    SetupSandbox sandbox_;
    QString errors_;
};

struct OwnCopyCase {
    const char* name;
    QList<std::pair<const char*, QByteArray>> files; // in the source folder
    QByteArray expected;                             // "ostrelexec.dat"; none when empty
};

class OwnCopy : public HelperFilesTest, public testing::WithParamInterface<OwnCopyCase> {};

TEST_P(OwnCopy, KeepsTheInstallerLargerThan100KB) {
    for (const auto& [name, bytes] : GetParam().files)
        sandbox_.write(QStringLiteral("source/") + QLatin1String(name), bytes);
    buildPackage({}, false);
    ASSERT_EQ(install(), 0) << errors_.toStdString();
    EXPECT_EQ(sandbox_.read(inProgram(QStringLiteral("ostrelexec.dat"))),
              GetParam().expected.isEmpty() ? QByteArray("<missing>") : GetParam().expected);
    // Listed for the uninstaller like every file the run copied.
    EXPECT_EQ(sandbox_.read(inProgram(QStringLiteral("Ostrelun.dat"))).contains("ostrelexec.dat"),
              !GetParam().expected.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Sources, OwnCopy,
    testing::Values(OwnCopyCase{"SetupExe", {{"Setup.exe", kLargeInstaller}}, kLargeInstaller},
                    OwnCopyCase{"OurSetupProgram", {{"setup", kLargeInstaller}}, kLargeInstaller},
                    OwnCopyCase{
                        "SmallOnesSkipped",
                        {{"ZSet1.exe", kSmallInstaller}, {"SetupProgram.exe", kLargeInstaller}},
                        kLargeInstaller},
                    OwnCopyCase{"AtMost100KB", {{"ZSet2.exe", kSmallInstaller}}, {}},
                    // Linux names keep their case: this is no file of the list.
                    OwnCopyCase{"OtherLetterCase", {{"SETUP.EXE", kLargeInstaller}}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

struct ModuleCase {
    const char* name;
    QByteArray misc;
    bool inPayload;
    bool besideSetup; // "OstrelInternetUpdater.exe" in the source folder
    QStringList switches;
    QByteArray installed; // none when empty
};

class UpdateModule : public HelperFilesTest, public testing::WithParamInterface<ModuleCase> {};

TEST_P(UpdateModule, IsInstalledWithInstallIuFromThePayloadOrTheSourceFolder) {
    const ModuleCase& c = GetParam();
    if (c.besideSetup)
        sandbox_.write(QStringLiteral("source/OstrelInternetUpdater.exe"), "the source's module");
    // A copy left by another run is never installed.
    sandbox_.write(QStringLiteral("tmp/OstrelIU.exe"), "stale");
    buildPackage(c.misc, c.inPayload);
    ASSERT_EQ(install(c.switches), 0) << errors_.toStdString();

    const QString module = inProgram(QStringLiteral("OstrelInternetUpdater.exe"));
    EXPECT_EQ(sandbox_.read(module), c.installed.isEmpty() ? QByteArray("<missing>") : c.installed);
    EXPECT_EQ(log().contains(QLatin1String(
                  " - Internet Update Module was detected and has been added to be installed")),
              !c.installed.isEmpty());
    if (!c.installed.isEmpty()) {
        // Tallyhour's users run it from the program folder.
        EXPECT_TRUE(QFileInfo(path(module)).permission(QFile::ExeOther));
        // The run's own copy is gone with the run.
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("tmp/OstrelIU.exe"))));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Sources, UpdateModule,
    testing::Values(
        ModuleCase{"FromThePayload", "INSTALLIU:1\r\n", true, true, {}, "the update module"},
        ModuleCase{
            "FromTheSourceFolder", "INSTALLIU:1\r\n", false, true, {}, "the source's module"},
        ModuleCase{"NowhereToFind", "INSTALLIU:1\r\n", false, false, {}, {}},
        ModuleCase{"InstallIuOff", {}, true, true, {}, {}},
        ModuleCase{"PatchStub", "INSTALLIU:1\r\n", true, true, {"/PS"}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
