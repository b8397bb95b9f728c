/*
 * Tests writeSilentErrorFile against a fresh temporary folder for each test. The tests check the
 * written content, its permission bits, and that existing files, symbolic links and their targets
 * are replaced rather than written through. The fixture can write and read files, join names onto
 * the folder and list every entry, so leftover temporary files or link targets created by mistake
 * show up in comparisons.
 */
#include "platform/error.h"
#include "setup/engine/silent_error_file.h"
#include "tests/setup/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path) {
    struct stat status {};
    // Masking with 07777 keeps only the permission bits and drops the file type, and the result is
    // 0 when stat fails. stat follows links.
    return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_mode & 07777 : 0;
}

class SilentErrorFileTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    // A missing file reads as this sentinel, so it can never equal written content.
    QByteArray read(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
    }
    QString path(const QString& name) const { return folder_.filePath(name); }
    void write(const QString& name, const QByteArray& bytes) {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QStringList entries() const {
        return QDir(folder_.path())
            .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir folder_;
};

TEST_F(SilentErrorFileTest, ReplacesEarlierContentWithOneLine) {
    write(QStringLiteral("ostrelreturnerror.dat"), "an earlier and much longer message\nline 2\n");
    // Line breaks of either kind become single spaces and the Ä is kept, giving "Nothing found to
    // update/patch. Ä" and one final newline in place of both old lines.
    writeSilentErrorFile(folder_.path(), QStringLiteral("Nothing found\r\nto update/patch.\nÄ"));
    EXPECT_EQ(read(path(QStringLiteral("ostrelreturnerror.dat"))),
              "Nothing found to update/patch. Ä\n");
    // Only the target name remains, so nothing used during the replacement is left behind.
    EXPECT_EQ(entries(), QStringList{QStringLiteral("ostrelreturnerror.dat")})
        << "no temporary file left behind";
}

TEST_F(SilentErrorFileTest, ReplacesAPlantedLinkInsteadOfWritingThroughIt) {
    write(QStringLiteral("victim.txt"), "precious");
    // This makes ostrelreturnerror.dat a link to victim.txt, whose content must survive.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("victim.txt")),
                            path(QStringLiteral("ostrelreturnerror.dat"))));
    // dangling points at a name that does not exist. The final listing shows the link remains and
    // its target is never created.
    ASSERT_TRUE(QFile::link(path(QStringLiteral("created-through-link")),
                            path(QStringLiteral("dangling"))));

    writeSilentErrorFile(folder_.path(), QStringLiteral("Setup error"));

    EXPECT_EQ(read(path(QStringLiteral("victim.txt"))), "precious");
    const QFileInfo written(path(QStringLiteral("ostrelreturnerror.dat")));
    EXPECT_FALSE(written.isSymLink());
    EXPECT_EQ(read(written.filePath()), "Setup error\n");
    // 0600 means read and write for the owner only.
    EXPECT_EQ(modeOf(written.filePath()), 0600);
    EXPECT_EQ(entries(),
              QStringList({QStringLiteral("dangling"), QStringLiteral("ostrelreturnerror.dat"),
                           QStringLiteral("victim.txt")}));
}

TEST_F(SilentErrorFileTest, APlantedOpenFileGivesItsPlaceToAPrivateOne) {
    write(QStringLiteral("ostrelreturnerror.dat"), "planted");
    // With mode 0666 the planted file is open to everyone. The check after the call requires 0600,
    // so the old file's permissions are not carried over.
    ASSERT_EQ(
        ::chmod(QFile::encodeName(path(QStringLiteral("ostrelreturnerror.dat"))).constData(), 0666),
        0);
    writeSilentErrorFile(folder_.path(), QStringLiteral("Setup error"));
    EXPECT_EQ(read(path(QStringLiteral("ostrelreturnerror.dat"))), "Setup error\n");
    EXPECT_EQ(modeOf(path(QStringLiteral("ostrelreturnerror.dat"))), 0600);
}

TEST_F(SilentErrorFileTest, DanglingLinkIsReplacedNotFollowed) {
    ASSERT_TRUE(QFile::link(path(QStringLiteral("would-be-created")),
                            path(QStringLiteral("ostrelreturnerror.dat"))));
    writeSilentErrorFile(folder_.path(), QStringLiteral("x"));
    // The link's target must not appear, which shows the link was not followed.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("would-be-created"))));
    EXPECT_FALSE(QFileInfo(path(QStringLiteral("ostrelreturnerror.dat"))).isSymLink());
}

TEST_F(SilentErrorFileTest, MissingFolderIsAnError) {
    // The folder "gone" is never created, so the call must throw InOutError rather than quietly
    // return.
    EXPECT_THROW(writeSilentErrorFile(path(QStringLiteral("gone")), QStringLiteral("x")),
                 InOutError);
}

} // namespace
