/*
 * Tests runSummaryReport, which reads log records from a Table, keeps those in the period that
 * match the user and work selection, fills or keeps the ExpectedTime fields, and writes report
 * lines, chart bars, limit points and any warning to a ReportOutput. Records are written as Record
 * values and turned into rows by tableOf. RecordingOutput captures everything the report writes,
 * and Expected mirrors ExpectedTime as std::string so results compare and print. The last tests
 * cover daysToHours, reportUsers and savedReportBytes on their own.
 */
#include "tallyhour/records/summary_report.h"

#include "platform/error.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/message_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Texts in the pinned formats; the check boxes as the recorder writes them.
struct Record {
    const char* start;
    // The defaults make an unmodified, automatic eight-hour WORK record of "ann"; each case sets
    // only the fields it tests.
    const char* total = "08:00:00";
    const char* user = "ann";
    bool work = true;
    bool modified = false;
    bool automatic = true;
    // Kept as text: "" shows as "()" in the daily line and "0" as "(0)", while "1.5" stops the run
    // with ConvertError.
    const char* days = "0";
    bool holiday = false;
    bool vacation = false;
};

// A holiday or vacation record as the holiday dialog writes it: noon, zero length, Work.
Record paidDay(const char* noon, bool vacation) {
    // Work keeps its default true; exactly one of holiday and vacation is checked.
    return Record{.start = noon, .total = "00:00:00", .holiday = !vacation, .vacation = vacation};
}

// Builds one row per Record in input order, with the log columns the recorder uses.
Table tableOf(const std::vector<Record>& records) {
    Table table(logRecordColumns());
    for (const Record& r : records) {
        const int row = table.addRow();
        const QString start = QString::fromUtf8(r.start);
        table.setCell(FieldStart, row, start);
        // left(11) keeps "yyyy-MM-dd " with its space, so every record ends at 17:00:00 of its
        // start day; a start such as "s" just gives "s17:00:00".
        table.setCell(FieldEnd, row, start.left(11) + QStringLiteral("17:00:00"));
        table.setCell(FieldTotalTime, row, QString::fromUtf8(r.total));
        table.setCell(FieldUsername, row, QString::fromUtf8(r.user));
        table.setChecked(FieldWork, row, r.work);
        table.setChecked(FieldModified, row, r.modified);
        table.setChecked(FieldAuto, row, r.automatic);
        table.setCell(FieldDays, row, QString::fromUtf8(r.days));
        // Every row's work time cell is "OK", which becomes the "(OK)" at the end of each daily
        // line.
        table.setCell(FieldWorkTime, row, QStringLiteral("OK"));
        table.setChecked(FieldHoliday, row, r.holiday);
        table.setChecked(FieldVacation, row, r.vacation);
    }
    return table;
}

// One chart bar; value is the recorded time as a fraction of 24 hours, as the chart test shows
// with 8 h = 8/24.
struct Bar {
    double value;
    std::string label;
    bool reachedLimit;
    bool operator==(const Bar&) const = default;
};

struct LimitPoint {
    double value;
    std::string label;
    bool operator==(const LimitPoint&) const = default;
};

// Keeps every call the report makes, in order, for the tests to inspect.
class RecordingOutput final : public ReportOutput {
public:
    void line(const QString& text) override { lines.push_back(text.toStdString()); }
    void bar(double value, const QString& label, bool reachedLimit) override {
        bars.push_back({value, label.toStdString(), reachedLimit});
    }
    void limitPoint(double value, const QString& label) override {
        limitPoints.push_back({value, label.toStdString()});
    }
    void warning(const QString& text) override {
        warnings.push_back(text.toStdString());
        // Counts the lines written before the latest warning, so a test can find the line just
        // ahead of it.
        linesBeforeWarning = lines.size();
    }

    bool hasLine(const std::string& text) const {
        return std::find(lines.begin(), lines.end(), text) != lines.end();
    }

    std::vector<std::string> lines;
    std::vector<Bar> bars;
    std::vector<LimitPoint> limitPoints;
    std::vector<std::string> warnings;
    size_t linesBeforeWarning = 0;
};

