// The registry store's hives and folders that an install made: recorded by the run, and deleted
// by the uninstaller or a rollback once they hold nothing - never a hive that was there before.
#include "setup/engine/hive_folders.h"

#include "tests/setup/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Each test gets a fresh temporary folder that holds all three hive paths, so every file the store
// or deleteEmptiedHives touches lies inside it.
class HiveFoldersTest : public testing::Test {
protected:
    QString path(const QString& name) const { return folder_.filePath(name); }
    // Two hives lie under a root tree and one under a home tree; the emptied-hive rows only ever
    // write machine.reg, the first.
    RegistryHivePaths hives() const {
        return {path(QStringLiteral("root/var/lib/tallyhour/registry/machine.reg")),
                path(QStringLiteral("root/var/lib/tallyhour/registry/users.reg")),
                path(QStringLiteral("home/.config/tallyhour/registry/user.reg"))};
    }
    // The parent folders are made first because QFile::open does not create them; a failed ASSERT
    // here only leaves this helper, not the calling test.
    void write(const QString& name, const QByteArray& content) {
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path(name)).path()));
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir folder_;
};

// Only the levels missing before the run and present after it are the run's.
TEST_F(HiveFoldersTest, MadeAreTheLevelsMissingBefore) {
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("root/var"))));
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("home/.config"))));
    // Taken while lib and everything below it are missing; made() is asked again after the store
    // writes, so it compares what was recorded here with the disk at the time of the call.
    const HiveFolders before(hives());
    EXPECT_EQ(before.made(), QStringList());

    RegistryStore store(hives());
    store.setValue(RegistryRoot::LocalMachine, QStringLiteral("SOFTWARE\\Tally"),
                   QStringLiteral("Seen"), RegistryValue::dword(1));
    // Listed from the shallowest missing level down; root/var existed beforehand and so is not the
    // run's.
    EXPECT_EQ(before.made(),
              QStringList({path(QStringLiteral("root/var/lib")),
                           path(QStringLiteral("root/var/lib/tallyhour")),
                           path(QStringLiteral("root/var/lib/tallyhour/registry"))}));
    // A HiveFolders built after the store has written finds nothing missing, so it claims no
    // folder.
    EXPECT_EQ(HiveFolders(hives()).made(), QStringList());
}

struct EmptiedCase {
    const char* name;
    QByteArray content; // of machine.reg
    bool folderMade;    // its folder is among the install's folders
    bool deleted;
};

void PrintTo(const EmptiedCase& c, std::ostream* os) {
    *os << c.name;
}

class EmptiedHives : public HiveFoldersTest, public testing::WithParamInterface<EmptiedCase> {};

TEST_P(EmptiedHives, GoOnlyWhenEmptyInAFolderTheInstallMade) {
    const EmptiedCase& c = GetParam();
    const QString machine = QStringLiteral("root/var/lib/tallyhour/registry/machine.reg");
    write(machine, c.content);
    // The trailing slash is kept, so the Emptied row also shows the hive's folder is still matched
    // with it; the other choice names only root/var/lib, a made ancestor, which the
    // InAFolderThatWasThere row shows is not enough.
    const QStringList made =
        c.folderMade ? QStringList{path(QStringLiteral("root/var/lib/tallyhour/registry/"))}
                     : QStringList{path(QStringLiteral("root/var/lib"))};
    deleteEmptiedHives(hives(), made);
    // The hive is gone exactly when the row says so; a kept hive must still hold its bytes
    // unchanged.
    EXPECT_EQ(!QFileInfo::exists(path(machine)), c.deleted);
    if (!c.deleted) {
        QFile file(path(machine));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), c.content);
    }
    // In every row, deleted or kept, no lock file is left beside the hive.
    EXPECT_FALSE(QFileInfo::exists(path(machine + QStringLiteral(".lock"))));
}

// Only a hive holding nothing but its header, in a folder the install made, goes; a key, a made
// ancestor alone, or content that is not a hive each keep it.
INSTANTIATE_TEST_SUITE_P(
    Hives, EmptiedHives,
    testing::Values(EmptiedCase{"Emptied", "REGEDIT4\n\n", true, true},
                    EmptiedCase{"HoldingAKey",
                                "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\SOFTWARE\\Other]\n\n", true,
                                false},
                    EmptiedCase{"InAFolderThatWasThere", "REGEDIT4\n\n", false, false},
                    EmptiedCase{"Unreadable", "not a hive", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
