// The copy of the file list on its own: what it finds already in the program folder, what a
// copy that fails halfway leaves in the record and in the log, and a patch's backups of files
// it failed to replace.
#include "setup/engine/backup_folders.h"
#include "setup/engine/file_copy.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "tests/setup/setup_run_fixture.h"

#include <gtest/gtest.h>

#include <unistd.h>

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

// A patch whose replace fails keeps no backup of a file it did not replace: the record lists
// none, so the rollback restores nothing, and the backup folder is gone with its index.
struct FailedReplaceCase {
    const char* name;
    QStringList blockers; // folders made in the program folder before the copy
    bool needsNonRoot;    // root writes into a read-only folder
    bool readOnlyFolder;
};

class FailedPatchReplaceTest : public FileCopyTest,
                               public testing::WithParamInterface<FailedReplaceCase> {};

TEST_P(FailedPatchReplaceTest, LeavesNoBackup) {
    const FailedReplaceCase& c = GetParam();
    if (c.needsNonRoot && ::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders";
    const QString programFolder = folder_.filePath(QStringLiteral("opt/Tool"));
    ASSERT_TRUE(QDir().mkpath(programFolder));
    for (const QString& blocker : c.blockers)
        ASSERT_TRUE(QDir().mkpath(program(blocker)));
    for (const QString& name : {QStringLiteral("first"), QStringLiteral("second")}) {
        if (!QFileInfo::exists(program(name)))
            write(program(name));
    }
    write(folder_.filePath(QStringLiteral("new")));
    const auto readable = QFile::permissions(programFolder);
    if (c.readOnlyFolder) {
        ASSERT_TRUE(
            QFile::setPermissions(programFolder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    }
    const QList<CopyEntry> entries{
        {folder_.filePath(QStringLiteral("new")), program(QStringLiteral("first"))},
        {folder_.filePath(QStringLiteral("new")), program(QStringLiteral("second"))}};
    InstallLog log(clock_);
    InstallRecord record;
    const BackupFolders backups =
        patchBackupFolders(folder_.filePath(QStringLiteral("Ostrelun1.dat")));
    EXPECT_THROW(copyFiles(
                     entries, {programFolder, backups, true}, record, log, [](const QString&) {},
                     [](int) {}),
                 CopyError);
    QFile::setPermissions(programFolder, readable);

    EXPECT_TRUE(record.overwriteBackups.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(backups.overwrite));
    EXPECT_FALSE(QFileInfo::exists(backups.systemFiles));
    for (const QString& name : {QStringLiteral("first"), QStringLiteral("second")}) {
        QFile kept(program(name));
        if (QFileInfo(kept).isFile()) {
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), "bytes") << name.toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FailedPatchReplaceTest,
    testing::Values(
        // The target is a folder: the backup itself fails.
        FailedReplaceCase{"target_is_a_folder", {QStringLiteral("first/inside")}, false, false},
        // The staged copy's name is taken: backed up, then not replaced.
        FailedReplaceCase{
            "copy_name_taken", {QStringLiteral("first.ostrelpart/inside")}, false, false},
        // The first is backed up and staged, the second's copy fails: neither is replaced.
        FailedReplaceCase{
            "later_copy_fails", {QStringLiteral("second.ostrelpart/inside")}, false, false},
        FailedReplaceCase{"read_only_folder", {}, true, true}),
    [](const testing::TestParamInfo<FailedReplaceCase>& info) { return info.param.name; });

} // namespace