// Splits at each newline. Text after the last newline is dropped, which is why the report strings
// end with one, and two newlines in a row give an empty line.
std::vector<std::string> linesOf(const char* text) {
    std::vector<std::string> lines;
    std::string current;
    for (const char* c = text; *c != '\0'; ++c) {
        if (*c == '\n') {
            lines.push_back(current);
            current.clear();
        } else {
            current += *c;
        }
    }
    return lines;
}

// Runs of the report with the built-in messages, ISO formats and the period of June 2026,
// which starts on a Monday.
class SummaryReportTest : public testing::Test {
protected:
    // now fixes the moment in the closing "Report was made" line; an empty dailyLimit leaves the
    // limit at eight hours, as the 80-hour totals show.
    ReportContext context(QChar decimalPoint = u'.', const char* dailyLimit = "") const {
        return ReportContext{
            .messages = messages_,
            .format = RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")),
            .decimalPoint = decimalPoint,
            .dailyLimitText = QString::fromUtf8(dailyLimit),
            .now = QDateTime(QDate(2026, 6, 15), QTime(9, 30))};
    }
    static ReportParameters period(QDate start, QDate end, const char* user = "ann") {
        ReportParameters parameters;
        parameters.startDate = start;
        parameters.endDate = end;
        parameters.user = QString::fromUtf8(user);
        return parameters;
    }
    static ReportParameters twoWeeks(const char* user = "ann") {
        // 1 to 14 June 2026 holds two Monday-to-Friday weeks: ten working days and 80 hours when
        // nothing is typed or paid.
        return period(QDate(2026, 6, 1), QDate(2026, 6, 14), user);
    }

    MessageTable messages_;
};

// ExpectedTime as std::string, so EXPECT_EQ can compare and print it; the order is work days, work
// hours, paid days, paid hours.
struct Expected {
    std::string workDays;
    std::string workHours;
    std::string paidDays;
    std::string paidHours;
    bool operator==(const Expected&) const = default;
};

void PrintTo(const Expected& e, std::ostream* os) {
    *os << "{" << e.workDays << ", " << e.workHours << ", " << e.paidDays << ", " << e.paidHours
        << "}";
}

Expected textsOf(const ExpectedTime& e) {
    return {e.workDays.toStdString(), e.workHours.toStdString(), e.paidDays.toStdString(),
            e.paidHours.toStdString()};
}

ExpectedTime fieldsOf(const Expected& e) {
    return {QString::fromStdString(e.workDays), QString::fromStdString(e.workHours),
            QString::fromStdString(e.paidDays), QString::fromStdString(e.paidHours)};
}

// One run over twoWeeks: the records, the selection, the texts typed into the fields before the
// run, the context, and what the fields, lines and warning must be after it.
struct RunCase {
    const char* name;
    std::vector<Record> records;
    // A record matches when its user contains this one in any case. "ann" matches "ANN", "Joanna"
    // and "hannah" but not "an n" or "", so 3 of 5; an empty user matches nothing, not even an
    // empty one.
    const char* user = "ann";
    // Work matches only WORK-checked records: the holiday and the 06-05 record match, and the
    // holiday takes one day off. NotWork keeps only the unchecked record, so no holiday is found,
    // and Both matches all three.
    WorkSelection work = WorkSelection::Both;
    // Empty texts are fields left blank. In typed_matching_fields_kept the typed 8 days and 60 h
    // stay, the total expected is 60 + 7.5 = 67.5 and the balance 0 − 60; typed paid days that
    // differ from those found are replaced, with a warning.
    Expected typed{};
    // comma_decimal_point keeps the typed 9 and 70,5 and fills in 1 and 8,0000. SUM is 8.5, the
    // balance 8.5 − 70.5 = −62 and the total 70.5 + 8 = 78.5, all written with a comma.
    char16_t decimalPoint = u'.';
    // own_daily_limit: at 07:30:00 the 9 remaining days give 67.5 h and the vacation day 7.5 h, 75
    // in total. An unreadable limit such as "soon" counts as eight hours but is printed as given.
    const char* dailyLimit = "";
    Expected result{};
    // Lines the report must hold.
    std::vector<std::string> lines;
    // Set where the report must warn exactly once, with message 55.
    bool warned = false;
};

void PrintTo(const RunCase& c, std::ostream* os) {
    *os << c.name;
}

class SummaryRunTest : public SummaryReportTest, public testing::WithParamInterface<RunCase> {};

