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
    const QByteArray bytes = QByteArray(300000, 'x') + "end";
    write("program", bytes);
    const auto mode = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                      QFileDevice::ReadGroup | QFileDevice::ExeGroup;
    ASSERT_TRUE(QFile::setPermissions(path("program"), mode));
    write("program.part", "left by a killed run, longer than nothing");

    EXPECT_EQ(copyToNewFile(path("program"), path("program.part"), true), bytes.size());
    EXPECT_EQ(read("program.part"), bytes);
    EXPECT_EQ(QFile::permissions(path("program.part")), QFile::permissions(path("program")));
    EXPECT_NO_THROW(syncFileSystemsOf({path("program.part"), path("program")}));
}

// A source that is no readable file fails without leaving a copy behind.
TEST_F(FileStagingTest, AFailedCopyLeavesNoFile) {
    ASSERT_TRUE(QDir(path(".")).mkdir(QStringLiteral("folder")));
    for (const char* source : {"folder", "missing"}) {
        EXPECT_THROW(copyToNewFile(path(source), path("copy"), false), InOutError) << source;
        EXPECT_FALSE(QFileInfo::exists(path("copy"))) << source;
    }
    EXPECT_THROW(syncFileSystemsOf({path("missing")}), InOutError);
}

} // namespace
