/*
 * Tests the staging helpers that copy a file's bytes and permissions to another name.
 * copyToNewFile copies over a leftover and returns the number of bytes copied. It throws
 * InOutError without leaving a copy when the source is a folder or missing, and syncFileSystemsOf
 * throws for a missing path. copyToAbsentFile writes only where nothing exists: an occupied name,
 * even a dangling link, gives an empty optional and stays as it was, even when the source is
 * missing. An unusable source with a free target throws.
 */
#include "platform/error.h"
#include "platform/file_staging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class FileStagingTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }

    QString path(const char* name) const { return folder_.filePath(QLatin1String(name)); }
    void write(const char* name, const QByteArray& bytes) const {
        QFile file(path(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray read(const char* name) const {
        QFile file(path(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir folder_;
};

// Bytes and permissions arrive (an executable stays one), also over a copy a killed run left.
TEST_F(FileStagingTest, CopiesBytesAndPermissionsOverALeftover) {
    // 300000 bytes plus a three-byte tail, so a copy that stopped early or dropped the end would
    // fail the comparison.
    const QByteArray bytes = QByteArray(300000, 'x') + "end";
    write("program", bytes);
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(path("program"), mode));
    // A file already at the target, as a killed run would leave, must not stop the copy.
    write("program.part", "left by a killed run, longer than nothing");

    // The return value is the number of bytes copied, here 300003.
    EXPECT_EQ(copyToNewFile(path("program"), path("program.part"), true), bytes.size());
    EXPECT_EQ(read("program.part"), bytes);
    EXPECT_EQ(QFile::permissions(path("program.part")), QFile::permissions(path("program")));
    EXPECT_NO_THROW(syncFileSystemsOf({path("program.part"), path("program")}));
}

// A source that is no readable file fails without leaving a copy behind.
TEST_F(FileStagingTest, AFailedCopyLeavesNoFile) {
    // A folder exists but is no readable file, and both it and a missing path must throw without
    // creating the copy.
    ASSERT_TRUE(QDir(path(".")).mkdir(QStringLiteral("folder")));
    for (const char* source : {"folder", "missing"}) {
        EXPECT_THROW(copyToNewFile(path(source), path("copy"), false), InOutError) << source;
        EXPECT_FALSE(QFileInfo::exists(path("copy"))) << source;
    }
    EXPECT_THROW(syncFileSystemsOf({path("missing")}), InOutError);
}

struct AbsentCase {
    const char* name;
    const char* source;
    const char* target;
    bool throws;
    bool copied;       // the target holds the source's bytes afterwards
    const char* after; // else what reading the target gives afterwards
};

class CopyToAbsentFile : public FileStagingTest, public testing::WithParamInterface<AbsentCase> {
protected:
    void SetUp() override {
        FileStagingTest::SetUp();
        // The source holds nine bytes, which is the count each successful case expects in both
        // copied and sourceSize.
        write("program", "new bytes");
        ASSERT_TRUE(QFile::setPermissions(path("program"), QFileDevice::ReadOwner |
                                                               QFileDevice::ExeOwner |
                                                               QFileDevice::ReadGroup));
        write("there", "the file there");
        // A link to a name that does not exist, to show that it counts as occupied and is never
        // followed.
        ASSERT_TRUE(QFile::link(path("nowhere"), path("dangling")));
        ASSERT_TRUE(QDir(path(".")).mkdir(QStringLiteral("folder")));
    }
};

// Only a name that holds nothing, not even a dangling link, is written; a file there stays as it
// is, whatever the source; a failed copy leaves nothing behind.
TEST_P(CopyToAbsentFile, WritesOnlyWhereNothingIs) {
    const AbsentCase& c = GetParam();
    if (c.throws) {
        EXPECT_THROW(copyToAbsentFile(path(c.source), path(c.target)), InOutError);
    } else {
        const std::optional<CopiedFile> copied = copyToAbsentFile(path(c.source), path(c.target));
        ASSERT_EQ(copied.has_value(), c.copied);
        if (c.copied) {
            EXPECT_EQ(copied->copied, 9);
            EXPECT_EQ(copied->sourceSize, 9);
            EXPECT_EQ(QFile::permissions(path(c.target)), QFile::permissions(path(c.source)));
        }
    }
    // Where nothing was copied, the target reads as before: "the file there", or "<missing>" when
    // nothing readable is at that name.
    EXPECT_EQ(read(c.target), c.copied ? read(c.source) : QByteArray(c.after));
    // In every case the dangling link still points where it did.
    EXPECT_EQ(QFileInfo(path("dangling")).symLinkTarget(), path("nowhere"));
}

INSTANTIATE_TEST_SUITE_P(
    Targets, CopyToAbsentFile,
    testing::Values(AbsentCase{"New", "program", "new", false, true, nullptr},
                    AbsentCase{"FileThere", "program", "there", false, false, "the file there"},
                    AbsentCase{"MissingSourceFileThere", "missing", "there", false, false,
                               "the file there"},
                    AbsentCase{"DanglingLink", "program", "dangling", false, false, "<missing>"},
                    AbsentCase{"MissingSource", "missing", "new", true, false, "<missing>"},
                    AbsentCase{"FolderAsSource", "folder", "new", true, false, "<missing>"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