TEST_P(SummaryRunTest, CountsFillsTheFieldsAndWritesTheResults) {
    const RunCase& c = GetParam();
    ReportParameters parameters = twoWeeks(c.user);
    parameters.work = c.work;
    // Passed by reference: the run writes its results back into these fields.
    ExpectedTime expected = fieldsOf(c.typed);
    RecordingOutput output;

    runSummaryReport(tableOf(c.records), parameters, expected,
                     context(c.decimalPoint, c.dailyLimit), output);

    EXPECT_EQ(textsOf(expected), c.result);
    for (const std::string& line : c.lines)
        EXPECT_TRUE(output.hasLine(line)) << "missing: " << line;
    if (c.warned) {
        EXPECT_EQ(output.warnings, std::vector<std::string>{messages_.line(55).toStdString()});
        // Shown after the daily list, before the counts under it.
        EXPECT_EQ(output.lines.at(output.linesBeforeWarning - 1).substr(0, 10), "2026-06-03");
    } else {
        EXPECT_TRUE(output.warnings.empty());
    }
}

// two_weeks_one_vacation: the vacation takes 1 of the 10 days, leaving 9 days and 72 h. SUM is 0
// because paid days record 00:00:00, so the balance is 0 − 72. one_of_three_unreliable:
// reliability 2/3 = 66.67 counts only the modified record against it, and SUM 48 is 8 + 8 + 32,
// since the days "1" record adds one 24-hour day. With no records, reliability reads "no data
// available".
INSTANTIATE_TEST_SUITE_P(
    Cases, SummaryRunTest,
    testing::Values(
        RunCase{.name = "two_weeks_one_vacation",
                .records = {paidDay("2026-06-03 12:00:00", true)},
                .result = {"9", "72.0000", "1", "8.0000"},
                .lines = {"Total expected working hours (hour) : 80",
                          "Vacation days found (day): 1", "Holidays found (day): 0",
                          "SUM of paid holiday (hour) : 8.0000", "Balance (hour) : -72.0000"}},
        RunCase{.name = "one_of_three_unreliable",
                .records = {{.start = "2026-06-02 08:00:00"},
                            {.start = "2026-06-03 08:00:00", .modified = true},
                            {.start = "2026-06-04 08:00:00", .days = "1"}},
                .result = {"10", "80.0000", "0", "0.0000"},
                .lines = {"Reliability (%) : 66.67", "Total records matched (pcs) : 3",
                          "Modified or non-automatic records (pcs) : 1", "SUM (hour) : 48.0000"}},
        RunCase{.name = "manual_entry_unreliable",
                .records = {{.start = "2026-06-02 08:00:00", .automatic = false}},
                .result = {"10", "80.0000", "0", "0.0000"},
                .lines = {"Reliability (%) : 0.00"}},
        RunCase{.name = "no_records",
                .records = {},
                .result = {"10", "80.0000", "0", "0.0000"},
                .lines = {"SUM (hour) : 0.0000", "Reliability (%) : no data available",
                          "Total records matched (pcs) : 0", "Total records checked (pcs) : 0"}},
        RunCase{.name = "period_limits_and_restart_markers",
                .records = {{.start = "2026-05-31 23:59:59"},
                            {.start = "2026-06-15 00:00:00"},
                            {.start = "2026-06-15 00:00:01"},
                            {.start = "2026-06-05 08:00:00", .total = ""}},
                .result = {"10", "80.0000", "0", "0.0000"},
                .lines = {"Total records checked (pcs) : 4",
                          "Total records meet the selection period (pcs) : 1",
                          "Total records matched (pcs) : 1", "SUM (hour) : 8.0000"}},
        RunCase{.name = "user_inside_any_case",
                .records = {{.start = "2026-06-02 08:00:00", .user = "ANN"},
                            {.start = "2026-06-03 08:00:00", .user = "Joanna"},
                            {.start = "2026-06-04 08:00:00", .user = "hannah"},
                            {.start = "2026-06-05 08:00:00", .user = "an n"},
                            {.start = "2026-06-08 08:00:00", .user = ""}},
                .result = {"10", "80.0000", "0", "0.0000"},
                .lines = {"Total records meet the selection period (pcs) : 5",
                          "Total records matched (pcs) : 3"}},
        RunCase{.name = "empty_selection_matches_nothing",
                .records = {{.start = "2026-06-02 08:00:00", .user = "ANN"},
                            {.start = "2026-06-03 08:00:00", .user = ""}},
                .user = "",
                .result = {"10", "80.0000", "0", "0.0000"},
                .lines = {"Username : ", "Total records meet the selection period (pcs) : 2",
                          "Total records matched (pcs) : 0"}},
        RunCase{.name = "work_checked",
                .records = {paidDay("2026-06-03 12:00:00", false),
                            {.start = "2026-06-04 08:00:00", .work = false},
                            {.start = "2026-06-05 08:00:00"}},
                .work = WorkSelection::Work,
                .result = {"9", "72.0000", "1", "8.0000"},
                .lines = {"Total records matched (pcs) : 2", "Holidays found (day): 1",
                          "Calculated only from WORK marked entries !"}},
        RunCase{.name = "work_unchecked",
                .records = {paidDay("2026-06-03 12:00:00", false),
                            {.start = "2026-06-04 08:00:00", .work = false},
                            {.start = "2026-06-05 08:00:00"}},
                .work = WorkSelection::NotWork,
                .result = {"10", "80.0000", "0", "0.0000"},
                .lines = {"Total records matched (pcs) : 1", "Holidays found (day): 0",
                          "Calculated only from NOT WORK marked entries !"}},
        RunCase{.name = "work_both",
                .records = {paidDay("2026-06-03 12:00:00", false),
                            {.start = "2026-06-04 08:00:00", .work = false},
                            {.start = "2026-06-05 08:00:00"}},
                .result = {"9", "72.0000", "1", "8.0000"},
                .lines = {"Total records matched (pcs) : 3", "Holidays found (day): 1",
                          "Calculated from both, WORK and NOT WORK marked entries !"}},
        RunCase{.name = "typed_paid_days_replaced",
                .records = {paidDay("2026-06-03 12:00:00", false)},
                .typed = {"", "", "2", "16.0000"},
                .result = {"9", "72.0000", "1", "8.0000"},
                .lines = {"Paid holiday (day) : 1"},
                .warned = true},
        RunCase{
            .name = "typed_matching_fields_kept",
            .records = {paidDay("2026-06-03 12:00:00", false)},
            .typed = {"8", "60", "1.0", "7.5"},
            .result = {"8", "60", "1.0", "7.5"},
            .lines = {"Total expected working hours (hour) : 67.5", "Balance (hour) : -60.0000"}},
        RunCase{.name = "comma_decimal_point",
                .records = {paidDay("2026-06-03 12:00:00", true),
                            {.start = "2026-06-04 08:00:00", .total = "08:30:00"}},
                .typed = {"9", "70,5", "", ""},
                .decimalPoint = u',',
                .result = {"9", "70,5", "1", "8,0000"},
                .lines = {"SUM (hour) : 8,5000", "Balance (hour) : -62,0000",
                          "Total expected working hours (hour) : 78,5",
                          "Reliability (%) : 100,00"}},
        RunCase{.name = "own_daily_limit",
                .records = {paidDay("2026-06-03 12:00:00", true)},
                .dailyLimit = "07:30:00",
                .result = {"9", "67.5000", "1", "7.5000"},
                .lines = {"Total expected working hours (hour) : 75",
                          "Daily worktime limit defined by the user (hh:mm:ss) : 07:30:00"}},
        RunCase{.name = "unreadable_daily_limit_is_eight_hours",
                .records = {},
                .dailyLimit = "soon",
                .result = {"10", "80.0000", "0", "0.0000"},
                .lines = {"Daily worktime limit defined by the user (hh:mm:ss) : soon"}}),
    [](const testing::TestParamInfo<RunCase>& info) { return std::string(info.param.name); });

