// The copy of the file list on its own: what it finds already in the program folder, and what a
// copy that fails halfway leaves in the record and in the log.
#include "setup/engine/file_copy.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "tests/setup/setup_run_fixture.h"

#include <gtest/gtest.h>

namespace {

class FileCopyTest : public SetupRunTest {
protected:
    QString program(const QString& name) const {
        return folder_.filePath(QStringLiteral("opt/Tool/")) + name;
    }
    void write(const QString& path) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("bytes");
    }
};

// Targets in folders that do not exist yet are known to be absent; a target in an existing
// folder is looked at, also deep below; files outside the program folder do not count.
TEST_F(FileCopyTest, ExistingProgramFilesAreFoundInEveryFolder) {
    ASSERT_TRUE(QDir().mkpath(program(QStringLiteral("deep/er"))));
    write(program(QStringLiteral("there")));
    write(program(QStringLiteral("deep/er/there")));
    write(folder_.filePath(QStringLiteral("outside")));
    const auto entry = [](const QString& target) { return CopyEntry{QStringLiteral("s"), target}; };
    const QList<CopyEntry> entries{entry(program(QStringLiteral("new"))),
                                   entry(program(QStringLiteral("there"))),
                                   entry(program(QStringLiteral("deep/er/new"))),
                                   entry(program(QStringLiteral("deep/er/there"))),
                                   entry(program(QStringLiteral("missing/there"))),
                                   entry(folder_.filePath(QStringLiteral("outside")))};
    EXPECT_EQ(
        existingProgramFiles(entries, folder_.filePath(QStringLiteral("opt/Tool"))),
        (QStringList{program(QStringLiteral("there")), program(QStringLiteral("deep/er/there"))}));
}

// A source that cannot be read ends the copy: the files written before it are recorded for the
// rollback, nothing of the failed one is left, and the log on disk names every file processed.
TEST_F(FileCopyTest, AFailedCopyLeavesTheRecordAndTheLogComplete) {
    write(folder_.filePath(QStringLiteral("first")));
    const QList<CopyEntry> entries{
        {folder_.filePath(QStringLiteral("first")), program(QStringLiteral("sub/first"))},
        {folder_.filePath(QStringLiteral("missing")), program(QStringLiteral("sub/missing"))}};
    InstallLog log(clock_);
    ASSERT_TRUE(log.open(session_));
    InstallRecord record;
    const QString programFolder = folder_.filePath(QStringLiteral("opt/Tool"));
    EXPECT_THROW(copyFiles(
                     entries, {programFolder, installBackupFolders(programFolder)}, record, log,
                     [](const QString&) {}, [](int) {}),
                 CopyError);

    EXPECT_EQ(record.installedFiles, QStringList{program(QStringLiteral("sub/first"))});
    EXPECT_EQ(record.createdFolders, (QStringList{folder_.filePath(QStringLiteral("opt/Tool")),
                                                  program(QStringLiteral("sub"))}));
    EXPECT_FALSE(QFileInfo::exists(program(QStringLiteral("sub/missing"))));
    QFile written(log.path());
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(written.readAll());
    for (const CopyEntry& entry : entries)
        EXPECT_TRUE(text.contains(QStringLiteral(" - Processing file (ERROR MODE 1): ") +
                                  entry.source + QStringLiteral("<TO>") + entry.target))
            << text.toStdString();
}

} // namespace
