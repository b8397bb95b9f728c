/*
 * Tests DatabaseEditor, which keeps its own copy of the current log in a table of its own. `open`
 * loads the file into that table. `deleteRow`, `deleteAllRows` and `flipWork` change only that
 * table and set the changed flag. `close` and `createCopy` write the table out. Each test starts
 * from the fixture's three-record file and scripted prompts that use up `prompts_.answers` in
 * order, one per question, so answers are queued before the call that asks. The checks compare the
 * editor's table, the core's main table and the raw file bytes to show which of them a step
 * touches.
 */
#include "platform/error.h"
#include "tallyhour/recorder/scrambler.h"
#include "tallyhour/records/database_editor.h"
#include "tests/records/records_fixture.h"

#include <functional>

namespace records_test {
namespace {

// Start times of the fixture's three records, in file order; this is the expected list for any
// table that nothing has shortened.
const std::vector<std::string> kAllStarts = {"2026-02-26 08:00:00", "2026-02-27 08:00:00",
                                             "2026-02-28 08:00:00"};

class DatabaseEditorTest : public RecordsFixture {
protected:
    void SetUp() override {
        RecordsFixture::SetUp();
        // Created only after `RecordsFixture::SetUp`, because that step builds the `core_` the
        // editor is bound to.
        editor_ = std::make_unique<DatabaseEditor>(*core_);
    }
    QString message(int k) const { return core_->messages().line(k); }
    // Reads the file's first two bytes, runs them through `scramble` and compares them with a
    // fixed two-byte pair, so the result depends on how the file was stored and not on what the
    // program loads from it.
    bool scrambledOnDisk(const QString& path) {
        QByteArray start = readFile(path).left(2);
        scramble(start);
        return start == QByteArrayLiteral("\xFF\xFE");
    }