// A non-empty work-days field survives a later run, so the run over 1 to 5 June keeps "10" and
// "80.0000". Once that field is emptied, the third run counts five weekdays and replaces the hours
// with 5 × 8 = 40, although the hours field still held text.
TEST_F(SummaryReportTest, ASecondRunKeepsTheWorkingDaysUntilEmptied) {
    const Table records = tableOf({});
    ExpectedTime expected;
    RecordingOutput first;
    runSummaryReport(records, twoWeeks(), expected, context(), first);
    ASSERT_EQ(expected.workDays, QStringLiteral("10"));

    RecordingOutput second;
    runSummaryReport(records, period(QDate(2026, 6, 1), QDate(2026, 6, 5)), expected, context(),
                     second);
    EXPECT_EQ(expected.workDays, QStringLiteral("10"));
    EXPECT_EQ(expected.workHours, QStringLiteral("80.0000"));

    expected.workDays.clear();
    RecordingOutput third;
    runSummaryReport(records, period(QDate(2026, 6, 1), QDate(2026, 6, 5)), expected, context(),
                     third);
    EXPECT_EQ(expected.workDays, QStringLiteral("5"));
    EXPECT_EQ(expected.workHours, QStringLiteral("40.0000"));
}

TEST_F(SummaryReportTest, AnEndBeforeTheStartCountsTheDaysFromTheStartOnward) {
    ExpectedTime expected;
    RecordingOutput output;
    // Friday back to Monday: four days from the Friday, of which two are weekdays.
    runSummaryReport(tableOf({}), period(QDate(2026, 6, 5), QDate(2026, 6, 2)), expected, context(),
                     output);
    EXPECT_EQ(expected.workDays, QStringLiteral("2"));
}

