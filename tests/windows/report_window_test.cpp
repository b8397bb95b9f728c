// The report window: its parameters, the report it creates, its chart and the saved report.
#include "tests/windows/window_fixture.h"

#include "tallyhour/commands/command_line.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/windows/report_chart.h"
#include "tallyhour/windows/reportfrm.h"

#include <QApplication>
#include <QBarSet>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedBarSeries>
#include <QTimer>
#include <QToolButton>

#include <string>

namespace {

// Replaces the edit's whole content as if the user typed it. Selecting all first makes the key
// event overwrite the old text, and an empty text is sent as Backspace so the selection is
// deleted. Sending a key event rather than calling setText makes the change arrive as user input.
// The days-to-hours tests rely on that input.
void typeOver(QLineEdit& edit, const QString& text) {
    edit.selectAll();
    QKeyEvent press(QEvent::KeyPress, text.isEmpty() ? Qt::Key_Backspace : Qt::Key_unknown,
                    Qt::NoModifier, text);
    QApplication::sendEvent(&edit, &press);
    ASSERT_EQ(edit.text(), text);
}

// The colour in the middle of a bar's gradient.
QColor shownColor(const QBarSet& set) {
    // A plain brush gives its own colour, and a gradient brush gives the stop at exactly 0.5. A
    // gradient without such a stop yields an invalid QColor, which makes the colour comparisons
    // fail.
    const QGradient* gradient = set.brush().gradient();
    if (gradient == nullptr) {
        return set.brush().color();
    }
    for (const auto& [at, color] : gradient->stops()) {
        if (at == 0.5) {
            return color;
        }
    }
    return {};
}

// February 2026 (the clock stands on Monday 2 March): alice works every weekday, 8 hours each,
// except 07:30 on Tuesday 3rd and 08:30 on Wednesday 4th; Friday 13th is her vacation day; bob
// (also spelled BOB) works the Mondays.
class ReportWindowTest : public WindowFixture {
protected:
    // The loop walks every day of February and skips Saturdays and Sundays, which leaves the 20
    // weekdays from the 2nd to the 27th. Each weekday gets one row for the first user. Mondays (2,
    // 9, 16, 23) also get a row for the second user, appended after it. So the first user's
    // matched records are rows 0, 2, 3, 4, 5, 6, 8 and so on. Row 0 is the 2nd, and the 3rd and
    // 4th follow directly, which the chart test relies on.
    void SetUp() override {
        WindowFixture::SetUp();
        create();
        for (QDate day(2026, 2, 2); day.month() == 2; day = day.addDays(1)) {
            if (day.dayOfWeek() > 5) {
                continue;
            }
            const bool vacation = day.day() == 13;
            // Picks the total by day: 07:30 on the 3rd, 08:30 on the 4th, zero on the vacation
            // day, and 08:00 otherwise. The month sums to 17 × 8 + 7.5 + 8.5 = 152 hours.
            const QString total = day.day() == 3   ? QStringLiteral("07:30:00")
                                  : day.day() == 4 ? QStringLiteral("08:30:00")
                                  : vacation       ? QStringLiteral("00:00:00")
                                                   : QStringLiteral("08:00:00");
            // The 9th uses the upper-case spelling, so matching the user and building the user
            // list must ignore case.
            add(day, total, day.day() == 9 ? "ALICE" : "alice", vacation);
            if (day.dayOfWeek() == 1) {
                add(day, QStringLiteral("04:00:00"), day.day() == 2 ? "bob" : "BOB", false);
            }
        }
    }

    // Appends one row starting at 08:00 and ending at 16:00 on the day. On a vacation day the end
    // equals the start. Days is "0", the work flag is set, and the auto flag is set except on
    // vacation. The total is stored as given and is not derived from the times, so a row can
    // disagree with its times or hold text that does not parse. Returns the new row's index.
    int add(QDate day, const QString& total, const char* user, bool vacation) {
        Table& log = core->records();
        const int r = log.addRow();
        const QString date = day.toString(QStringLiteral("yyyy-MM-dd"));
        log.setCell(FieldStart, r, date + QStringLiteral(" 08:00:00"));
        log.setCell(FieldEnd, r,
                    vacation ? date + QStringLiteral(" 08:00:00")
                             : date + QStringLiteral(" 16:00:00"));
        log.setCell(FieldTotalTime, r, total);
        log.setCell(FieldUsername, r, QString::fromLatin1(user));
        log.setCell(FieldDays, r, QStringLiteral("0"));
        log.setChecked(FieldWork, r, true);
        log.setChecked(FieldAuto, r, !vacation);
        log.setChecked(FieldVacation, r, vacation);
        return r;
    }

