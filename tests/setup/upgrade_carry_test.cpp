// The folder that holds an upgrade's data while the old version is removed: whatever moment a run
// is killed at, the next one finds every file either in its place or whole in the folder, and
// putting back can be repeated until it has finished.
#include "platform/error.h"
#include "setup/engine/upgrade_carry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <functional>

namespace {

class UpgradeCarryTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QString path(const QString& name) const { return dir_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) const {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const QString& name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    QList<UpgradeFile> files() const {
        return {{path(QStringLiteral("old/log.db")), path(QStringLiteral("new/log.db"))},
                {path(QStringLiteral("old/odd\tname\n.ini")),
                 path(QStringLiteral("new/deep/odd\tname\n.ini"))},
                {path(QStringLiteral("old/never-made.cfg")),
                 path(QStringLiteral("new/never-made.cfg"))}};
    }

    QTemporaryDir dir_;
    QString folder_ = upgradeCarryFolder(dir_.path());
};

TEST_F(UpgradeCarryTest, CarriedFilesArePlacedInTheNewVersionAndKeptUntilRemoved) {
    write(QStringLiteral("old/log.db"), "records");
    write(QStringLiteral("old/odd\tname\n.ini"), "settings");
    write(QStringLiteral("new/log.db"), "the new version's empty log");
    const QList<CarriedFile> carried = carryFiles(folder_, files());
    // A file that does not exist is not carried.
    ASSERT_EQ(carried.size(), 2);
    EXPECT_EQ(QFileInfo(folder_).fileName(), QStringLiteral("OstrelUpgradeTemp"));
    EXPECT_EQ(QFile::permissions(folder_) & (QFileDevice::ReadOther | QFileDevice::ReadGroup), 0);

    // Paths with a tab and a line end come back whole from the index.
    const QList<CarriedFile> listed = carriedFiles(folder_);
    ASSERT_EQ(listed.size(), 2);
    EXPECT_EQ(listed[1].file.original, files()[1].original);
    EXPECT_EQ(listed[1].file.destination, files()[1].destination);

    EXPECT_TRUE(placeCarriedFiles(folder_).isEmpty());
    EXPECT_EQ(read(QStringLiteral("new/log.db")), "records");
    EXPECT_EQ(read(QStringLiteral("new/deep/odd\tname\n.ini")), "settings");
    EXPECT_TRUE(QFileInfo::exists(folder_));
    removeCarryFolder(folder_);
    EXPECT_FALSE(QFileInfo::exists(folder_));
}

// Where a run was killed, and what it left: the next run puts every file back.
struct KillCase {
    const char* name;
    // After the carry: what the killed run had done to the originals and the copies.
    std::function<void(const QList<CarriedFile>&)> killedRun;
};

class UpgradeCarryKillTest : public UpgradeCarryTest,
                             public testing::WithParamInterface<KillCase> {};

TEST_P(UpgradeCarryKillTest, PuttingBackRestoresEveryOriginal) {
    write(QStringLiteral("old/log.db"), "records");
    write(QStringLiteral("old/odd\tname\n.ini"), "settings");
    const QList<CarriedFile> carried = carryFiles(folder_, files());
    GetParam().killedRun(carried);

    EXPECT_TRUE(putBackCarriedFiles(folder_).isEmpty());
    EXPECT_EQ(read(QStringLiteral("old/log.db")), "records");
    EXPECT_EQ(read(QStringLiteral("old/odd\tname\n.ini")), "settings");
    EXPECT_FALSE(QFileInfo::exists(folder_));
    // Once done, a second run finds nothing to do.
    EXPECT_TRUE(carriedFiles(folder_).isEmpty());
    EXPECT_TRUE(putBackCarriedFiles(folder_).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Kills, UpgradeCarryKillTest,
    testing::Values(
        // Killed while copying: the second copy never got its name, its original is in place.
        KillCase{"WhileCarrying",
                 [](const QList<CarriedFile>& carried) { QFile::remove(carried[1].copy); }},
        // Killed after the old uninstaller removed the originals.
        KillCase{"AfterTheOldVersionWent",
                 [](const QList<CarriedFile>& carried) {
                     for (const CarriedFile& file : carried)
                         QFile::remove(file.file.original);
                     QDir(QFileInfo(carried[0].file.original).absolutePath()).removeRecursively();
                 }},
        // Killed while putting back: the first file is back, the second not yet, the
        // folder still there.
        KillCase{"WhilePuttingBack",
                 [](const QList<CarriedFile>& carried) {
                     QFile::remove(carried[1].file.original);
                     QFile original(carried[0].file.original);
                     ASSERT_TRUE(original.open(QIODevice::WriteOnly));
                     original.write("records");
                 }},
        // Killed while removing the folder after putting back: one copy already gone.
        KillCase{"WhileRemovingTheFolder",
                 [](const QList<CarriedFile>& carried) { QFile::remove(carried[0].copy); }}),
    [](const testing::TestParamInfo<KillCase>& info) { return info.param.name; });

// A run killed before the old version went leaves the originals to the user, who goes on working
// with them (or the old version's upgrade program converts them): the next run's putting back
// must not return them to what they were at the carry. Only what is gone comes back.
TEST_F(UpgradeCarryTest, AnOriginalThatIsStillThereIsNeverOverwritten) {
    write(QStringLiteral("old/log.db"), "records");
    write(QStringLiteral("old/odd\tname\n.ini"), "settings");
    const QList<CarriedFile> carried = carryFiles(folder_, files());
    write(QStringLiteral("old/log.db"), "records and today's");
    QFile::remove(carried[1].file.original);

    EXPECT_TRUE(putBackCarriedFiles(folder_).isEmpty());
    EXPECT_EQ(read(QStringLiteral("old/log.db")), "records and today's");
    EXPECT_EQ(read(QStringLiteral("old/odd\tname\n.ini")), "settings");
    EXPECT_FALSE(QFileInfo::exists(folder_));
}

// A folder of that name that another user could have made or changed is never read or removed,
// and no data is carried into it.
TEST_F(UpgradeCarryTest, AFolderOthersCanChangeIsLeftAlone) {
    write(QStringLiteral("old/log.db"), "records");
    write(QStringLiteral("OstrelUpgradeTemp/upgindex.dat"),
          "1\t" + path(QStringLiteral("victim")).toUtf8() + "\tx\n");
    write(QStringLiteral("OstrelUpgradeTemp/1"), "planted");
    ASSERT_TRUE(QFile::setPermissions(folder_, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::WriteOther |
                                                   QFileDevice::ExeOther));

    EXPECT_TRUE(carriedFiles(folder_).isEmpty());
    EXPECT_TRUE(putBackCarriedFiles(folder_).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("victim"))));
    removeCarryFolder(folder_);
    EXPECT_EQ(read(QStringLiteral("OstrelUpgradeTemp/1")), "planted");
    EXPECT_THROW(carryFiles(folder_, files()), InOutError);
    EXPECT_EQ(read(QStringLiteral("old/log.db")), "records");
}

