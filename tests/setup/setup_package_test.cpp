// End to end on the built programs: setup-builder makes a package from the setup program, and
// the package run silently reports a faulty or unreadable description through its exit code
// and the silent error file.
#include "setup/engine/silent_error_file.h"
#include "setup/engine/string_table.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QByteArray kValid =
    "<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:1.3.9.49\r\n</PROGRAMINFO>\r\n"
    "<INSTALL>\r\ntallyhour <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n";

class SetupPackageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        for (const char* folder : {"tmp", "home", "root", "source", "work"})
            ASSERT_TRUE(QDir(dir_.path()).mkpath(QLatin1String(folder)));
    }

    QString path(const QString& name) const { return dir_.filePath(name); }
    QString package() const { return path(QStringLiteral("source/Setup")); }

    void write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }
    QByteArray read(const QString& file) const {
        QFile in(file);
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    }

    QProcessEnvironment sandbox() const {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(QLatin1String(name));
        environment.insert(QStringLiteral("TMPDIR"), path(QStringLiteral("tmp")));
        environment.insert(QStringLiteral("HOME"), path(QStringLiteral("home")));
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), path(QStringLiteral("home/.config")));
        environment.insert(QStringLiteral("TALLYHOUR_ROOT"), path(QStringLiteral("root")));
        return environment;
    }
    int start(const QString& program, const QStringList& arguments, const QString& folder) {
        QProcess process;
        process.setProcessEnvironment(sandbox());
        process.setWorkingDirectory(folder);
        process.start(program, arguments);
        EXPECT_TRUE(process.waitForFinished(60000));
        errors_ = QString::fromLocal8Bit(process.readAllStandardError());
        return process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    }

    void buildPackage(const QByteArray& plainDescription) {
        write(QStringLiteral("work/plain.dat"), plainDescription);
        ASSERT_EQ(start(QStringLiteral(SETUP_BUILDER_PROGRAM),
                        {QStringLiteral("--description"), path(QStringLiteral("work/plain.dat")),
                         QStringLiteral("--stub"), QStringLiteral(SETUP_PROGRAM),
                         QStringLiteral("--output"), package()},
                        path(QStringLiteral("work"))),
                  0)
            << errors_.toStdString();
    }
    int runSilently(const QStringList& switches = {}) {
        return start(package(), QStringList{QStringLiteral("/SILENT")} + switches,
                     path(QStringLiteral("source")));
    }
    QString errorLine() const {
        return QString::fromUtf8(read(silentErrorFilePath(path(QStringLiteral("tmp"))))).trimmed();
    }
    void installBuilderKey() {
        QDir(path(QStringLiteral("root"))).mkpath(QStringLiteral("var/lib/tallyhour/registry"));
        write(QStringLiteral("root/var/lib/tallyhour/registry/machine.reg"),
              "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Ostrel Setup]\n");
    }

    QTemporaryDir dir_;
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
    EXPECT_EQ(errorLine(), StringTable::builtIn().text(100, 34));
}

// A description file beside the package is read instead of the embedded one only where the
// builder is installed, or with /PS.
TEST_F(SetupPackageTest, FileBesideThePackageNeedsTheBuilderOrPatchStub) {
    buildPackage(kValid);
    write(QStringLiteral("source/Ostrelset.dat"), "<PROGRAMINFO>\r\nNAME:x\r\n</PROGRAMINFO>\r\n");
    EXPECT_NE(runSilently(), 2);
    EXPECT_EQ(runSilently({QStringLiteral("/ps")}), 2);
    installBuilderKey();
    EXPECT_EQ(runSilently(), 2);
}

TEST_F(SetupPackageTest, DiagnosticCopyWhereTheBuilderIsInstalled) {
    buildPackage(kValid);
    const QString copy = path(QStringLiteral("source/Ostrelset-noenc.dat"));
    runSilently({QStringLiteral("/DATDIAG")});
    EXPECT_FALSE(QFile::exists(copy));
    installBuilderKey();
    runSilently({QStringLiteral("/DATDIAG")});
    EXPECT_EQ(read(copy), QByteArray("\n") + QByteArray(kValid).replace("\r\n", "\n"));
}

} // namespace
