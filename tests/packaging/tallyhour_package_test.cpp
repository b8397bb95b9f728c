// Tallyhour's own setup package, made by the packaging script from the built programs and the
// shipped description, installed and removed in a sandbox as a user would.
#include "platform/identity.h"
#include "platform/registry_store.h"
#include "tests/setup/setup_sandbox.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace {

// Uninstall entries live below this key under the name Tallyhour followed by the version.
const QString kUninstallKey =
    QStringLiteral("SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\");

class TallyhourPackageTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.isValid());
        // The install writes a shortcut to Desktop, so the folder must exist first. Made here, it
        // is also part of each tree taken before the install.
        ASSERT_TRUE(QDir(path(QStringLiteral("home"))).mkpath(QStringLiteral("Desktop")));
    }

    QString path(const QString& name) const { return sandbox_.path(name); }
    RegistryStore store() const { return RegistryStore(sandbox_.registryHives()); }
    // Registration goes to the machine-wide root when run as administrator, else to the user's
    // own.
    RegistryRoot entryRoot() const {
        return isAdministrator() ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
    }
    // Where the package installs by default: /opt for root, the user's data folder otherwise.
    QString programFolder() const {
        return isAdministrator() ? path(QStringLiteral("root/opt/Tallyhour"))
                                 : path(QStringLiteral("home/.local/share/Tallyhour"));
    }

    // Makes the package from the shipped description, with its VERSION line replaced and the
    // extra lines put into <PROGRAMINFO>; returns the package folder.
    QString makePackage(const QString& version, const QByteArray& programInfo = {}) {
        QFile shipped(QStringLiteral(TALLYHOUR_SETUP_DESCRIPTION));
        EXPECT_TRUE(shipped.open(QIODevice::ReadOnly));
        QByteArray description = shipped.readAll();
        // Only the text from VERSION: up to that line's newline is replaced, so the rest of the
        // description stays as shipped.
        const qsizetype start = description.indexOf("VERSION:");
        const qsizetype end = description.indexOf('\n', start);
        description.replace(start, end - start, "VERSION:" + version.toUtf8());
        // Extra lines, such as an UPGRADETHIS entry, go just before the closing tag, inside the
        // block.
        description.replace("</PROGRAMINFO>", programInfo + "</PROGRAMINFO>");
        sandbox_.write(QStringLiteral("work/description-") + version, description);

        const QString output = path(QStringLiteral("source/tallyhour-setup-") + version);
        QProcess make;
        make.setProcessChannelMode(QProcess::MergedChannels);
        // The script gets every built program and folder by path. Besides the output folder, it
        // leaves a .tar.gz archive and a .run file next to it, as the first test checks.
        make.start(QStringLiteral("bash"),
                   {QStringLiteral(MAKE_PACKAGE_SCRIPT), QStringLiteral("--builder"),
                    QStringLiteral(SETUP_BUILDER_PROGRAM), QStringLiteral("--stub"),
                    QStringLiteral(SETUP_PROGRAM), QStringLiteral("--uninstaller"),
                    QStringLiteral(UNINSTALLER_PROGRAM), QStringLiteral("--update-module"),
                    QStringLiteral(UPDATE_MODULE_PROGRAM), QStringLiteral("--description"),
                    path(QStringLiteral("work/description-") + version),
                    QStringLiteral("--program-folder"), QStringLiteral(TALLYHOUR_PROGRAM_DIR),
                    QStringLiteral("--packaging"), QStringLiteral(PACKAGING_FOLDER),
                    QStringLiteral("--output"), output});
        EXPECT_TRUE(make.waitForFinished(100000));
        EXPECT_EQ(make.exitCode(), 0) << make.readAll().toStdString();
        return output;
    }

    int runSilently(const QString& program) {
        const SetupSandbox::Run run =
            sandbox_.run(program, {QStringLiteral("/SILENT"), QStringLiteral("/NOAUTORUN")},
                         path(QStringLiteral("work")), environment_);
        EXPECT_TRUE(run.finished);
        // Adds what silentErrorLine reads from the sandbox's tmp folder to the run's errors, so a
        // failure message shows both.
        errors_ = run.errors + silentErrorLine(path(QStringLiteral("tmp")));
        return run.exitCode;
    }

    std::optional<QString> uninstallString(const QString& version) const {
        const std::optional<RegistryValue> value =
            store().value(entryRoot(), kUninstallKey + QStringLiteral("Tallyhour ") + version,
                          QStringLiteral("UninstallString"));
        // An absent value means the version is not registered. The tests use this to check both
        // install and removal.
        return value ? std::optional(value->text) : std::nullopt;
    }

    int uninstall(const QString& version) {
        const std::optional<QString> command = uninstallString(version);
        EXPECT_TRUE(command);
        if (!command)
            return -1;
        // The stored command is split like a shell line: its first word is the uninstaller and the
        // rest are its arguments, to which /AUTO and /NS are added.
        QStringList arguments = QProcess::splitCommand(*command);
        const QString program = arguments.takeFirst();
        const SetupSandbox::Run run =
            sandbox_.run(program, arguments << QStringLiteral("/AUTO") << QStringLiteral("/NS"),
                         path(QStringLiteral("work")), environment_);
        errors_ = run.errors;
        return run.exitCode;
    }

    QString relative(const QString& file) const {
        // Paths relative to the sandbox root let trees taken at different times, and the log path,
        // be compared as plain strings.
        return QDir(path(QString())).relativeFilePath(file);
    }
    // Every file and folder below the sandbox's home and system root, the registry store's
    // included.
    QStringList tree() const {
        QStringList found;
        for (const QString& top : {QStringLiteral("home"), QStringLiteral("root")}) {
            QDirIterator entries(path(top), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                                 QDirIterator::Subdirectories);
            while (entries.hasNext()) {
                found << relative(entries.next());
            }
        }
        // Sorted so the comparison does not depend on the order the directory walk returns.
        found.sort();
        return found;
    }

    // Uninstalls the version: the sandbox is as it was before the install, except the user's log
    // and the folders that hold it, which stay with the log's content.
    void expectUninstallKeepsOnly(const QString& version, const QStringList& before,
                                  const QString& log) {
        EXPECT_EQ(uninstall(version), 0) << errors_.toStdString();
        EXPECT_FALSE(uninstallString(version));
        QStringList expected = before;
        // Adds the log and each folder above it. home/.local/share/Tallyhour/default.tly adds
        // itself, then home/.local/share/Tallyhour, home/.local/share and home/.local. Then home
        // has no slash and ends the loop, which fits because tree never lists the top folders
        // themselves. Paths already in the tree from before the install are not added twice.
        for (QString kept = log; kept.contains(QLatin1Char('/')); kept = QFileInfo(kept).path())
            if (!expected.contains(kept))
                expected << kept;
        expected.sort();
        // The tree must match exactly, so anything the install made and the uninstall left behind
        // shows as an extra path.
        EXPECT_EQ(tree(), expected);
        EXPECT_EQ(sandbox_.read(log), "the user's working hours");
    }

    SetupSandbox sandbox_;
    // Declared after sandbox_, so the sandbox is built before its install environment is read.
    // Swapping the two members would read it before construction.
    QProcessEnvironment environment_ = sandbox_.installEnvironment();
    QString errors_;
};

