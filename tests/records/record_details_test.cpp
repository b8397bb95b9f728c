/*
 * Tests RecordDetails, the logic behind the dialog for a single record. `editTexts` and
 * `newEntryTexts` fill a RecordTexts. `normalize` rewrites the typed texts and reports whether it
 * changed them. `confirmEdit` writes the row into the main table and saves the file, while
 * `confirmNew` adds a row to an open DatabaseEditor's table to be saved later. The Modified mark
 * follows the dialog's changed state and Work follows the stored WorkType default; other tests
 * cover an unparsable end, a missing file, a failed save and `deleteRecord`.
 */
#include "platform/error.h"
#include "tallyhour/records/database_editor.h"
#include "tallyhour/records/record_details.h"
#include "tests/records/records_fixture.h"

#include <functional>
#include <ostream>

namespace records_test {
namespace {

enum class Mode { NewEntry, Edit };

struct ConfirmCase {
    const char* name;
    Mode mode;
    // The stored default of the WORK box.
    bool workType;
    // What the user typed over the dialog's presets.
    std::function<void(RecordTexts&)> edit;
    // Whether the user's typing marked the dialog changed (a Comment edit does not).
    bool typed;
    // The Modified mark expected on the written row; `start` and `comment` are its expected cells.
    bool modified;
    const char* start;
    const char* comment;
};

// Lets gtest print a case by its name, since the `std::function` member has nothing readable to
// show.
void PrintTo(const ConfirmCase& c, std::ostream* os) {
    *os << c.name;
}

class ConfirmTest : public RecordsFixture, public testing::WithParamInterface<ConfirmCase> {};

// Edit mode works on the last record, which a previous dialog left Modified.
TEST_P(ConfirmTest, WritesTheRecordWithModifiedFromTheDialogAndWorkFromTheDefault) {
    const ConfirmCase& c = GetParam();
    // Row 2 is saved as Modified with Work opposite to the default, so each expected mark can only
    // come from the dialog and the WorkType setting.
    core_->settings().setBoolean(QStringLiteral("WorkType"), c.workType);
    core_->records().setChecked(FieldModified, 2, true);
    core_->records().setChecked(FieldWork, 2, !c.workType);
    core_->database().saveCurrent(core_->records());
    DatabaseEditor editor(*core_);
    ASSERT_TRUE(editor.open());
    RecordDetails details(*core_);

    RecordTexts texts = c.mode == Mode::Edit ? details.editTexts(2) : details.newEntryTexts();
    c.edit(texts);
    // A normalize rewrite counts as a change on its own: " 2026-2-28 7:05:00 " becomes "2026-02-28
    // 07:05:00" and marks the row Modified even though `typed` is false.
    const bool changed = details.normalize(texts) || c.typed;
    const bool work = details.defaultWork();
    const auto outcome = c.mode == Mode::Edit ? details.confirmEdit(2, texts, work, changed)
                                              : details.confirmNew(editor, texts, work, changed);
    ASSERT_EQ(outcome, RecordDetails::Outcome::Written);

    // Edit writes to the main table and new writes to the editor's table; either way the record
    // checked is the last row.
    const Table& table = c.mode == Mode::Edit ? core_->records() : editor.table();
    const int row = table.rowCount() - 1;
    EXPECT_EQ(table.cell(FieldStart, row), c.start);
    EXPECT_EQ(table.cell(FieldComment, row), c.comment);
    EXPECT_EQ(table.checked(FieldModified, row), c.modified);
    EXPECT_EQ(table.checked(FieldWork, row), c.workType);
    EXPECT_EQ(table.cell(FieldUsername, row), "alice");
    EXPECT_EQ(table.cell(FieldPauses, row), "0");
    // Reading with the opposite fallback proves that WorkType is really stored with the chosen
    // value.
    EXPECT_EQ(core_->settings().boolean(QStringLiteral("WorkType"), !c.workType), c.workType);
    if (c.mode == Mode::Edit) {
        // Fields the dialog does not show keep their values, and the file holds the row.
        EXPECT_TRUE(table.checked(FieldAuto, row));
        EXPECT_EQ(table.cell(FieldProject, row), "apollo");
        EXPECT_EQ(table.cell(FieldWorkTime, row), "OK");
        EXPECT_EQ(rowOf(rowsOf(logPath()), row), rowOf(table, row));
    } else {
        // A new entry ends at the clock's current time, with zero total, days and break.
        EXPECT_EQ(table.cell(FieldEnd, row), "2026-03-02 08:00:00");
        EXPECT_EQ(table.cell(FieldTotalTime, row), "00:00:00");
        EXPECT_EQ(table.cell(FieldDays, row), "0");
        EXPECT_EQ(table.cell(FieldBreak, row), "00:00:00");
        EXPECT_FALSE(table.checked(FieldAuto, row));
        EXPECT_EQ(table.cell(FieldWorkTime, row), "n/a");
        EXPECT_EQ(table.cell(FieldProject, row), "");
        EXPECT_FALSE(table.checked(FieldHoliday, row) || table.checked(FieldVacation, row));
        EXPECT_TRUE(editor.changed());
        EXPECT_EQ(rowsOf(logPath()).rowCount(), 3) << "the entry waits for the window's save";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmTest,
    testing::Values(
        ConfirmCase{"UntouchedManualEntry", Mode::NewEntry, false, [](RecordTexts&) {}, false,
                    false, "2026-03-02 08:00:00", ""},
        ConfirmCase{"ManualEntryWithEditedStart", Mode::NewEntry, true,
                    [](RecordTexts& t) { t.start = QStringLiteral("2026-03-02 07:00:00"); }, true,
                    true, "2026-03-02 07:00:00", ""},
        ConfirmCase{"LooseStartIsRewrittenAndMarksModified", Mode::Edit, false,
                    [](RecordTexts& t) { t.start = QStringLiteral(" 2026-2-28 7:05:00 "); }, false,
                    true, "2026-02-28 07:05:00", ""},
        ConfirmCase{"CommentOnlyClearsModified", Mode::Edit, true,
                    [](RecordTexts& t) { t.comment = QStringLiteral("planning, \"q2\""); }, false,
                    false, "2026-02-28 08:00:00", "planning, \"q2\""},
        ConfirmCase{"UntouchedLastRecordTakesTheStoredWork", Mode::Edit, false, [](RecordTexts&) {},
                    false, false, "2026-02-28 08:00:00", ""}),
    [](const testing::TestParamInfo<ConfirmCase>& info) { return std::string(info.param.name); });

// `normalize` rewrites the fields in turn, so start is already fixed when the bad end throws;
// total time is left as typed, and the error text names the bad value.
TEST_F(RecordsFixture, UnparsableEndThrowsWithStartAlreadyRewritten) {
    RecordDetails details(*core_);
    RecordTexts texts = details.editTexts(0);
    texts.start = QStringLiteral("2026-2-26 8:00:00");
    texts.end = QStringLiteral("yesterday");
    texts.totalTime = QStringLiteral("8:00:00");
    try {
        details.normalize(texts);
        FAIL() << "no ConvertError";
    } catch (const ConvertError& e) {
        EXPECT_NE(std::string(e.what()).find("yesterday"), std::string::npos) << e.what();
    }
    EXPECT_EQ(texts.start, "2026-02-26 08:00:00");
    EXPECT_EQ(texts.end, "yesterday");
    EXPECT_EQ(texts.totalTime, "8:00:00");
}

TEST_F(RecordsFixture, WithoutTheCurrentFileNothingIsWrittenAndFileNotFoundShown) {
    ASSERT_TRUE(QFile::remove(logPath()));
    DatabaseEditor editor(*core_);
    RecordDetails details(*core_);
    const RecordTexts texts = details.newEntryTexts();
    // Both confirms return `FileNotFound` and show the not-found notice twice; neither table
    // changes, and the missing file is not created again.
    EXPECT_EQ(details.confirmEdit(0, texts, true, true), RecordDetails::Outcome::FileNotFound);
    EXPECT_EQ(details.confirmNew(editor, texts, true, true), RecordDetails::Outcome::FileNotFound);
    const QString notFound = core_->messages().line(13);
    EXPECT_EQ(prompts_.notices, (QStringList{notFound, notFound}));
    EXPECT_EQ(core_->records().cell(FieldStart, 0), "2026-02-26 08:00:00");
    EXPECT_EQ(editor.table().rowCount(), 0);
    EXPECT_FALSE(editor.changed());
    EXPECT_FALSE(QFileInfo::exists(logPath()));
}

TEST_F(RecordsFixture, AFailedSaveOfAnEditLeavesTableAndFileAsTheyWere) {
    const QByteArray before = readFile(logPath());
    FailingRename failing;
    core_->database().useAtomicWriteSteps(failing);
    RecordDetails details(*core_);
    RecordTexts texts = details.editTexts(1);
    texts.comment = QStringLiteral("lost?");
    // When the save fails, row 1's comment goes back to empty and the file bytes stay unchanged.
    EXPECT_THROW(details.confirmEdit(1, texts, false, true), InOutError);
    EXPECT_EQ(core_->records().cell(FieldComment, 1), "");
    EXPECT_EQ(readFile(logPath()), before);
}

class DeleteRecordTest : public RecordsFixture, public testing::WithParamInterface<bool> {};

// `deleteRecord` asks once; yes removes row 0 from the main table and saves the file, while no
// leaves both with three records.
TEST_P(DeleteRecordTest, DeletesAndSavesOnlyOnYes) {
    const bool yes = GetParam();
    prompts_.answers = {yes};
    RecordDetails details(*core_);
    EXPECT_EQ(details.deleteRecord(0), yes);
    EXPECT_EQ(prompts_.questions, QStringList{core_->messages().line(0)});
    const std::vector<std::string> expected =
        yes ? std::vector<std::string>{"2026-02-27 08:00:00", "2026-02-28 08:00:00"}
            : std::vector<std::string>{"2026-02-26 08:00:00", "2026-02-27 08:00:00",
                                       "2026-02-28 08:00:00"};
    EXPECT_EQ(startsOf(core_->records()), expected);
    EXPECT_EQ(startsOf(rowsOf(logPath())), expected);
}

// Names the two cases Yes and No after the scripted answer.
INSTANTIATE_TEST_SUITE_P(Answers, DeleteRecordTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "Yes" : "No");
                         });

} // namespace
} // namespace records_test