    Treportfrm& report() const { return *windows.reportfrm; }
    template <class T> T& in(const char* name) const { return controlOf<T>(report(), name); }
    QLineEdit& edit(const char* name) const { return in<QLineEdit>(name); }
    // The memo's text split at newlines, which is the form every test compares the report in.
    QStringList memoLines() const {
        return in<QPlainTextEdit>("reportmemo").toPlainText().split(u'\n');
    }

    // Opens the window for alice over February.
    void prepareFebruary() {
        // prepare resets the dates from today, so the February dates must be set after it.
        report().prepare();
        in<QDateEdit>("startdate").setDate(QDate(2026, 2, 1));
        in<QDateEdit>("enddate").setDate(QDate(2026, 2, 28));
    }

    QString savedReport() const { return path(QStringLiteral("SavedReport.txt")); }
};

// The defaults run from 31 days before today up to today. Mar 2 gives Jan 30, and after three more
// days Mar 5 gives Feb 2. Once the user changes one date, a later prepare leaves both dates as
// they are.
TEST_F(ReportWindowTest, DatesFollowTodayUntilTheUserChangesOne) {
    QDateEdit& start = in<QDateEdit>("startdate");
    QDateEdit& end = in<QDateEdit>("enddate");
    report().prepare();
    EXPECT_EQ(start.date(), QDate(2026, 1, 30));
    EXPECT_EQ(end.date(), QDate(2026, 3, 2));

    // advance takes seconds, so 3 × 86,400 is three days.
    clock.advance(3 * 86'400);
    report().prepare();
    EXPECT_EQ(start.date(), QDate(2026, 2, 2));
    EXPECT_EQ(end.date(), QDate(2026, 3, 5));

    end.setDate(QDate(2026, 2, 20));
    clock.advance(86'400);
    report().prepare();
    EXPECT_EQ(start.date(), QDate(2026, 2, 2));
    EXPECT_EQ(end.date(), QDate(2026, 2, 20));
}

// Row 0 gives the first spelling of the first user and row 1 that of the second. The upper-case
// rows from the 9th on fold into those entries.
TEST_F(ReportWindowTest, UserListHoldsEachUserOnceInItsFirstSpellingAndSelectsTheFirst) {
    QComboBox& users = in<QComboBox>("username");
    report().prepare();
    ASSERT_EQ(users.count(), 2);
    EXPECT_EQ(users.itemText(0), "alice");
    EXPECT_EQ(users.itemText(1), "bob");
    EXPECT_EQ(users.currentText(), "alice");

    // Rebuilt at each opening, with the selection back on the first user.
    users.setCurrentIndex(1);
    // A row with only its username set is enough to add a third user at the next opening.
    const int r = core->records().addRow();
    core->records().setCell(FieldUsername, r, QStringLiteral("carol"));
    report().prepare();
    EXPECT_EQ(users.count(), 3);
    EXPECT_EQ(users.currentText(), "alice");
}

// The matched count of 20 includes the vacation row and the upper-case row. The working days of 19
// leave out the vacation day. The listed record line is the 3rd, whose stored total of 07:30
// differs from its 8-hour span and is printed as stored.
TEST_F(ReportWindowTest, CreateReportWritesTheReportAndFillsTheExpectedTime) {
    prepareFebruary();
    in<QLineEdit>("commentline").setText(QStringLiteral("checked by HR"));
    in<QPushButton>("createreportbtn").click();

    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    EXPECT_TRUE(prompts.notices.isEmpty());
    const QStringList lines = memoLines();
    for (const char* expected : {"SUMMARY REPORT", "Username : alice",
                                 "2026-02-03 08:00:00 - 2026-02-03 16:00:00 --> 07:30:00 (0) - ()",
                                 "Working days - without paid holidays (day) : 19",
                                 "SUM (hour) : 152.0000", "Total records matched (pcs) : 20",
                                 "Comment by the user : checked by HR", "End of the Report"}) {
        EXPECT_TRUE(lines.contains(QString::fromLatin1(expected))) << expected;
    }
    // 20 weekdays less the vacation day, at the default limit of 8 hours.
    EXPECT_EQ(edit("rworkday").text(), "19");
    // 19 days × 8 hours gives 152, printed with four decimals.
    EXPECT_EQ(edit("rworktime").text(), "152.0000");
    // 1 vacation day × 8 hours gives 8.0000.
    EXPECT_EQ(edit("rpaidday").text(), "1");
    EXPECT_EQ(edit("rpaidtime").text(), "8.0000");

    // A second run replaces the report rather than adding to it.
    in<QPushButton>("createreportbtn").click();
    // Comparing the whole line list catches both appended and duplicated output.
    EXPECT_EQ(memoLines(), lines);
}

// Typing 2 recomputes the hours at once (2 × 8 = 16). Creating the report puts back the records'
// single vacation day and raises message 55 as the only notice.
TEST_F(ReportWindowTest, TypedPaidDaysThatDifferFromTheRecordsAreReplacedWithANotice) {
    prepareFebruary();
    typeOver(edit("rpaidday"), QStringLiteral("2"));
    EXPECT_EQ(edit("rpaidtime").text(), "16.0000");
    in<QPushButton>("createreportbtn").click();
    EXPECT_EQ(prompts.notices, QStringList{core->messages().line(55)});
    EXPECT_EQ(edit("rpaidday").text(), "1");
    EXPECT_EQ(edit("rpaidtime").text(), "8.0000");
}

// Creating the report twice checks that the chart is rebuilt rather than extended. A count of 20
// holds only if the first run's bars are gone.
TEST_F(ReportWindowTest, ChartHasABarPerMatchedRecordGreenFromTheLimitOnAndTheLimitBeside) {
    prepareFebruary();
    in<QPushButton>("createreportbtn").click();
    in<QPushButton>("createreportbtn").click();

    // Bar values are hours divided by 24, a fraction of a day. The limit line sits at the default
    // 8 hours, 8/24 = 1/3.
    const QChart* chart = in<ReportChart>("Chart1").chart();
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->legend()->isVisible());
    EXPECT_TRUE(chart->title().isEmpty());
    const auto* bars = chart->findChild<QStackedBarSeries*>(QStringLiteral("Series1"));
    const auto* limit = chart->findChild<QLineSeries*>(QStringLiteral("Series2"));
    ASSERT_NE(bars, nullptr);
    ASSERT_NE(limit, nullptr);
    QBarSet* reached = bars->findChild<QBarSet*>(QStringLiteral("reached"));
    QBarSet* below = bars->findChild<QBarSet*>(QStringLiteral("below"));
    ASSERT_NE(reached, nullptr);
    ASSERT_NE(below, nullptr);
    EXPECT_EQ(shownColor(*reached), ReportChart::kReachedColor);
    EXPECT_EQ(shownColor(*below), ReportChart::kBelowColor);

    // Only the second run's bars, one per matched record in table order.
    ASSERT_EQ(reached->count(), 20);
    ASSERT_EQ(below->count(), 20);
    ASSERT_EQ(limit->count(), 20);
    struct Bar {
        int index;
        double value;
        bool reachedLimit;
    };
    // Indices are positions among the matched records: 0 is the 2nd (8 h), 1 is the 3rd (7.5 h)
    // and 2 is the 4th (8.5 h).
    const Bar expected[] = {
        {0, 8.0 / 24, true},  // exactly at the limit
        {1, 7.5 / 24, false}, // below it
        {2, 8.5 / 24, true},  // above it
    };
    // In the stacked series each bar's value sits in exactly one of the two sets and the other set
    // holds 0 at that index. The set is chosen by whether the hours reach the limit.
    for (const Bar& bar : expected) {
        QBarSet* shown = bar.reachedLimit ? reached : below;
        QBarSet* other = bar.reachedLimit ? below : reached;
        EXPECT_DOUBLE_EQ(shown->at(bar.index), bar.value) << bar.index;
        EXPECT_EQ(other->at(bar.index), 0.0) << bar.index;
    }
    // The limit line holds the same value at every index, so any point will do.
    EXPECT_DOUBLE_EQ(limit->at(5).y(), 1.0 / 3);
    EXPECT_EQ(limit->pen().color(), ReportChart::kReachedColor);
    EXPECT_EQ(limit->pen().width(), 3);
}

TEST_F(ReportWindowTest, AFieldThatDoesNotParseStopsTheRunKeepingTheLinesSoFar) {
    // Appended after all the month's rows, this becomes the last record in table order even though
    // its date is earlier than the 27th. The run therefore stops only after every valid line.
    add(QDate(2026, 2, 14), QStringLiteral("eight hours"), "alice", false);
    prepareFebruary();
    // Typed working days must survive the failed run. The hours shown are 5 × 8 = 40.
    typeOver(edit("rworkday"), QStringLiteral("5"));
    in<QPushButton>("createreportbtn").click();

    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith(QStringLiteral("ConvertError: ")))
        << prompts.errors[0].toStdString();
    const QStringList lines = memoLines();
    EXPECT_TRUE(lines.contains(
        QStringLiteral("2026-02-27 08:00:00 - 2026-02-27 16:00:00 --> 08:00:00 (0) - ()")));
    EXPECT_FALSE(lines.contains(QStringLiteral("End of the Report")));
    EXPECT_EQ(edit("rworkday").text(), "5");
    EXPECT_EQ(edit("rworktime").text(), "40.0000");
    // Paid days stays empty because the run stopped before filling it.
    EXPECT_EQ(edit("rpaidday").text(), "");
}

struct DaysCase {
    const char* name;
    // Times use the HH:mm:ss form of the settings file.
    const char* dailyLimit; // empty: the setting is absent
    const char* days;
    const char* hours;
};

class DaysToHoursTest : public ReportWindowTest, public testing::WithParamInterface<DaysCase> {};

// Both days fields recompute their hours field as the user types.
TEST_P(DaysToHoursTest, TypingDaysRecomputesTheHours) {
    // For each pair of fields, typing 7 and then overwriting the hours with 9.9999 makes sure the
    // checked value is recomputed from the final days. It cannot be one left over from an earlier
    // step. Cases: 2 × 8 = 16, 1.5 × 8 = 12, 3 × 6 = 18, and emptied days give empty hours.
    const DaysCase& c = GetParam();
    if (*c.dailyLimit != '\0') {
        core->settings().setText(QStringLiteral("DailyLimit"), QString::fromLatin1(c.dailyLimit));
    }
    for (auto [days, hours] : {std::pair{"rworkday", "rworktime"}, {"rpaidday", "rpaidtime"}}) {
        typeOver(edit(days), QStringLiteral("7"));
        edit(hours).setText(QStringLiteral("9.9999"));
        typeOver(edit(days), QString::fromLatin1(c.days));
        EXPECT_EQ(edit(hours).text(), QString::fromLatin1(c.hours)) << days;
    }
    EXPECT_TRUE(prompts.errors.isEmpty());
}

const DaysCase kDaysCases[] = {
    {"TwoDaysDefaultLimit", "", "2", "16.0000"},
    {"HalfDays", "", "1.5", "12.0000"},
    {"SixHourLimit", "06:00:00", "3", "18.0000"},
    {"Emptied", "", "", ""},
};

// Each case's name becomes the test's name suffix.
INSTANTIATE_TEST_SUITE_P(Cases, DaysToHoursTest, testing::ValuesIn(kDaysCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The first typing sets the hours to 2 × 8 = 16. The invalid "2x" raises a single ConvertError and
// leaves those hours unchanged.
TEST_F(ReportWindowTest, DaysThatAreNoNumberShowTheErrorAndKeepTheHours) {
    typeOver(edit("rworkday"), QStringLiteral("2"));
    typeOver(edit("rworkday"), QStringLiteral("2x"));
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith(QStringLiteral("ConvertError: ")))
        << prompts.errors[0].toStdString();
    EXPECT_EQ(edit("rworktime").text(), "16.0000");
}

// What a script gets is what the window shows: the command line reads the same log from the file
// and runs the same report.
TEST_F(ReportWindowTest, TheCommandLineWritesTheWindowsReport) {
    // Writes the in-memory records to the database file, which is where the command line reads the
    // log.
    core->database().saveCurrent(core->records());
    prepareFebruary();
    // The window's choices are set to mirror the command-line arguments below: user, work filter,
    // omitted sections, no notes, 18 working days and the comment.
    in<QComboBox>("username").setCurrentText(QStringLiteral("ALI"));
    in<QCheckBox>("rwork").setCheckState(Qt::Checked);
    in<QCheckBox>("rbalance").setChecked(false);
    in<QCheckBox>("printnotes").setChecked(false);
    edit("rworkday").setText(QStringLiteral("18"));
    in<QLineEdit>("commentline").setText(QStringLiteral("checked by HR"));
    in<QPushButton>("createreportbtn").click();
    ASSERT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();

    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    // The environment hands over the fixture folder, the window's number format and decimal point,
    // and the fixture's clock. This way both runs see the same files, date and formatting.
    const std::optional<int> status =
        runCommandLine({"report", "--from", "2026-02-01", "--to", "2026-02-28", "--user", "ALI",
                        "--work", "yes", "--sections", "daily,expected,sum,reliability",
                        "--no-notes", "--working-days", "18", "--comment", "checked by HR"},
                       outStream, errStream,
                       CommandEnvironment{.programFolder = folder(),
                                          .executablePath = path(QStringLiteral("tallyhour")),
                                          .variables = QProcessEnvironment::systemEnvironment(),
                                          .format = core->environment().format,
                                          .decimalPoint = core->environment().decimalPoint,
                                          .now = clock.now()});
    outStream.flush();
    errStream.flush();
    ASSERT_EQ(status, 0) << err.toStdString();
    // Standard output must equal the window's report lines, each ended by one newline.
    EXPECT_EQ(out, memoLines().join(u'\n') + u'\n');
}

TEST_F(ReportWindowTest, SaveReportWritesUtf16WithCrLfAndOffersToOpenIt) {
    // Before any report the file holds only the byte-order mark.
    in<QPushButton>("savereportbtn").click();
    QFile file(savedReport());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\xFF\xFE"));
    file.close();

    prepareFebruary();
    in<QPushButton>("createreportbtn").click();
    in<QPushButton>("savereportbtn").click();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    ASSERT_TRUE(bytes.startsWith("\xFF\xFE"));
    const QByteArray body = bytes.mid(2);
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(body.constData()), body.size() / 2);
    // Every line, including the last, ends with CR LF.
    EXPECT_EQ(text, memoLines().join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));