// One way a run can fail: a record cell or a typed field that does not parse, with a name for the
// trace.
struct BrokenField {
    const char* name;
    Record record;
    ExpectedTime typed;
};

TEST_F(SummaryReportTest, AFieldThatDoesNotParseStopsTheRunAndKeepsTheLinesSoFar) {
    // The start is not in yyyy-MM-dd HH:mm:ss, "eight" is no time, days must be whole, "one" is no
    // number, and "7O" holds a letter O.
    const BrokenField cases[] = {
        {"start", {.start = "June 4th"}, {}},
        {"total_time", {.start = "2026-06-04 08:00:00", .total = "eight"}, {}},
        {"days", {.start = "2026-06-04 08:00:00", .days = "1.5"}, {}},
        {"paid_days", {.start = "2026-06-04 08:00:00"}, {"", "", "one", ""}},
        {"working_hours", {.start = "2026-06-04 08:00:00"}, {"9", "7O", "0", "0.0000"}},
    };
    for (const BrokenField& c : cases) {
        SCOPED_TRACE(c.name);
        // The good 02 June record comes first, so its daily line is written before the broken row
        // throws.
        const Table records = tableOf({{.start = "2026-06-02 08:00:00"}, c.record});
        ExpectedTime expected = c.typed;
        RecordingOutput output;
        EXPECT_THROW(runSummaryReport(records, twoWeeks(), expected, context(), output),
                     ConvertError);
        // Index 9 is the first daily line: the seven opening lines and the section's title and
        // note come before it, as in kFullReport.
        ASSERT_GE(output.lines.size(), 10u);
        EXPECT_EQ(output.lines[9],
                  "2026-06-02 08:00:00 - 2026-06-02 17:00:00 --> 08:00:00 (0) - (OK)");
        // Nothing after the daily list is written, and the fields hold what they had.
        EXPECT_FALSE(output.hasLine("DETAILS"));
        EXPECT_EQ(textsOf(expected), textsOf(c.typed));
    }
}

// Expected lines for reportFor with every section on. Ann's 02 June record with days "" shows
// "()". Bob's record is checked and in the period but not matched, giving 3, 3 and 2. The holiday
// records 00:00:00, so SUM is 8 and the balance 8 − 72 = −64.
const char* const kFullReport = R"(SUMMARY REPORT

HEADER
Start Date : 2026-06-01
End Date : 2026-06-14
Username : ann

DAILY RECORD INFORMATION
Note : recorded start and end time during the selected period (full day)-(daily worktime reached)
2026-06-02 08:00:00 - 2026-06-02 17:00:00 --> 08:00:00 () - (OK)
2026-06-03 12:00:00 - 2026-06-03 17:00:00 --> 00:00:00 (0) - (OK)

Holidays found (day): 1
Vacation days found (day): 0

EXPECTED WORKDAY AND TIME
Note : expected working day, working time and holiday information for the selected period defined by the user
Working days - without paid holidays (day) : 9
Working hours - without paid holidays  (hour) : 72.0000
Paid holiday (day) : 1
Paid holiday (hour) : 8.0000
Total expected working hours (hour) : 80
Daily worktime limit defined by the user (hh:mm:ss) : 08:00:00

