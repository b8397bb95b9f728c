/*
 * Tests HolidayEntry, which adds a zero-length holiday or vacation record for one day.
 * `addForMissingDay` adds it to the main table and saves at once. `addToDatabase` puts it into an
 * open DatabaseEditor's table, and it reaches the file only when that window closes with a save.
 * Other tests cover a failed save, a missing log file, the one-shot date to show, and the
 * missing-days check flag in the settings.
 */
#include "platform/error.h"
#include "tallyhour/records/database_editor.h"
#include "tallyhour/records/holiday_entry.h"
#include "tests/records/records_fixture.h"

namespace records_test {
namespace {

// Several lines as the memo gives them, with the grid text's separators and quotes in them; in
// the file a line break is "|", so a "|" typed in comes back as a line break.
const QString kComment = QStringLiteral("Whit Monday, \"closed\"\nsite | office\r\n");
// Traced from `kComment`: each line break becomes CR LF, and "site | office" becomes "site \r\n
// office", with the spaces around the bar kept.
const std::string kStoredComment = "Whit Monday, \"closed\"\r\nsite \r\n office\r\n";

// The two ways a record reaches the log: directly for a missing day, or through the database
// window.
enum class Mode { MissingDay, DatabaseWindow };

struct HolidayCase {
    const char* name;
    Mode mode;
    HolidayKind kind;
};

class HolidayRecordTest : public RecordsFixture, public testing::WithParamInterface<HolidayCase> {};

TEST_P(HolidayRecordTest, StoresANoonRecordOfZeroLengthThatRoundTrips) {
    const HolidayCase& c = GetParam();
    DatabaseEditor editor(*core_);
    ASSERT_TRUE(editor.open());
    HolidayEntry entry(*core_);
    // 02-28 already holds the fixture's third record, so the holiday becomes a fourth row for the
    // same day.
    const QDate saturday(2026, 2, 28);
    if (c.mode == Mode::MissingDay) {
        ASSERT_EQ(entry.addForMissingDay(saturday, c.kind, kComment),
                  HolidayEntry::Outcome::Written);
        // The editor was opened before the direct save and is not reloaded, so its table still has
        // three rows.
        EXPECT_EQ(editor.table().rowCount(), 3);
    } else {
        ASSERT_EQ(entry.addToDatabase(editor, saturday, c.kind, kComment),
                  HolidayEntry::Outcome::Written);
        EXPECT_TRUE(editor.changed());
        EXPECT_EQ(rowsOf(logPath()).rowCount(), 3) << "the record waits for the window's save";
        // This single answer is for the save question at close.
        prompts_.answers = {true};
        ASSERT_TRUE(editor.close());
    }
    const Table stored = rowsOf(logPath());
    ASSERT_EQ(stored.rowCount(), 4);
    // The main table keeps the typed "|" and turns only line breaks into CR LF; the "|" becomes a
    // line break only in the file.
    EXPECT_EQ(core_->records().cell(FieldComment, 3).toStdString(),
              "Whit Monday, \"closed\"\r\nsite | office\r\n")
        << "memory keeps the text as typed, line breaks as CR LF";
    const bool holiday = c.kind == HolidayKind::Holiday;
    // Start and end are both noon of the chosen day and the total time is zero; the last two cells
    // follow the kind, True then False for a holiday and False then True for a vacation.
    const std::vector<std::string> expected = {"2026-02-28 12:00:00",
                                               "2026-02-28 12:00:00",
                                               "00:00:00",
                                               "0",
                                               "alice",
                                               kStoredComment,
                                               "True",
                                               "False",
                                               "True",
                                               "0",
                                               "00:00:00",
                                               "",
                                               "n/a",
                                               holiday ? "True" : "False",
                                               holiday ? "False" : "True"};
    EXPECT_EQ(rowOf(stored, 3), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, HolidayRecordTest,
    testing::Values(
        HolidayCase{"MissingDayHoliday", Mode::MissingDay, HolidayKind::Holiday},
        HolidayCase{"MissingDayVacation", Mode::MissingDay, HolidayKind::Vacation},
        HolidayCase{"DatabaseWindowHoliday", Mode::DatabaseWindow, HolidayKind::Holiday},
        HolidayCase{"DatabaseWindowVacation", Mode::DatabaseWindow, HolidayKind::Vacation}),
    [](const testing::TestParamInfo<HolidayCase>& info) { return std::string(info.param.name); });

// When the save fails, the record added to the main table is taken out again and the file bytes
// stay unchanged.
TEST_F(RecordsFixture, AFailedMissingDaySaveLeavesNoRowBehind) {
    const QByteArray before = readFile(logPath());
    FailingRename failing;
    core_->database().useAtomicWriteSteps(failing);
    HolidayEntry entry(*core_);
    EXPECT_THROW(entry.addForMissingDay(QDate(2026, 2, 27), HolidayKind::Vacation, QString()),
                 InOutError);
    EXPECT_EQ(core_->records().rowCount(), 3);
    EXPECT_EQ(readFile(logPath()), before);
}

TEST_F(RecordsFixture, HolidayWithoutTheCurrentFileShowsFileNotFound) {
    ASSERT_TRUE(QFile::remove(logPath()));
    DatabaseEditor editor(*core_);
    HolidayEntry entry(*core_);
    const QDate day(2026, 2, 27);
    // Without the log file, neither path adds a row; each shows the not-found notice and returns
    // `FileNotFound`.
    EXPECT_EQ(entry.addForMissingDay(day, HolidayKind::Holiday, QString()),
              HolidayEntry::Outcome::FileNotFound);
    EXPECT_EQ(entry.addToDatabase(editor, day, HolidayKind::Holiday, QString()),
              HolidayEntry::Outcome::FileNotFound);
    EXPECT_EQ(prompts_.notices.size(), 2);
    EXPECT_EQ(prompts_.notices.value(0), core_->messages().line(13));
    EXPECT_EQ(core_->records().rowCount(), 3);
    // The editor was never opened here, so its table is empty.
    EXPECT_EQ(editor.table().rowCount(), 0);
}

// `takeDateToShow` returns the stored AddMissingWorkDays date once and deletes the key; after that
// it returns the fake clock's day, 2026-03-02.
TEST_F(RecordsFixture, TheDateToShowIsTakenOnceThenToday) {
    Settings& settings = core_->settings();
    HolidayEntry entry(*core_);
    settings.setDate(QStringLiteral("AddMissingWorkDays"), QDate(2026, 2, 25));
    EXPECT_EQ(entry.takeDateToShow(), QDate(2026, 2, 25));
    EXPECT_FALSE(settings.exists(QStringLiteral("AddMissingWorkDays")));
    EXPECT_EQ(entry.takeDateToShow(), QDate(2026, 3, 2));
    // Text that is not a date also yields today, and the key is still removed.
    settings.setText(QStringLiteral("AddMissingWorkDays"), QStringLiteral("someday"));
    EXPECT_EQ(entry.takeDateToShow(), QDate(2026, 3, 2));
    EXPECT_FALSE(settings.exists(QStringLiteral("AddMissingWorkDays")));
}

TEST_F(RecordsFixture, CheckMissingDaysIsStoredAtOnce) {
    HolidayEntry entry(*core_);
    EXPECT_FALSE(entry.checkMissingDays());
    entry.setCheckMissingDays(true);
    // The setter writes the flag to the settings straight away, so a fresh HolidayEntry reads it
    // back.
    EXPECT_TRUE(core_->settings().boolean(QStringLiteral("CheckMissingWorkDays"), false));
    EXPECT_TRUE(HolidayEntry(*core_).checkMissingDays());
}

} // namespace
} // namespace records_test