    // Recreated in every SetUp, so no test sees another test's table or changed flag.
    std::unique_ptr<DatabaseEditor> editor_;
};

TEST_F(DatabaseEditorTest, OpenWithoutTheCurrentFileOnDiskLoadsNothing) {
    // The core's main table was loaded before this removal and stays full, so an empty editor
    // table below shows that `open` reads only the file.
    ASSERT_TRUE(QFile::remove(logPath()));
    EXPECT_FALSE(editor_->open());
    EXPECT_EQ(editor_->table().rowCount(), 0);
    EXPECT_TRUE(prompts_.questions.isEmpty());
    EXPECT_TRUE(prompts_.notices.isEmpty());
}

// Calling `open` a second time reloads from disk and clears the changed flag, even after
// `markChanged` set it.
TEST_F(DatabaseEditorTest, OpenLoadsTheFileAndClearsTheChangedFlag) {
    ASSERT_TRUE(editor_->open());
    editor_->markChanged();
    ASSERT_TRUE(editor_->open());
    EXPECT_EQ(startsOf(editor_->table()), kAllStarts);
    EXPECT_FALSE(editor_->changed());
}

// One confirmation case: `command` runs the deletion, `answer` is the scripted reply to its single
// question, and `starts` is the editor table expected afterwards.
struct DeleteCase {
    const char* name;
    std::function<void(DatabaseEditor&)> command;
    bool answer;
    std::vector<std::string> starts;
};

class DeleteTest : public DatabaseEditorTest, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteTest, AsksAndRemovesOnlyOnYes) {
    const DeleteCase& c = GetParam();
    ASSERT_TRUE(editor_->open());
    prompts_.answers = {c.answer};
    c.command(*editor_);
    EXPECT_EQ(prompts_.questions, QStringList{message(0)});
    EXPECT_EQ(startsOf(editor_->table()), c.starts);
    // The changed flag follows the answer, because nothing is removed on no.
    EXPECT_EQ(editor_->changed(), c.answer);
    // A deletion touches only the editor's table, so the main table keeps all three records until
    // a save.
    EXPECT_EQ(startsOf(core_->records()), kAllStarts) << "the main table is not the window's";
}

// `deleteRow(1)` removes the middle record (02-27) and leaves 02-26 and 02-28; `deleteAllRows`
// leaves no rows.
INSTANTIATE_TEST_SUITE_P(
    Commands, DeleteTest,
    testing::Values(
        DeleteCase{"RowYes",
                   [](DatabaseEditor& e) { e.deleteRow(1); },
                   true,
                   {"2026-02-26 08:00:00", "2026-02-28 08:00:00"}},
        DeleteCase{"RowNo", [](DatabaseEditor& e) { e.deleteRow(1); }, false, kAllStarts},
        DeleteCase{"AllYes", [](DatabaseEditor& e) { e.deleteAllRows(); }, true, {}},
        DeleteCase{"AllNo", [](DatabaseEditor& e) { e.deleteAllRows(); }, false, kAllStarts}),
    [](const testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

// -1 stands for no selected row; both commands return before asking or marking anything.
TEST_F(DatabaseEditorTest, WithoutASelectedRowDeleteAndFlipDoNothing) {
    ASSERT_TRUE(editor_->open());
    editor_->deleteRow(-1);
    editor_->flipWork(-1);
    EXPECT_TRUE(prompts_.questions.isEmpty());
    EXPECT_EQ(editor_->table().rowCount(), 3);
    EXPECT_FALSE(editor_->changed());
}

TEST_F(DatabaseEditorTest, FlippingWorkTwiceRestoresTheMarkButStaysChanged) {
    ASSERT_TRUE(editor_->open());
    // The fixture set Work to true on every row, so the first flip clears the mark on row 2.
    editor_->flipWork(2);
    EXPECT_FALSE(editor_->table().checked(FieldWork, 2));
    editor_->flipWork(2);
    EXPECT_TRUE(editor_->table().checked(FieldWork, 2));
    // The flag is not recomputed against the file, so a second flip that restores the mark still
    // leaves the table changed.
    EXPECT_TRUE(editor_->changed());
    EXPECT_TRUE(prompts_.questions.isEmpty());
}

TEST_F(DatabaseEditorTest, CloseWithoutChangeAsksNothingAndWritesNothing) {
    const QByteArray before = readFile(logPath());
    ASSERT_TRUE(editor_->open());
    EXPECT_TRUE(editor_->close());
    EXPECT_TRUE(prompts_.questions.isEmpty());
    // Identical raw bytes show that `close` did not rewrite the file when nothing had changed.
    EXPECT_EQ(readFile(logPath()), before);
}

TEST_F(DatabaseEditorTest, CloseAnsweredNoWritesNothingAndReopeningShowsTheFile) {
    const QByteArray before = readFile(logPath());
    ASSERT_TRUE(editor_->open());
    // The first answer confirms the deletion; the second declines saving at close.
    prompts_.answers = {true, false};
    editor_->deleteAllRows();
    // Declining the save still lets the window close, so `close` returns true.
    EXPECT_TRUE(editor_->close());
    EXPECT_EQ(prompts_.questions.last(), message(5));
    EXPECT_EQ(readFile(logPath()), before);
    EXPECT_EQ(startsOf(core_->records()), kAllStarts);
    // Reopening discards the unsaved deletion and shows the file's three records again.
    ASSERT_TRUE(editor_->open());
    EXPECT_EQ(startsOf(editor_->table()), kAllStarts);
}

TEST_F(DatabaseEditorTest, CloseAnsweredYesStoresTheTableScrambledAndTheMainTableShowsIt) {
    ASSERT_TRUE(editor_->open());
    prompts_.answers = {true, true};
    editor_->deleteRow(0);
    // This edit goes straight into the table rather than through an editor command; it is saved
    // only because the deletion already set the changed flag.
    editor_->table().setCell(FieldComment, 0, QStringLiteral("edited in place"));
    EXPECT_TRUE(editor_->close());
    EXPECT_FALSE(editor_->changed());
    // The fixture turned scrambling off for this file; a save at close turns it on, and the bytes
    // on disk agree.
    EXPECT_TRUE(core_->settings().dbCrypt(logPath()));
    EXPECT_TRUE(scrambledOnDisk(logPath()));
    const Table stored = rowsOf(logPath());
    // Row 0 was deleted, so the file keeps the 02-27 and 02-28 records, with the in-place comment
    // now on the new row 0.
    EXPECT_EQ(startsOf(stored), std::vector<std::string>(kAllStarts.begin() + 1, kAllStarts.end()));
    EXPECT_EQ(stored.cell(FieldComment, 0), "edited in place");
    // After the save the main table matches the stored row cell by cell, so the core's view shows
    // the window's edits.
    EXPECT_EQ(rowOf(core_->records(), 0), rowOf(stored, 0));
    EXPECT_EQ(core_->records().rowCount(), 2);
}

TEST_F(DatabaseEditorTest, DeletingEverythingAndSavingLeavesAFileWithoutRecords) {
    ASSERT_TRUE(editor_->open());
    prompts_.answers = {true, true};
    editor_->deleteAllRows();
    EXPECT_TRUE(editor_->close());
    // Even with no records left, the save writes a file that reads back as an empty table.
    EXPECT_EQ(rowsOf(logPath()).rowCount(), 0);
    EXPECT_EQ(core_->records().rowCount(), 0);
}

TEST_F(DatabaseEditorTest, AFailedSaveAtCloseThrowsKeepsTheFileWholeAndTheChangedFlag) {
    const QByteArray before = readFile(logPath());
    FailingRename failing;
    // Rename fails at the last step of the atomic replace, so the save throws before the target
    // file changes.
    core_->database().useAtomicWriteSteps(failing);
    ASSERT_TRUE(editor_->open());
    prompts_.answers = {true, true};
    editor_->deleteRow(0);
    EXPECT_THROW(editor_->close(), InOutError);
    // The flag stays set and the table keeps its edits, so a later `close` can try the same save
    // again.
    EXPECT_TRUE(editor_->changed());
    EXPECT_EQ(readFile(logPath()), before);
    EXPECT_EQ(startsOf(core_->records()), kAllStarts);
    EXPECT_EQ(editor_->table().rowCount(), 2) << "the window keeps its edits for a retry";
}

// `chosen` is the name passed to `createCopy`; `written` is the file expected on disk.
struct CopyCase {
    const char* name;
    const char* chosen;
    const char* written;
};

class CopyTest : public DatabaseEditorTest, public testing::WithParamInterface<CopyCase> {};

TEST_P(CopyTest, WritesTheWindowsTableScrambledUnderTheFinalName) {
    const CopyCase& c = GetParam();
    const QByteArray before = readFile(logPath());
    ASSERT_TRUE(editor_->open());
    prompts_.answers = {true};
    editor_->deleteRow(0);
    // The deletion is unsaved, so the copy must show it while the current file stays untouched.
    EXPECT_TRUE(editor_->createCopy(folder() + QString::fromLatin1(c.chosen)));
    const QString copy = folder() + QString::fromLatin1(c.written);
    ASSERT_TRUE(QFileInfo(copy).isFile()) << copy.toStdString();
    EXPECT_TRUE(core_->settings().dbCrypt(copy));
    EXPECT_TRUE(scrambledOnDisk(copy));
    EXPECT_EQ(startsOf(rowsOf(copy)), startsOf(editor_->table())) << "unsaved edits included";
    // A copy is not a save of the current file, so the changed flag and the current file name both
    // stay as they were.
    EXPECT_TRUE(editor_->changed());
    EXPECT_EQ(core_->currentFile(), logPath());
    EXPECT_EQ(readFile(logPath()), before);
    EXPECT_EQ(startsOf(core_->records()), kAllStarts);
}

// The cases show the extension rule: "copy" becomes "copy.tly", "copy.tly" and "weeklytly" are
// kept as given, and "COPY.TLY" gets ".tly" appended, so only a lower-case ending counts.
INSTANTIATE_TEST_SUITE_P(Names, CopyTest,
                         testing::Values(CopyCase{"WithoutExtension", "copy", "copy.tly"},
                                         CopyCase{"WithExtension", "copy.tly", "copy.tly"},
                                         CopyCase{"UpperCaseExtension", "COPY.TLY", "COPY.TLY.tly"},
                                         CopyCase{"EndingInTly", "weeklytly", "weeklytly"}),
                         [](const testing::TestParamInfo<CopyCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_F(DatabaseEditorTest, CopyOverAnExistingFileOnlyWhenTheUserAgrees) {
    const QString copy = folder() + QStringLiteral("copy.tly");
    writeFile(copy, "keep me");
    ASSERT_TRUE(editor_->open());
    prompts_.answers = {false};
    // When the target exists, the copy asks once; on no it returns false and leaves the other
    // file's bytes alone.
    EXPECT_FALSE(editor_->createCopy(copy));
    EXPECT_EQ(prompts_.questions, QStringList{message(2)});
    EXPECT_EQ(readFile(copy), "keep me");

    prompts_.answers = {true};
    // "copy" gains its extension before the existence check, so it lands on the same copy.tly;
    // this time the answer is yes and the file is overwritten.
    EXPECT_TRUE(editor_->createCopy(folder() + QStringLiteral("copy")));
    EXPECT_EQ(startsOf(rowsOf(copy)), kAllStarts);
}

TEST_F(DatabaseEditorTest, CancelledOrOntoTheCurrentFileNoCopyIsWritten) {
    const QByteArray before = readFile(logPath());
    ASSERT_TRUE(editor_->open());
    // An empty name, as from a cancelled file dialog, returns false and writes nothing.
    EXPECT_FALSE(editor_->createCopy(QString()));
    prompts_.answers = {true};
    // Even with a yes queued, a copy onto the current log file throws `InOutError` and leaves its
    // bytes unchanged.
    EXPECT_THROW(editor_->createCopy(logPath()), InOutError);
    EXPECT_EQ(readFile(logPath()), before);
}

// A Stop while the window is open: the recorder appends its record and saves the main table.
TEST_F(DatabaseEditorTest, ARecordStoredWhileTheWindowIsOpenSurvivesItsSave) {
    ASSERT_TRUE(editor_->open());
    prompts_.answers = {true, true};
    editor_->deleteRow(0);
    // Stands for the recorder's Stop: a row is added to the main table and the file is saved while
    // the window still holds its own edited table.
    const int row = core_->records().addRow();
    core_->records().setCell(FieldStart, row, QStringLiteral("2026-03-02 08:00:00"));
    core_->database().saveCurrent(core_->records());

    EXPECT_TRUE(editor_->close());
    const std::vector<std::string> expected = {"2026-02-27 08:00:00", "2026-02-28 08:00:00",
                                               "2026-03-02 08:00:00"};
    // The window's save keeps its own deletion of 02-26 and also carries the record stored
    // meanwhile, so nothing the recorder wrote is lost.
    EXPECT_EQ(startsOf(rowsOf(logPath())), expected);
    EXPECT_EQ(startsOf(core_->records()), expected);
    // Only the delete and save questions were asked, because the file change came from the
    // program's own save.
    EXPECT_EQ(prompts_.questions.size(), 2) << "no question about another writer";

    // The save is the program's own: the next Stop appends without a merge.
    const int next = core_->records().addRow();
    core_->records().setCell(FieldStart, next, QStringLiteral("2026-03-03 08:00:00"));
    core_->database().saveCurrent(core_->records());
    // A second Stop saves on top of the window's save and gives three plus one rows.
    EXPECT_EQ(rowsOf(logPath()).rowCount(), 4);
}

TEST_F(DatabaseEditorTest, AnotherWritersChangeIsOverwrittenOnlyWhenTheUserAgrees) {
    ASSERT_TRUE(editor_->open());
    editor_->flipWork(0);
    Table foreign(logRecordColumns());
    // Replaces the log with a one-record file written outside the program, which close must
    // detect.
    foreign.setCell(FieldStart, foreign.addRow(), QStringLiteral("2026-03-01 09:00:00"));
    writeFile(logPath(), gridText(foreign));
    const QByteArray theirs = readFile(logPath());

    // Yes to saving, then no to overwriting the other writer's file, so `close` returns false and
    // keeps the window open.
    prompts_.answers = {true, false};
    EXPECT_FALSE(editor_->close());
    // The overwrite question comes after the save question.
    EXPECT_EQ(prompts_.questions, (QStringList{message(5), message(60)}));
    EXPECT_FALSE(message(60).isEmpty());
    // Declining leaves the other writer's bytes in place and keeps the window's changes pending.
    EXPECT_EQ(readFile(logPath()), theirs);
    EXPECT_TRUE(editor_->changed());

    prompts_.answers = {true, true};
    EXPECT_TRUE(editor_->close());
    // Agreeing writes the window's full table, including the cleared Work mark on row 0, over the
    // foreign record.
    EXPECT_EQ(startsOf(rowsOf(logPath())), kAllStarts);
    EXPECT_FALSE(rowsOf(logPath()).checked(FieldWork, 0));
    EXPECT_EQ(startsOf(core_->records()), kAllStarts);
    EXPECT_FALSE(editor_->changed());
}

} // namespace
} // namespace records_test