SUM OF THE RECORDED HOURS
Note : sum of the recorded hours expressed in decimal number
SUM (hour) : 8.0000
SUM of paid holiday (hour) : 8.0000

BALANCE
Note : difference between the expected and recorded hours
Balance (hour) : -64.0000

RELIABILITY
Note : reliability shows the rate of the unmodified and automatically recorded entries. If reliability is 100%, than it means that all records was entered automatically without any modification by the user.
Reliability (%) : 100.00

DETAILS
Total records checked (pcs) : 3
Total records meet the selection period (pcs) : 3
Total records matched (pcs) : 2
Modified or non-automatic records (pcs) : 0
Calculated from both, WORK and NOT WORK marked entries !

Report was made by Tallyhour on 2026-06-15 09:30:00

End of the Report
)";

// Only the header, the counts, the details and the closing lines stay.
const char* const kBareReport = R"(SUMMARY REPORT

HEADER
Start Date : 2026-06-01
End Date : 2026-06-14
Username : ann


Holidays found (day): 1
Vacation days found (day): 0
DETAILS
Total records checked (pcs) : 3
Total records meet the selection period (pcs) : 3
Total records matched (pcs) : 2
Modified or non-automatic records (pcs) : 0
Calculated from both, WORK and NOT WORK marked entries !
Comment by the user : checked by Bob

Report was made by Tallyhour on 2026-06-15 09:30:00

End of the Report
)";

class ReportTextTest : public SummaryReportTest {
protected:
    // Three records in the period: ann's work day with an empty days cell, a holiday, and bob's
    // day, which the user "ann" does not match.
    std::vector<std::string> reportFor(const ReportParameters& parameters) {
        const Table records = tableOf({{.start = "2026-06-02 08:00:00", .days = ""},
                                       paidDay("2026-06-03 12:00:00", false),
                                       {.start = "2026-06-04 08:00:00", .user = "bob"}});
        ExpectedTime expected;
        RecordingOutput output;
        runSummaryReport(records, parameters, expected, context(u'.', "08:00:00"), output);
        return output.lines;
    }
};

TEST_F(ReportTextTest, EverySectionWithNotes) {
    // Compared line by line, blank lines included.
    EXPECT_EQ(reportFor(twoWeeks()), linesOf(kFullReport));
}

TEST_F(ReportTextTest, WithoutNotesOnlyTheNoteLinesGo) {
    ReportParameters parameters = twoWeeks();
    parameters.sections.notes = false;
    std::vector<std::string> expected;
    for (const std::string& line : linesOf(kFullReport)) {
        // Only the note lines drop out; titles, blanks and counts stay in place.
        if (!line.starts_with("Note : "))
            expected.push_back(line);
    }
    EXPECT_EQ(reportFor(parameters), expected);
}

TEST_F(ReportTextTest, AllContentOffWithAComment) {
    ReportParameters parameters = twoWeeks();
    // Every content section is off while notes stay on. As kBareReport shows, the notes go with
    // their sections, the holiday counts and DETAILS remain, and the comment follows the details.
    parameters.sections = {.daily = false,
                           .chart = false,
                           .expected = false,
                           .sum = false,
                           .balance = false,
                           .reliability = false,
                           .notes = true};
    parameters.comment = QStringLiteral("checked by Bob");
    EXPECT_EQ(reportFor(parameters), linesOf(kBareReport));
}

