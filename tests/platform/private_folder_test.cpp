// Private temporary folders, and the removal of earlier runs' folders that were kept for a
// program reading them later (here the update module's, which a setup package reads).
#include "platform/error.h"
#include "platform/temp_folder.h"

#include "tests/support/file_age.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Seconds in an hour. Ages below are built from it, so 25 * kHour is 90000 seconds, just past the
// one-day limit, and 23 * kHour is 82800 seconds, just under it.
constexpr qint64 kHour = 3600;
const QString kPrefix = QStringLiteral("tallyhour-update-");

// Each test gets its own QTemporaryDir as the parent folder. Folders made in one test are removed
// with the fixture and never meet another test's folders.
class PrivateFolderTest : public ::testing::Test {
public:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    QString path(const QString& name) const { return temp.filePath(name); }
    // A folder holding a package, last changed `ageSeconds` ago.
    QString folder(const QString& name, qint64 ageSeconds) const {
        const QString folder = path(name);
        EXPECT_TRUE(QDir().mkpath(folder));
        QFile package(folder + QStringLiteral("/tallyhour-setup.run"));
        EXPECT_TRUE(package.open(QIODevice::WriteOnly));
        package.close();
        // The age is set only after the package file is written. Adding a file to a folder gives
        // the folder a fresh modification time, which would undo an earlier setting.
        support::setModifiedAgo(folder, ageSeconds);
        return folder;
    }

    QTemporaryDir temp;
};

TEST_F(PrivateFolderTest, MakesAPrivateFolderOfItsOwn) {
    const QString first = makePrivateFolder(temp.path(), kPrefix);
    const QString second = makePrivateFolder(temp.path(), kPrefix);

    // Two calls with the same parent and prefix must give two distinct folders, so each name
    // carries more than the prefix.
    EXPECT_NE(first, second);
    for (const QString& made : {first, second}) {
        const QFileInfo info(made);
        EXPECT_TRUE(info.isDir());
        EXPECT_EQ(info.absolutePath(), QFileInfo(temp.path()).absoluteFilePath());
        EXPECT_TRUE(info.fileName().startsWith(QStringLiteral("tallyhour-update-")));
        // Masking out every group and other bit and comparing with the empty set requires that
        // only the owner has any access to the folder.
        EXPECT_EQ(info.permissions() & (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions{});
    }
}

TEST_F(PrivateFolderTest, RemovesOnlyEarlierRunsFoldersOlderThanADay) {
    const QString stale = folder(QStringLiteral("tallyhour-update-aaaaaa"), 25 * kHour);
    const QString veryStale = folder(QStringLiteral("tallyhour-update-bbbbbb"), 400 * 24 * kHour);
    // A setup started less than a day ago may still read its package.
    const QString recent = folder(QStringLiteral("tallyhour-update-cccccc"), 23 * kHour);
    // Not the module's: another prefix, a plain file, a link to a folder elsewhere.
    const QString other = folder(QStringLiteral("tallyhour-export-dddddd"), 25 * kHour);
    QFile file(path(QStringLiteral("tallyhour-update-file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    support::setModifiedAgo(file.fileName(), 25 * kHour);
    QTemporaryDir elsewhere;
    ASSERT_TRUE(elsewhere.isValid());
    const QString linked = elsewhere.filePath(QStringLiteral("kept"));
    ASSERT_TRUE(QDir().mkpath(linked));
    support::setModifiedAgo(linked, 25 * kHour);
    ASSERT_TRUE(QFile::link(linked, path(QStringLiteral("tallyhour-update-link"))));

    // The current run's folder is made just before removal and passed as the one to spare.
    const QString made = makePrivateFolder(temp.path(), kPrefix);
    // Removal must check the name prefix, the age and the kind of entry. Of the six entries older
    // than a day, only the two real folders named with kPrefix may go.
    removeStaleFolders(temp.path(), kPrefix, made);

    EXPECT_TRUE(QFileInfo(made).isDir());
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(veryStale));
    EXPECT_TRUE(QFileInfo::exists(recent + QStringLiteral("/tallyhour-setup.run")));
    EXPECT_TRUE(QFileInfo::exists(other + QStringLiteral("/tallyhour-setup.run")));
    EXPECT_TRUE(QFileInfo::exists(file.fileName()));
    // The link stays and its target keeps existing, so removal neither deletes the link nor
    // follows it into the folder elsewhere.
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("tallyhour-update-link"))).isSymLink());
    EXPECT_TRUE(QFileInfo(linked).isDir());
}

TEST_F(PrivateFolderTest, NoFolderWhereNoneCanBeMade) {
    // A parent folder that does not exist must raise InOutError rather than return some path.
    EXPECT_THROW(makePrivateFolder(path(QStringLiteral("missing")), kPrefix), InOutError);
}

} // namespace
