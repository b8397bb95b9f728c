// End to end on the built programs: setup-builder makes a package from the setup program, and
// the package run silently reports a faulty or unreadable description through its exit code
// and the silent error file.
#include "tests/setup/setup_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

const QByteArray kValid =
    "<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:1.3.9.49\r\n</PROGRAMINFO>\r\n"
    "<INSTALL>\r\ntallyhour <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n";

class SetupPackageTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sandbox_.isValid()); }

    QString path(const QString& name) const { return sandbox_.path(name); }
    QString package() const { return path(QStringLiteral("source/Setup")); }

    int start(const QString& program, const QStringList& arguments, const QString& folder) {
        const SetupSandbox::Run run = sandbox_.run(program, arguments, folder);
        errors_ = run.errors;
        return run.exitCode;
    }

    void buildPackage(const QByteArray& plainDescription) {
        const SetupSandbox::Run built = sandbox_.buildPackage(plainDescription);
        ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();
    }
    int runSilently(const QStringList& switches = {}) {
        return start(package(), QStringList{QStringLiteral("/SILENT")} + switches,
                     path(QStringLiteral("source")));
    }
    QString errorLine() const { return silentErrorLine(path(QStringLiteral("tmp"))); }
    void installBuilderKey() {
        QDir(path(QStringLiteral("root"))).mkpath(QStringLiteral("var/lib/tallyhour/registry"));
        sandbox_.write(QStringLiteral("root/var/lib/tallyhour/registry/machine.reg"),
                       "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel Setup]\n");
    }

    SetupSandbox sandbox_;
    QString errors_;
};

struct PackageCase {
    const char* name;
    QByteArray description;
    int exitCode;
    QString errorLine;
};

class SilentPackage : public SetupPackageTest, public testing::WithParamInterface<PackageCase> {};

TEST_P(SilentPackage, EndsWithTheExitCodeAndErrorLine) {
    buildPackage(GetParam().description);
    EXPECT_EQ(runSilently(), GetParam().exitCode) << errors_.toStdString();
    EXPECT_EQ(errorLine(), GetParam().errorLine);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, SilentPackage,
    testing::Values(
        PackageCase{"MissingName",
                    "<PROGRAMINFO>\r\nVERSION:1\r\n</PROGRAMINFO>\r\n<INSTALL>\r\n"
                    "a <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n",
                    2,
                    QStringLiteral("Ostrelset.dat error: You are missing the required NAME "
                                   "statement in the <PROGRAMINFO> section.")},
        PackageCase{"MissingInstall", "<PROGRAMINFO>\r\nNAME:x\r\n</PROGRAMINFO>\r\n", 2,
                    QStringLiteral("Setup Error: The Setup definition file is missing the "
                                   "<PROGRAMINFO> and/or <INSTALL> sections.  Setup aborted.")},
        PackageCase{"MemoryWithoutUnit",
                    kValid + "<PREREQUISITES>\r\nRAM:512\r\n</PREREQUISITES>\r\n", 2,
                    QStringLiteral("RAM: setting must specify B,K,M, or G (for bytes, kilobytes, "
                                   "megabytes, gigabytes) after number")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(SetupPackageTest, ValidDescriptionIsRead) {
    buildPackage(kValid);
    const int code = runSilently();
    EXPECT_NE(code, 1) << errors_.toStdString();
    EXPECT_NE(code, 2) << errorLine().toStdString();
}

TEST_F(SetupPackageTest, TruncatedPackageCannotReadItsDescription) {
    buildPackage(kValid);
    QFile file(package());
    ASSERT_TRUE(file.resize(file.size() - 10));
    EXPECT_EQ(runSilently(), 1);
    EXPECT_EQ(errorLine(), kFilesMissingText);
}

// A description file beside the package is read instead of the embedded one only where the
// builder is installed, or with /PS.
TEST_F(SetupPackageTest, FileBesideThePackageNeedsTheBuilderOrPatchStub) {
    buildPackage(kValid);
    sandbox_.write(QStringLiteral("source/Ostrelset.dat"),
                   "<PROGRAMINFO>\r\nNAME:x\r\n</PROGRAMINFO>\r\n");
    EXPECT_NE(runSilently(), 2);
    EXPECT_EQ(runSilently({QStringLiteral("/ps")}), 2);
    installBuilderKey();
    EXPECT_EQ(runSilently(), 2);
}

// The builder key matters only for a description file beside the package: a machine hive that
// cannot be read neither stops a run of the embedded description nor lets the file win.
TEST_F(SetupPackageTest, UnreadableMachineHiveCountsAsNoBuilderKey) {
    buildPackage(kValid);
    QDir(path(QStringLiteral("root"))).mkpath(QStringLiteral("var/lib/tallyhour/registry"));
    sandbox_.write(QStringLiteral("root/var/lib/tallyhour/registry/machine.reg"),
                   "this is no registry file");
    // Both runs read the embedded description and install its file.
    sandbox_.write(QStringLiteral("source/tallyhour"), "program");
    EXPECT_EQ(runSilently({QStringLiteral("/D=") + path(QStringLiteral("work/first"))}), 0)
        << errors_.toStdString();
    sandbox_.write(QStringLiteral("source/Ostrelset.dat"),
                   "<PROGRAMINFO>\r\nNAME:x\r\n</PROGRAMINFO>\r\n");
    EXPECT_EQ(runSilently({QStringLiteral("/D=") + path(QStringLiteral("work/second"))}), 0)
        << errorLine().toStdString();
}

// "/DATDIAG" leaves the deciphered description beside the package only where the builder is
// installed.
TEST_F(SetupPackageTest, DiagnosticCopyWhereTheBuilderIsInstalled) {
    buildPackage(kValid);
    const QString copy = path(QStringLiteral("source/Ostrelset-noenc.dat"));
    runSilently({QStringLiteral("/DATDIAG")});
    EXPECT_FALSE(QFile::exists(copy));
    installBuilderKey();
    runSilently({QStringLiteral("/DATDIAG")});
    EXPECT_EQ(sandbox_.read(QStringLiteral("source/Ostrelset-noenc.dat")),
              QByteArray("\n") + QByteArray(kValid).replace("\r\n", "\n"));
}

// A silent run installs into /opt in the system root for root, else into the user's data folder.
TEST_F(SetupPackageTest, ValidRunInstallsIntoTheProgramFilesFolder) {
    buildPackage(kValid);
    sandbox_.write(QStringLiteral("source/tallyhour"), "program");
    EXPECT_EQ(runSilently(), 0) << errors_.toStdString();
    EXPECT_EQ(errorLine(), QStringLiteral("<missing>"));
    // The run inherits the test's XDG_DATA_HOME.
    const QString base =
        getuid() == 0 ? path(QStringLiteral("root/opt")) : qEnvironmentVariable("XDG_DATA_HOME");
    QFile installed(base + QStringLiteral("/Tallyhour 1.3.9.49/tallyhour"));
    ASSERT_TRUE(installed.open(QIODevice::ReadOnly)) << installed.fileName().toStdString();
    EXPECT_EQ(installed.readAll(), "program");
}

} // namespace
