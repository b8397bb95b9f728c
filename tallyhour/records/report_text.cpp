/*
 * Turns one summary report run into text lines and sends each line to the ReportOutput as soon as
 * it is built. ReportText pairs the run's parameters with the context's message table and regional
 * formats. Every label is a message table line, with its value text appended straight after it.
 * writeReportHead is called before the record scan and writeReportSections after it, so the daily
 * lines that the scan writes (built by dailyRecordLine) fall between the daily list heading and
 * the holiday counts.
 */
#include "tallyhour/records/report_text.h"

#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/message_table.h"

namespace {

// Message table lines of the report text.
enum ReportLine : int {
    // Each value is the message table line of the label named by it; only the holiday and vacation
    // counts get a ": " added before their value.
    kSummaryReport = 17,
    kHeader = 18,
    kStartDate = 19,
    kEndDate = 20,
    kUsername = 21,
    kDailyRecords = 22,
    kDailyNote = 23,
    kExpected = 24,
    kExpectedNote = 25,
    kWorkDays = 26,
    kWorkHours = 27,
    kPaidDays = 28,
    kPaidHours = 29,
    kTotalExpected = 30,
    kDailyLimit = 31,
    kSum = 32,
    kSumNote = 33,
    kSumHours = 34,
    kSumPaidHours = 35,
    kBalance = 36,
    kBalanceNote = 37,
    kBalanceHours = 38,
    kNoExpectedHours = 39,
    kReliability = 40,
    kReliabilityNote = 41,
    kReliabilityPercent = 42,
    kReliabilityNoData = 43,
    kDetails = 44,
    kRecordsChecked = 45,
    kRecordsMatched = 46,
    kRecordsUnreliable = 47,
    kOnlyWork = 48,
    kOnlyNotWork = 49,
    kBothWork = 50,
    kComment = 51,
    kMadeOn = 52,
    kEndOfReport = 53,
    kRecordsInPeriod = 54,
    kHolidaysFound = 56,
    kVacationsFound = 57,
};

// Holds references only, so it must not outlive the parameters, context and output given to it;
// each free function below builds a fresh one for its single call.
class ReportText {
public:
    ReportText(const ReportParameters& parameters, const ReportContext& context,
               ReportOutput& output)
        : parameters_(parameters), context_(context), output_(output) {}

    void writeHead() {
        line(message(kSummaryReport));
        line({});
        line(message(kHeader));
        line(message(kStartDate) + context_.format.dateText(parameters_.startDate));
        line(message(kEndDate) + context_.format.dateText(parameters_.endDate));
        line(message(kUsername) + parameters_.user);
        line({});
        // The daily list heading is written here, before the scan, because the scan writes the
        // daily lines right after the head; with the daily box off, neither the heading nor its
        // note appears.
        if (parameters_.sections.daily) {
            line(message(kDailyRecords));
            if (parameters_.sections.notes)
                line(message(kDailyNote));
        }
    }

    void writeSections(const ExpectedTime& expected, const ReportFigures& figures) {
        const ReportSections& sections = parameters_.sections;
        line({});
        line(message(kHolidaysFound) + QStringLiteral(": ") +
             QString::number(figures.counts.holidays));
        line(message(kVacationsFound) + QStringLiteral(": ") +
             QString::number(figures.counts.vacations));
        // A blank line closes the daily list only when there was one; the holiday and vacation
        // counts above are written in every case.
        if (sections.daily)
            line({});
        if (sections.expected) {
            line(message(kExpected));
            if (sections.notes)
                line(message(kExpectedNote));
            // The expected fields are shown as their texts stand after the run filled or
            // reconciled them; an empty field leaves its label alone on the line.
            line(message(kWorkDays) + expected.workDays);
            line(message(kWorkHours) + expected.workHours);
            line(message(kPaidDays) + expected.paidDays);
            line(message(kPaidHours) + expected.paidHours);
            // The figures carry a total only when both work hours and paid hours were filled.
            if (figures.totalExpectedHours)
                line(message(kTotalExpected) + *figures.totalExpectedHours);
            line(message(kDailyLimit) + context_.dailyLimitText);
            line({});
        }
        if (sections.sum) {
            line(message(kSum));
            if (sections.notes)
                line(message(kSumNote));
            line(message(kSumHours) + figures.recordedHours);
            // The paid hours repeat the expected paid hours field, and the line is left out when
            // that field is empty.
            if (!expected.paidHours.isEmpty())
                line(message(kSumPaidHours) + expected.paidHours);
            line({});
        }
        if (sections.balance) {
            line(message(kBalance));
            if (sections.notes)
                line(message(kBalanceNote));
            // Without a balance, which needs expected work hours, the line says that there are no
            // expected hours.
            line(figures.balance ? message(kBalanceHours) + *figures.balance
                                 : message(kNoExpectedHours));
            line({});
        }
        if (sections.reliability) {
            line(message(kReliability));
            if (sections.notes)
                line(message(kReliabilityNote));
            // Reliability is absent when no record matched, since it divides by the matched count;
            // the no-data line stands in its place.
            line(figures.reliability ? message(kReliabilityPercent) + *figures.reliability
                                     : message(kReliabilityNoData));
            line({});
        }
        // The details and closing lines follow whatever sections were chosen.
        writeDetails(figures);
    }

    void writeDetails(const ReportFigures& figures) {
        line(message(kDetails));
        line(message(kRecordsChecked) + QString::number(figures.recordsChecked));
        // Records in the period are the matched ones plus those in the period that failed the user
        // or Work test; for example, 10 matched and 3 others give 13.
        line(message(kRecordsInPeriod) +
             QString::number(figures.counts.matched + figures.counts.otherPeriod));
        line(message(kRecordsMatched) + QString::number(figures.counts.matched));
        line(message(kRecordsUnreliable) + QString::number(figures.counts.unreliable));
        // The switch covers all three selections, so exactly one selection line is written.
        switch (parameters_.work) {
        case WorkSelection::Work:
            line(message(kOnlyWork));
            break;
        case WorkSelection::NotWork:
            line(message(kOnlyNotWork));
            break;
        case WorkSelection::Both:
            line(message(kBothWork));
            break;
        }
        // An empty comment writes no comment line at all.
        if (!parameters_.comment.isEmpty())
            line(message(kComment) + parameters_.comment);
        line({});
        // The time stamp is the context's moment of the run, not a clock read here.
        line(message(kMadeOn) + context_.format.dateTimeText(context_.now));
        line({});
        line(message(kEndOfReport));
    }

private:
    QString message(int k) const { return context_.messages.line(k); }
    void line(const QString& text) { output_.line(text); }

    const ReportParameters& parameters_;
    const ReportContext& context_;
    ReportOutput& output_;
};

} // namespace

void writeReportHead(const ReportParameters& parameters, const ReportContext& context,
                     ReportOutput& output) {
    ReportText(parameters, context, output).writeHead();
}

// Joins the stored texts unchanged, as "Start - End --> Total Time (Days) - (WorkTime)".
QString dailyRecordLine(const Table& records, int row) {
    return records.cell(FieldStart, row) + QStringLiteral(" - ") + records.cell(FieldEnd, row) +
           QStringLiteral(" --> ") + records.cell(FieldTotalTime, row) + QStringLiteral(" (") +
           records.cell(FieldDays, row) + QStringLiteral(") - (") +
           records.cell(FieldWorkTime, row) + u')';
}

void writeReportSections(const ReportParameters& parameters, const ExpectedTime& expected,
                         const ReportFigures& figures, const ReportContext& context,
                         ReportOutput& output) {
    ReportText(parameters, context, output).writeSections(expected, figures);
}