TEST_F(TallyhourPackageTest, InstallsFromTheArchiveAndUninstallsAllButTheUsersLog) {
    const QString package = makePackage(QStringLiteral("1.0.0.0"));
    // One package call yields the folder, an archive and a .run file.
    for (const char* made : {"", ".tar.gz", ".run"})
        ASSERT_TRUE(QFileInfo::exists(package + QLatin1String(made))) << made;
    // Taken before any install, so the uninstall is checked against the untouched sandbox.
    const QStringList before = tree();

    // The package installs to its default folder, which depends on whether the test runs as
    // administrator.
    ASSERT_EQ(runSilently(package + QStringLiteral(".run")), 0) << errors_.toStdString();
    const QString folder = programFolder();
    for (const char* file :
         {"tallyhour", "language/English.lng", "language/German.mes", "servers.txt", "License.txt",
          "tallyhour.svg", "OstrelInternetUpdater.exe", "Uninstall-Tallyhour.exe"})
        EXPECT_TRUE(QFileInfo(folder + QLatin1Char('/') + QLatin1String(file)).isFile()) << file;
    EXPECT_TRUE(QFileInfo(folder + QStringLiteral("/tallyhour")).isExecutable());
    ASSERT_TRUE(uninstallString(QStringLiteral("1.0.0.0")));

    const QStringList entries{
        path(QStringLiteral("home/Desktop/Tallyhour.desktop")),
        path(QStringLiteral("home/.local/share/applications/Tallyhour.desktop")),
        path(QStringLiteral("home/.local/share/applications/Uninstall Tallyhour.desktop")),
        path(QStringLiteral("home/.config/autostart/tallyhour.desktop"))};
    for (const QString& entry : entries) {
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.toStdString();
        // Each entry must name the installed folder, so it points at the programs this install put
        // there.
        EXPECT_TRUE(file.readAll().contains(folder.toUtf8() + '/')) << entry.toStdString();
    }
    const QString validate =
        QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    // The desktop entry check runs only where desktop-file-validate is on the path.
    if (!validate.isEmpty()) {
        QProcess check;
        check.setProcessChannelMode(QProcess::MergedChannels);
        check.start(validate, entries);
        ASSERT_TRUE(check.waitForFinished(30000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAll().toStdString();
    }

    // The user's log, written where the program keeps it when it can write its own folder.
    const QString log = relative(folder + QStringLiteral("/default.tly"));
    sandbox_.write(log, "the user's working hours");

    expectUninstallKeepsOnly(QStringLiteral("1.0.0.0"), before, log);
}

TEST_F(TallyhourPackageTest, ASecondInstallOfTheSameVersionIsRefused) {
    const QString package = makePackage(QStringLiteral("1.0.0.0"));
    ASSERT_EQ(runSilently(package + QStringLiteral("/setup")), 0) << errors_.toStdString();
    // Running the same version's setup again must fail with exit code 12 instead of reinstalling.
    EXPECT_EQ(runSilently(package + QStringLiteral("/setup")), 12);
}

TEST_F(TallyhourPackageTest, ANewerPackageUpgradesInPlaceAndItsUninstallTakesBothAway) {
    const QString first = makePackage(QStringLiteral("1.0.0.0"));
    const QString second =
        makePackage(QStringLiteral("1.0.0.1"), "UPGRADETHIS:Tallyhour 1.0.0.0\n");
    const QStringList before = tree();
    ASSERT_EQ(runSilently(first + QStringLiteral("/setup")), 0) << errors_.toStdString();
    const QString log = relative(programFolder() + QStringLiteral("/default.tly"));
    sandbox_.write(log, "the user's working hours");

    ASSERT_EQ(runSilently(second + QStringLiteral(".run")), 0) << errors_.toStdString();
    EXPECT_FALSE(uninstallString(QStringLiteral("1.0.0.0")));
    ASSERT_TRUE(uninstallString(QStringLiteral("1.0.0.1")));
    // The newer uninstaller sits in the same program folder as the first install, so the upgrade
    // went in place.
    EXPECT_TRUE(uninstallString(QStringLiteral("1.0.0.1"))->startsWith(programFolder() + u'/'));
    // The log written under the first version survives the upgrade unchanged.
    EXPECT_EQ(sandbox_.read(log), "the user's working hours");
    EXPECT_TRUE(QFileInfo(programFolder() + QStringLiteral("/tallyhour")).isExecutable());
    // What the first version made and the second took over goes with the second.
    expectUninstallKeepsOnly(QStringLiteral("1.0.0.1"), before, log);
}

} // namespace
