/*
 * Runs the summary report over a record table. SummaryRun writes the head, then scans every row
 * for the period, user and Work selection. Next it reconciles the expected paid days with the
 * holidays and vacations found and fills empty work days from the weekdays of the period. Last, it
 * turns the scan totals into printed figures and writes the sections. The scan accumulates into
 * one ScanResult that the later steps read, and the expected fields change in place, so a run that
 * throws leaves them as far as it got. Numbers are read and written with the context's decimal
 * point.
 */
#include "tallyhour/records/summary_report.h"

#include "platform/error.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/message_table.h"
#include "tallyhour/recorder/session_texts.h"
#include "tallyhour/records/report_text.h"

#include <cmath>
#include <cstdlib>

namespace {

// What the record scan counts.
struct ScanResult {
    ReportCounts counts;
    // Total Time sums as a fraction of a day, while the Days field sums separately in whole days.
    double totalTimeDays = 0; // sum of Total Time, in days
    qint64 daysSum = 0;
};

// Taken when the "DailyLimit" text is empty or does not parse as a time.
const QTime kDefaultDailyLimit(8, 0, 0);

// Times count as fractions of a day, as the chart plots them (8 hours are 1/3).
double secondsAsDays(qint64 seconds) {
    return seconds / 86'400.0;
}

double dayFraction(QTime time) {
    // Milliseconds are cut to whole seconds first; 08:00 gives 28800 seconds and so 1/3.
    return secondsAsDays(time.msecsSinceStartOfDay() / 1000);
}

// A number the user typed, with the given decimal point and no thousands separator.
double parseDecimal(const QString& text, QChar decimalPoint) {
    QString plain = text.trimmed();
    bool ok = false;
    double value = 0;
    // With a decimal point other than '.', a text holding '.' is refused: with ',' as the point,
    // "1,5" becomes "1.5" and reads 1.5, but "1.5" leaves ok false and throws.
    if (decimalPoint == u'.' || !plain.contains(u'.')) {
        plain.replace(decimalPoint, u'.');
        value = plain.toDouble(&ok);
    }
    // A result that is not finite is refused just like a failed parse.
    if (!ok || !std::isfinite(value)) {
        throw ConvertError(
            QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
    }
    return value;
}

// Qt prints numbers with '.', so swapping it gives the user's decimal point.
QString withDecimalPoint(QString text, QChar decimalPoint) {
    return text.replace(u'.', decimalPoint);
}

QString fixedText(double value, int decimals, QChar decimalPoint) {
    return withDecimalPoint(QString::number(value, 'f', decimals), decimalPoint);
}

// Up to 15 significant digits without trailing zeros: 80 rather than 80.0000.
QString generalText(double value, QChar decimalPoint) {
    return withDecimalPoint(QString::number(value, 'g', 15), decimalPoint);
}

// Upper case of the letters a to z only, as the user test compares.
QString asciiUpper(QStringView text) {
    QString upper = text.toString();
    for (QChar& c : upper) {
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - u'a' + u'A');
    }
    return upper;
}

// An empty selection matches no record, and neither does an empty username; otherwise the
// selection is a substring test, so "dev" (already upper-cased once before the scan) matches
// "Ops-Dev1".
bool userMatches(const QString& upperSelection, QStringView username) {
    return !upperSelection.isEmpty() && !username.isEmpty() &&
           asciiUpper(username).contains(upperSelection);
}

bool workMatches(WorkSelection selection, bool work) {
    switch (selection) {
    case WorkSelection::Work:
        return work;
    case WorkSelection::NotWork:
        return !work;
    case WorkSelection::Both:
        return true;
    }
    // Reached only for a value outside the enum, which then counts as Both.
    return true;
}

// Counts Monday to Friday (ISO days 1 to 5) among `days` consecutive dates from start; a Monday
// start with 7 days gives 5. Holidays are not considered here.
int weekdaysFrom(QDate start, qint64 days) {
    int count = 0;
    for (qint64 i = 0; i < days; ++i) {
        if (start.addDays(i).dayOfWeek() <= 5)
            ++count;
    }
    return count;
}

class SummaryRun {
public:
    // The daily limit is parsed once per run and falls back to 8:00 when the setting does not
    // parse.
    SummaryRun(const Table& records, const ReportParameters& parameters, ExpectedTime& expected,
               const ReportContext& context, ReportOutput& output)
        : records_(records), parameters_(parameters), expected_(expected), context_(context),
          output_(output), texts_(context.format),
          dailyLimit_(
              context.format.parseTime(context.dailyLimitText).value_or(kDefaultDailyLimit)) {}

