// Moving a file back from a backup folder that may lie on another file system than the file.
#include "platform/durable_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Returns "<missing>" for an unreadable file, so a comparison can tell absence from empty content.
QByteArray read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returns 0 when stat fails. The test compares devices to see whether two folders lie on different
// file systems.
dev_t deviceOf(const QString& path) {
    struct stat info {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_dev : 0;
}

struct MoveCase {
    const char* name;
    bool acrossFileSystems; // the source in /dev/shm, a memory file system of its own
};

class MoveFileDurably : public testing::TestWithParam<MoveCase> {};

TEST_P(MoveFileDurably, TheFileArrivesWholeWithItsModeAndTheSourceGoes) {
    QTemporaryDir target;
    ASSERT_TRUE(target.isValid());
    // /dev/shm is used for the cross-file-system case, and an empty base puts the source in the
    // usual temporary folder.
    const QString sourceBase =
        GetParam().acrossFileSystems ? QStringLiteral("/dev/shm/") : QString();
    QTemporaryDir source(sourceBase.isEmpty() ? QDir::tempPath() + QStringLiteral("/move-XXXXXX")
                                              : sourceBase + QStringLiteral("move-XXXXXX"));
    if (!source.isValid())
        GTEST_SKIP() << "no folder for the source: " << sourceBase.toStdString();
    // Skips instead of passing when /dev/shm shares the target's device, since then no
    // cross-file-system move would take place.
    if (GetParam().acrossFileSystems && deviceOf(source.path()) == deviceOf(target.path()))
        GTEST_SKIP() << "/dev/shm is not a file system of its own here";
    const QString from = source.filePath(QStringLiteral("tallyhour"));
    const QString to = target.filePath(QStringLiteral("tallyhour"));
    write(from, "the old program");
    // Owner read, write and execute, so the test can check that the mode survives the move.
    ASSERT_TRUE(QFile::setPermissions(from, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                QFileDevice::ExeOwner));
    write(to, "the new program");

    EXPECT_TRUE(moveFileDurably(from, to));
    EXPECT_EQ(read(to), "the old program");
    EXPECT_TRUE(QFileInfo(to).isExecutable());
    EXPECT_FALSE(QFileInfo::exists(from));
    // Only the moved file is in the target folder afterwards, with no temporary file beside it.
    EXPECT_EQ(QDir(target.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("tallyhour")});
}

INSTANTIATE_TEST_SUITE_P(Places, MoveFileDurably,
                         testing::Values(MoveCase{"SameFileSystem", false},
                                         MoveCase{"AcrossFileSystems", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MoveFileDurablyFailure, AMissingSourceIsReportedAndTheTargetStays) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    write(dir.filePath(QStringLiteral("kept")), "kept");
    // A missing source yields false rather than an exception, and the existing target keeps its
    // content.
    EXPECT_FALSE(moveFileDurably(dir.filePath(QStringLiteral("missing")),
                                 dir.filePath(QStringLiteral("kept"))));
    EXPECT_EQ(read(dir.filePath(QStringLiteral("kept"))), "kept");
}

} // namespace
