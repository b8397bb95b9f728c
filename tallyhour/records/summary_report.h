#pragma once

#include "platform/regional_format.h"
#include "ui/grid/table.h"

#include <QByteArray>
#include <QChar>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

class MessageTable;

// Which records count by their Work mark: the report window's three-state box.
enum class WorkSelection { Work, NotWork, Both };

// The report's content boxes; all on at program start.
struct ReportSections {
    bool daily = true;
    bool chart = true;
    bool expected = true;
    bool sum = true;
    bool balance = true;
    bool reliability = true;
    bool notes = true;
};

// What the user chose for one run.
struct ReportParameters {
    QDate startDate;
    QDate endDate;
    QString user;
    WorkSelection work = WorkSelection::Both;
    ReportSections sections;
    QString comment;
};

// The four fields of expected days and hours. The user may type them; a run fills the empty
// ones and reconciles the paid days with the records, and they keep their texts between runs.
struct ExpectedTime {
    QString workDays;
    QString workHours;
    QString paidDays;
    QString paidHours;
};

// Where a run writes, as it goes: a run stopped by an error leaves what it wrote so far.
class ReportOutput {
public:
    virtual ~ReportOutput() = default;
    virtual void line(const QString& text) = 0;
    // One bar per matched record: Total Time as a fraction of a day, the record's date, and
    // whether it reached the daily limit (green) or not (red).
    virtual void bar(double value, const QString& label, bool reachedLimit) = 0;
    // The daily limit beside each bar, as a fraction of a day, labelled by the Start text.
    virtual void limitPoint(double value, const QString& label) = 0;
    // The typed paid days differed from the records and were replaced (message line 55).
    virtual void warning(const QString& text) = 0;
};

// What a run reads besides the records: the message table, the regional formats, the
// "DailyLimit" setting's stored text (empty when the key is absent) and the moment of the run.
struct ReportContext {
    const MessageTable& messages;
    RegionalFormat format;
    QChar decimalPoint;
    QString dailyLimitText;
    QDateTime now;
};

// Expected hours for a days text: days x daily limit x 24, fixed with four decimals and the
// given decimal point; empty for empty days. Throws ConvertError when the days text is no number.
QString daysToHours(const QString& days, QTime dailyLimit, QChar decimalPoint);

// One run of the summary report over the records (the main record table or a log read apart):
// the record scan, the paid and expected days (written back into `expected`, whose hours follow
// the days), and the report text, chart and warning written to `output` in their order. Throws
// ConvertError (or the error of a field that does not parse) and stops where it was; the lines
// written so far stay with the output, and `expected` holds what it had at that moment.
void runSummaryReport(const Table& records, const ReportParameters& parameters,
                      ExpectedTime& expected, const ReportContext& context, ReportOutput& output);

// The users of the records for the user list: every non-empty Username in table order, each
// spelling only once regardless of letter case (the first one met is kept).
QStringList reportUsers(const Table& records);

// "SavedReport.txt" bytes: UTF-16LE with a byte-order mark, every line ended by CR LF.
QByteArray savedReportBytes(const QStringList& lines);