    void run() {
        // The order matters: the head comes before the scan's daily lines, and paid days are
        // reconciled before the work days are filled, because the work days subtract the paid
        // days.
        writeReportHead(parameters_, context_, output_);
        scan();
        reconcilePaidDays();
        fillWorkDays();
        writeReportSections(parameters_, expected_, figures(), context_, output_);
    }

private:
    void scan() {
        const QDateTime periodStart = parameters_.startDate.startOfDay();
        // The period ends at the start of the day after endDate, and the test below keeps both
        // bounds inclusive.
        const QDateTime periodEnd = parameters_.endDate.addDays(1).startOfDay();
        const QString upperSelection = asciiUpper(parameters_.user);
        for (int row = 0; row < records_.rowCount(); ++row) {
            const QString startText = records_.cell(FieldStart, row);
            if (startText.isEmpty())
                continue;
            const QDateTime start = texts_.toDateTime(startText);
            if (start < periodStart || start > periodEnd)
                continue;
            // Rows without a Total Time are counted nowhere, neither as matched nor as other.
            if (records_.cellView(FieldTotalTime, row).isEmpty())
                continue;
            // In-period rows that fail the user or Work test count as other, which the report adds
            // to matched for the records in the period.
            if (!userMatches(upperSelection, records_.cellView(FieldUsername, row)) ||
                !workMatches(parameters_.work, records_.checked(FieldWork, row))) {
                ++result_.counts.otherPeriod;
                continue;
            }
            addMatched(row, startText, start);
        }
    }

    void addMatched(int row, const QString& startText, const QDateTime& start) {
        ++result_.counts.matched;
        if (records_.checked(FieldHoliday, row))
            ++result_.counts.holidays;
        if (records_.checked(FieldVacation, row))
            ++result_.counts.vacations;
        const QString totalTime = records_.cell(FieldTotalTime, row);
        // One day fraction serves both the sum and the chart bar.
        const double totalDays = secondsAsDays(texts_.toSeconds(totalTime));
        result_.totalTimeDays += totalDays;
        const QString days = records_.cell(FieldDays, row);
        if (!days.isEmpty())
            result_.daysSum += texts_.toInteger(days);
        // Either a Modified mark or a missing Auto mark makes the record unreliable.
        if (records_.checked(FieldModified, row) || !records_.checked(FieldAuto, row))
            ++result_.counts.unreliable;

        if (parameters_.sections.daily)
            output_.line(dailyRecordLine(records_, row));
        if (parameters_.sections.chart) {
            // The bar is green when Total Time reaches the limit: 8:30 is 0.354 of a day, which is
            // at least 0.333 for 8:00.
            const double limit = dayFraction(dailyLimit_);
            output_.bar(totalDays, context_.format.dateText(start.date()), totalDays >= limit);
            output_.limitPoint(limit, startText);
        }
    }

    // A days field set by the program: its hours field follows, as when the user types.
    void setDays(QString& days, QString& hours, const QString& text) {
        // An unchanged text keeps its hours, so hours the user typed for the same days survive.
        if (days == text)
            return;
        hours = daysToHours(text, dailyLimit_, context_.decimalPoint);
        days = text;
    }

    void reconcilePaidDays() {
        const int found = result_.counts.holidays + result_.counts.vacations;
        const QString foundText = QString::number(found);
        // An empty field takes the count silently. A typed value that differs in number is
        // replaced with a warning, while an equal one such as "3" for 2 holidays and 1 vacation
        // keeps its text and hours. A typed text that is not a number throws.
        if (expected_.paidDays.isEmpty()) {
            setDays(expected_.paidDays, expected_.paidHours, foundText);
        } else if (parseDecimal(expected_.paidDays, context_.decimalPoint) != found) {
            setDays(expected_.paidDays, expected_.paidHours, foundText);
            output_.warning(context_.messages.line(kPaidDaysReplaced));
        }
    }

