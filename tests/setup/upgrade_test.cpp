// End to end on the built programs: version 1 installed with its uninstaller, the user's data
// written, then version 2 (APPWITHUPGRADE) installed silently into the same folder. Its old
// uninstaller removes version 1; the data named in <UPGRADEFILES> survives that and every way the
// upgrade can end halfway.
#include "platform/identity.h"
#include "platform/registry_store.h"
#include "setup/engine/upgrade_carry.h"
#include "tests/setup/setup_sandbox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

const QString kEntries =
    QStringLiteral("SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL\\Tallyhour ");

QByteArray version1() {
    return "<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:1.0\r\n</PROGRAMINFO>\r\n"
           "<INSTALL>\r\ntallyhour <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n"
           // Its uninstaller takes the data along, as a program's own files.
           "<UNINSTALLFILES>\r\n<PROGRAMFOLDER>\\log.db\r\n<PROGRAMFOLDER>\\conf\\settings.ini\r\n"
           "</UNINSTALLFILES>\r\n";
}

QByteArray version2(const QByteArray& more = {}) {
    return "<PROGRAMINFO>\r\nNAME:Tallyhour\r\nVERSION:2.0\r\nTYPE:APPWITHUPGRADE\r\n"
           "UPGRADETHIS:Tallyhour 1.0\r\n" +
           more +
           "</PROGRAMINFO>\r\n"
           "<INSTALL>\r\ntallyhour <TO> <PROGRAMFOLDER>\r\n</INSTALL>\r\n"
           "<UPGRADEFILES>\r\n<PROGRAMFOLDER>\\log.db\r\nconf\\settings.ini\r\n</UPGRADEFILES>\r\n";
}

class UpgradeTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(sandbox_.isValid());
        sandbox_.write(QStringLiteral("source/tallyhour"), "version 1");
        buildPackage(version1());
        ASSERT_EQ(install(programFolder()), 0) << errors_.toStdString();
        sandbox_.write(QStringLiteral("work/Apps/Tallyhour/log.db"), "the user's records");
        ASSERT_TRUE(QDir(programFolder()).mkpath(QStringLiteral("conf")));
        sandbox_.write(QStringLiteral("work/Apps/Tallyhour/conf/settings.ini"), "the user's");
        sandbox_.write(QStringLiteral("source/tallyhour"), "version 2");
    }

    QString path(const QString& name) const { return sandbox_.path(name); }
    QString programFolder() const { return path(QStringLiteral("work/Apps/Tallyhour")); }
    void buildPackage(const QByteArray& description) {
        const SetupSandbox::Run built = sandbox_.buildPackage(description, true);
        ASSERT_EQ(built.exitCode, 0) << built.errors.toStdString();
    }
    int install(const QString& folder) {
        const SetupSandbox::Run run =
            sandbox_.run(path(QStringLiteral("source/Setup")),
                         {QStringLiteral("/SILENT"), QStringLiteral("/D=") + folder},
                         path(QStringLiteral("source")), sandbox_.installEnvironment());
        errors_ = run.errors + silentErrorLine(path(QStringLiteral("tmp")));
        return run.exitCode;
    }
    bool entryExists(const QString& version) const {
        const RegistryStore registry(sandbox_.registryHives());
        const RegistryRoot root =
            isAdministrator() ? RegistryRoot::LocalMachine : RegistryRoot::CurrentUser;
        return registry.value(root, kEntries + version, QStringLiteral("UninstallString"))
            .has_value();
    }
    static QByteArray data(const QString& folder, const QString& name) {
        QFile file(QDir(folder).filePath(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QString carry() const { return upgradeCarryFolder(sandbox_.stateFolder()); }
    // What an upgrade killed after its old uninstaller ran leaves: the data only in
    // "OstrelUpgradeTemp" with its index, version 1 gone (made here with the carry code itself
    // and the real uninstaller).
    void killUpgradeAfterTheRemoval() {
        const QList<UpgradeFile> files{{programFolder() + QStringLiteral("/log.db"),
                                        programFolder() + QStringLiteral("/log.db")}};
        ASSERT_EQ(carryFiles(carry(), files).size(), 1);
        const SetupSandbox::Run removed =
            sandbox_.run(programFolder() + QStringLiteral("/Uninstall-Tallyhour.exe"),
                         {programFolder() + QStringLiteral("/Ostrelun.dat"),
                          QStringLiteral("/AUTO"), QStringLiteral("/NS")},
                         path(QStringLiteral("work")), sandbox_.installEnvironment());
        ASSERT_EQ(removed.exitCode, 0) << removed.errors.toStdString();
        ASSERT_EQ(data(programFolder(), QStringLiteral("log.db")), "<missing>");
    }

    SetupSandbox sandbox_;
    QString errors_;
};

TEST_F(UpgradeTest, DataSurvivesTheRemovalOfTheOldVersion) {
    buildPackage(version2());
    ASSERT_EQ(install(programFolder()), 0) << errors_.toStdString();
    EXPECT_EQ(data(programFolder(), QStringLiteral("log.db")), "the user's records");
    EXPECT_EQ(data(programFolder(), QStringLiteral("conf/settings.ini")), "the user's");
    EXPECT_EQ(data(programFolder(), QStringLiteral("tallyhour")), "version 2");
    EXPECT_FALSE(entryExists(QStringLiteral("1.0")));
    EXPECT_TRUE(entryExists(QStringLiteral("2.0")));
    EXPECT_FALSE(QFileInfo::exists(carry()));
    // Only version 2's uninstall information is left, and it knows the old one went from here.
    EXPECT_EQ(QDir(programFolder()).entryList({QStringLiteral("Ostrelun*")}, QDir::Files),
              QStringList{QStringLiteral("Ostrelun.dat")});
    EXPECT_TRUE(data(programFolder(), QStringLiteral("Ostrelun.dat"))
                    .contains("OLDREMOVEDSAMEFOLDER:1\r\n"));
}

TEST_F(UpgradeTest, KeepingTheOldVersionCopiesTheDataIntoTheNewFolder) {
    buildPackage(version2("UPGRADELEAVEOLD:1\r\n"));
    const QString newFolder = path(QStringLiteral("work/Apps/Tallyhour 2"));
    ASSERT_EQ(install(newFolder), 0) << errors_.toStdString();
    EXPECT_TRUE(entryExists(QStringLiteral("1.0")));
    EXPECT_TRUE(entryExists(QStringLiteral("2.0")));
    EXPECT_EQ(data(programFolder(), QStringLiteral("tallyhour")), "version 1");
    EXPECT_EQ(data(programFolder(), QStringLiteral("log.db")), "the user's records");
    EXPECT_EQ(data(newFolder, QStringLiteral("log.db")), "the user's records");
    EXPECT_EQ(data(newFolder, QStringLiteral("conf/settings.ini")), "the user's");
}

// The old uninstaller is gone: 9, with version 1 and its data as they were.
TEST_F(UpgradeTest, AnOldVersionThatCannotBeRemovedEndsWithItsDataInPlace) {
    ASSERT_TRUE(QFile::remove(programFolder() + QStringLiteral("/Uninstall-Tallyhour.exe")));
    buildPackage(version2());
    EXPECT_EQ(install(programFolder()), 9);
    EXPECT_EQ(silentErrorLine(path(QStringLiteral("tmp"))),
              QStringLiteral("Error: The OLD version of the program WAS FOUND, but could NOT be "
                             "removed.  The upgrade has failed.  You may wish to try removing the "
                             "old version manually and then re-run this setup program."));
    EXPECT_EQ(data(programFolder(), QStringLiteral("log.db")), "the user's records");
    EXPECT_EQ(data(programFolder(), QStringLiteral("tallyhour")), "version 1");
    EXPECT_TRUE(entryExists(QStringLiteral("1.0")));
    EXPECT_FALSE(QFileInfo::exists(carry()));
}

// After an upgrade was killed once the old version went, the next run finds no version to
// upgrade, puts the data back first and installs - also over what the killed run's copy left in
// the folder, which would otherwise end every later run with 35.
TEST_F(UpgradeTest, ANextRunPutsBackTheDataAKilledUpgradeLeft) {
    const struct {
        const char* name;
        QStringList leftovers; // written partly by the killed run's copy
    } cases[] = {
        {"killed before the copy", {}},
        {"killed during the copy",
         {QStringLiteral("tallyhour"), QStringLiteral("Uninstall-Tallyhour.exe")}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        killUpgradeAfterTheRemoval();
        for (const QString& file : c.leftovers)
            sandbox_.write(QStringLiteral("work/Apps/Tallyhour/") + file, "vers");
        buildPackage(version2());
        ASSERT_EQ(install(programFolder()), 0) << errors_.toStdString();
        EXPECT_EQ(data(programFolder(), QStringLiteral("log.db")), "the user's records");
        EXPECT_EQ(data(programFolder(), QStringLiteral("tallyhour")), "version 2");
        EXPECT_TRUE(entryExists(QStringLiteral("2.0")));
        EXPECT_FALSE(QFileInfo::exists(carry()));
        // The uninstaller is whole again: version 2 uninstalls, and the data stays.
        const SetupSandbox::Run removed = sandbox_.run(
            programFolder() + QStringLiteral("/Uninstall-Tallyhour.exe"),
            {programFolder() + QStringLiteral("/Ostrelun.dat"), QStringLiteral("/AUTO")},
            path(QStringLiteral("work")), sandbox_.installEnvironment());
        ASSERT_EQ(removed.exitCode, 0) << removed.errors.toStdString();
        EXPECT_FALSE(entryExists(QStringLiteral("2.0")));
        EXPECT_EQ(data(programFolder(), QStringLiteral("tallyhour")), "<missing>");
        EXPECT_EQ(data(programFolder(), QStringLiteral("log.db")), "the user's records");
        // Back to version 1 with its data for the next case.
        sandbox_.write(QStringLiteral("source/tallyhour"), "version 1");
        buildPackage(version1());
        ASSERT_EQ(install(programFolder()), 0) << errors_.toStdString();
        sandbox_.write(QStringLiteral("source/tallyhour"), "version 2");
    }
}

// A run as root through sudo may carry the caller's HOME and XDG variables or not: whichever the
// killed run had, the next one finds what it left.
TEST_F(UpgradeTest, RootFindsWhatAKilledUpgradeLeftWhateverItsVariables) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root's state folder does not follow the variables";
    killUpgradeAfterTheRemoval();
    buildPackage(version2());
    QProcessEnvironment caller = sandbox_.installEnvironment();
    caller.insert(QStringLiteral("XDG_STATE_HOME"), path(QStringLiteral("work/state")));
    const SetupSandbox::Run run =
        sandbox_.run(path(QStringLiteral("source/Setup")),
                     {QStringLiteral("/SILENT"), QStringLiteral("/D=") + programFolder()},
                     path(QStringLiteral("source")), caller);
    ASSERT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_EQ(data(programFolder(), QStringLiteral("log.db")), "the user's records");
    EXPECT_FALSE(QFileInfo::exists(carry()));
}

} // namespace