// Bob's record is not matched, so the four records give three bars.
TEST_F(SummaryReportTest, ChartHasABarAndALimitPointPerMatchedRecord) {
    const Table records = tableOf({{.start = "2026-06-02 08:00:00", .total = "08:00:00"},
                                   {.start = "2026-06-03 08:00:00", .total = "07:59:59"},
                                   {.start = "2026-06-04 08:00:00", .user = "bob"},
                                   {.start = "2026-06-05 07:00:00", .total = "12:00:00"}});
    ReportParameters parameters = twoWeeks();
    ExpectedTime expected;
    RecordingOutput output;
    runSummaryReport(records, parameters, expected, context(), output);

    // The default eight-hour limit as a fraction of a day. Each limit point carries it, labelled
    // with the record's full start, while bars are labelled with the date only.
    const double limit = 8.0 / 24;
    // Bars hold total time over 86400 s: 08:00:00 reaches the limit exactly, 07:59:59 falls one
    // second short, and 12:00:00 is 0.5.
    EXPECT_EQ(output.bars, (std::vector<Bar>{{limit, "2026-06-02", true},
                                             {(8.0 * 3600 - 1) / 86400, "2026-06-03", false},
                                             {0.5, "2026-06-05", true}}));
    EXPECT_EQ(output.limitPoints, (std::vector<LimitPoint>{{limit, "2026-06-02 08:00:00"},
                                                           {limit, "2026-06-03 08:00:00"},
                                                           {limit, "2026-06-05 07:00:00"}}));

    parameters.sections.chart = false;
    RecordingOutput withoutChart;
    // The same run without the chart writes no bars or limit points and exactly the same lines.
    runSummaryReport(records, parameters, expected, context(), withoutChart);
    EXPECT_TRUE(withoutChart.bars.empty());
    EXPECT_TRUE(withoutChart.limitPoints.empty());
    EXPECT_EQ(withoutChart.lines, output.lines);
}

TEST(DaysToHours, FixedFourDecimalsWithTheDecimalPoint) {
    struct Case {
        const char* days;
        QTime limit;
        char16_t point;
        const char* hours;
    };
    // Days times the daily limit in hours, written with four decimals and the given decimal point.
    // "0,5" at 07:30 gives 3,7500, " 1.25 " is trimmed and gives 10.0000, "1000" gets no group
    // separator, a negative passes, and empty stays empty.
    const Case cases[] = {
        {"2", QTime(8, 0), u'.', "16.0000"},      {"", QTime(8, 0), u'.', ""},
        {"0,5", QTime(7, 30), u',', "3,7500"},    {" 1.25 ", QTime(8, 0), u'.', "10.0000"},
        {"1000", QTime(8, 0), u',', "8000,0000"}, {"-1", QTime(8, 0), u'.', "-8.0000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(daysToHours(QString::fromUtf8(c.days), c.limit, c.point),
                  QString::fromUtf8(c.hours))
            << c.days;
    }
    // Throws on plain text, on "inf", and on whichever of comma or dot is not the given decimal
    // point, as in "1,000" with '.'.
    for (const auto& [days, point] :
         {std::pair{"x", u'.'}, std::pair{"1.5", u','}, std::pair{"1,5", u'.'},
          std::pair{"1,000", u'.'}, std::pair{"inf", u'.'}}) {
        EXPECT_THROW(daysToHours(QString::fromUtf8(days), QTime(8, 0), point), ConvertError)
            << days;
    }
}

// Distinct users, compared ignoring case, in order of first appearance and spelled as first seen.
// Empty names are skipped, and an empty table gives an empty list; the start "s" plays no part.
TEST(ReportUsers, DistinctInAnyCaseFirstSpellingKeptEmptySkipped) {
    const Table records = tableOf({{.start = "s", .user = "ann"},
                                   {.start = "s", .user = ""},
                                   {.start = "s", .user = "Bob"},
                                   {.start = "s", .user = "ANN"},
                                   {.start = "s", .user = "bob"},
                                   {.start = "s", .user = "Joanna"}});
    EXPECT_EQ(reportUsers(records), (QStringList{QStringLiteral("ann"), QStringLiteral("Bob"),
                                                 QStringLiteral("Joanna")}));
    EXPECT_TRUE(reportUsers(Table(logRecordColumns())).isEmpty());
}

TEST(SavedReportBytes, Utf16LittleEndianWithMarkAndCrLfAfterEveryLine) {
    // An empty report is just the little-endian byte order mark FF FE.
    EXPECT_EQ(savedReportBytes({}), QByteArray("\xFF\xFE", 2));
    // The length is given because the bytes hold zeros. 20 = 2 for the mark, 8 for "A", é and CR
    // LF, 4 for the empty line's CR LF, and 6 for U+202F with CR LF, each code unit low byte
    // first.
    const QByteArray expected("\xFF\xFE"
                              "A\0\xE9\0\r\0\n\0"
                              "\r\0\n\0"
                              "\x2F\x20\r\0\n\0",
                              20);
    EXPECT_EQ(savedReportBytes({QStringLiteral("A\u00E9"), QString(), QStringLiteral("\u202F")}),
              expected);
}

} // namespace