    void fillWorkDays() {
        if (!expected_.workDays.isEmpty())
            return;
        const QDate start = parameters_.startDate;
        // abs counts the span even when the end lies before the start, and +1 includes both end
        // dates; Monday to Friday of one week gives 5.
        const qint64 days = std::abs(start.daysTo(parameters_.endDate)) + 1;
        // After reconcilePaidDays, paid days equal the count found in value; 22 weekdays with 2
        // paid days give 20 work days.
        const int workDays = weekdaysFrom(start, days) - texts_.toInteger(expected_.paidDays);
        setDays(expected_.workDays, expected_.workHours, QString::number(workDays));
    }

    ReportFigures figures() const {
        const QChar point = context_.decimalPoint;
        // Both sums are in days, hence the factor 24: Total Times summing 1.5 days plus Days
        // summing 2 give 36 + 48 = 84.0000 hours.
        const double recorded = result_.totalTimeDays * 24 + double(result_.daysSum) * 24;
        ReportFigures values;
        values.recordsChecked = records_.rowCount();
        values.counts = result_.counts;
        values.recordedHours = fixedText(recorded, 4, point);
        // The general form drops trailing zeros, so 160 and 16 give "176".
        if (!expected_.workHours.isEmpty() && !expected_.paidHours.isEmpty()) {
            values.totalExpectedHours = generalText(parseDecimal(expected_.workHours, point) +
                                                        parseDecimal(expected_.paidHours, point),
                                                    point);
        }
        // The balance subtracts only the expected work hours; 84 recorded against 80 gives 4.0000.
        if (!expected_.workHours.isEmpty())
            values.balance =
                fixedText(recorded - parseDecimal(expected_.workHours, point), 4, point);
        // The share of reliable matched records in percent, two decimals: 8 reliable out of 10
        // gives 80.00.
        if (result_.counts.matched != 0) {
            values.reliability =
                fixedText(double(result_.counts.matched - result_.counts.unreliable) /
                              result_.counts.matched * 100,
                          2, point);
        }
        return values;
    }

    const Table& records_;
    const ReportParameters& parameters_;
    ExpectedTime& expected_;
    const ReportContext& context_;
    ReportOutput& output_;
    SessionTexts texts_;
    QTime dailyLimit_;
    ScanResult result_;
};

} // namespace

QString daysToHours(const QString& days, QTime dailyLimit, QChar decimalPoint) {
    if (days.isEmpty())
        return {};
    // Days times the limit as a day fraction times 24: "2" with 8:00 gives 2 × 1/3 × 24 = 16.0000.
    const double hours = parseDecimal(days, decimalPoint) * dayFraction(dailyLimit) * 24;
    return fixedText(hours, 4, decimalPoint);
}

void runSummaryReport(const Table& records, const ReportParameters& parameters,
                      ExpectedTime& expected, const ReportContext& context, ReportOutput& output) {
    SummaryRun(records, parameters, expected, context, output).run();
}

QStringList reportUsers(const Table& records) {
    QStringList users;
    for (int row = 0; row < records.rowCount(); ++row) {
        const QString name = records.cell(FieldUsername, row);
        // The case-insensitive test keeps the first spelling met, so "ops" after "OPS" is dropped.
        if (!name.isEmpty() && !users.contains(name, Qt::CaseInsensitive))
            users.append(name);
    }
    return users;
}

QByteArray savedReportBytes(const QStringList& lines) {
    // FF FE is the little-endian byte-order mark; each UTF-16 unit then goes low byte first.
    QByteArray bytes("\xFF\xFE", 2);
    for (const QString& text : lines) {
        // Every line gets CR LF, the last one too; characters outside the basic plane go out as
        // their two UTF-16 units.
        for (const QChar c : text + QStringLiteral("\r\n")) {
            const char16_t unit = c.unicode();
            bytes.append(char(unit & 0xFF));
            bytes.append(char(unit >> 8));
        }
    }
    return bytes;
}