// A user who never ran anything that keeps state has no state folder yet: it is made, and the
// data carried; without a state folder nothing is carried and the originals stay.
TEST_F(UpgradeCarryTest, TheStateFolderIsMadeWhenMissing) {
    write(QStringLiteral("old/log.db"), "records");
    const QString folder = upgradeCarryFolder(path(QStringLiteral("home/.local/state")));
    EXPECT_EQ(folder, path(QStringLiteral("home/.local/state/OstrelUpgradeTemp")));
    EXPECT_EQ(carryFiles(folder, files()).size(), 1);
    EXPECT_EQ(carriedFiles(folder).size(), 1);

    EXPECT_TRUE(upgradeCarryFolder(QString()).isEmpty());
    EXPECT_THROW(carryFiles(upgradeCarryFolder(QString()), files()), InOutError);
    EXPECT_EQ(read(QStringLiteral("old/log.db")), "records");
}

// An index line that names anything but a copy of the folder is skipped.
TEST_F(UpgradeCarryTest, IndexLinesNamingOtherFilesAreSkipped) {
    write(QStringLiteral("old/log.db"), "records");
    carryFiles(folder_, files());
    QFile index(folder_ + QStringLiteral("/upgindex.dat"));
    ASSERT_TRUE(index.open(QIODevice::Append));
    index.write("../../etc\t" + path(QStringLiteral("victim")).toUtf8() + "\tx\n");
    index.write("0\t" + path(QStringLiteral("victim")).toUtf8() + "\tx\n");
    index.close();
    EXPECT_EQ(carriedFiles(folder_).size(), 1);
}

} // namespace