    // Unscripted questions answer No: nothing is opened.
    const QString question = QStringLiteral("Open ? ") + savedReport();
    // One question per save, two in all.
    EXPECT_EQ(prompts.questions, (QStringList{question, question}));
    EXPECT_TRUE(prompts.errors.isEmpty());
}

TEST_F(ReportWindowTest, ASaveThatCannotBeWrittenShowsTheErrorAndAsksNothing) {
    // A directory in the file's place makes the write fail. The test then checks that the failure
    // raises a single error, asks no question and leaves the directory in place.
    ASSERT_TRUE(QDir().mkpath(savedReport()));
    prepareFebruary();
    in<QPushButton>("createreportbtn").click();
    in<QPushButton>("savereportbtn").click();
    EXPECT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_TRUE(QFileInfo(savedReport()).isDir());
}

// The main window's Statistics button shows the report window; Cancel closes it, and what was
// typed is there at the next opening.
TEST_F(ReportWindowTest, StatisticsShowsTheWindowAndCancelKeepsTheFields) {
    // Parent of the single-shot timer, so the callback is dropped if it has not run when the test
    // ends.
    QObject scope;
    bool shown = false;
    // The click on the Statistics button returns only after the window closes, so the checks run
    // inside this callback while the window is shown. If Cancel fails to close the window, it is
    // hidden here so the click can return.
    QTimer::singleShot(0, &scope, [&] {
        shown = report().isVisible();
        edit("commentline").setText(QStringLiteral("kept"));
        in<QCheckBox>("rwork").setCheckState(Qt::Checked);
        in<QPushButton>("cancelbtn").click();
        if (report().isVisible()) {
            ADD_FAILURE() << "the report window was left open";
            report().hide();
        }
    });
    windows.mainfrm->findChild<QToolButton*>(QStringLiteral("statisticsbtn"))->click();
    EXPECT_TRUE(shown);
    EXPECT_FALSE(report().isVisible());
    report().prepare();
    EXPECT_EQ(edit("commentline").text(), "kept");
    EXPECT_EQ(in<QCheckBox>("rwork").checkState(), Qt::Checked);
}

} // namespace
