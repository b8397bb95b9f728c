// Which files only root (and the user running the test) can change: what an uninstaller run as
// root may trust.
#include "platform/file_owner.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(ChangeableByOthers, FindsTheFirstFileOrFolderOthersCouldChange) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("program"));
    const QString file = folder + QStringLiteral("/Ostrelun.dat");
    const auto mode = [](const QString& path, mode_t bits) {
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), bits), 0);
    };
    const struct {
        const char* name;
        mode_t folderMode;
        mode_t fileMode;
        const QString* expected; // null: nobody else could change it
    } cases[] = {
        {"PrivateFolderAndFile", 0755, 0444, nullptr},
        {"FileWritableByOthers", 0755, 0666, &file},
        {"FileWritableByItsGroup", 0755, 0664, &file},
        {"FolderWritableByOthers", 0777, 0444, &folder},
        {"StickyFolderWritableByOthers", 01777, 0444, nullptr},
    };
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile created(file);
    ASSERT_TRUE(created.open(QIODevice::WriteOnly));
    created.close();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        mode(folder, c.folderMode);
        mode(file, c.fileMode);
        EXPECT_EQ(changeableByOthers(file), c.expected ? *c.expected : QString());
    }
    mode(folder, 0755);
    EXPECT_EQ(changeableByOthers(folder + QStringLiteral("/missing")),
              folder + QStringLiteral("/missing"));
    if (::geteuid() == 0) { // only root can give a file to another user
        ASSERT_EQ(::chown(QFile::encodeName(file).constData(), 1000, 1000), 0);
        EXPECT_EQ(changeableByOthers(file), file);
    }
}

} // namespace
