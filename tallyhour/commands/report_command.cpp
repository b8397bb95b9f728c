/*
 * Runs the summary report from the command line. It reads the settings in the data folder and
 * converts the given working and paid days to hours against the daily limit. It then loads the
 * language messages and the records, fills the report parameters with defaults for anything left
 * out, and runs the report. Every line passes through CommandOutput, which prints it at once or,
 * when an output file is named, holds it until the run has finished and then writes it in one
 * atomic write.
 */
#include "tallyhour/commands/report_command.h"

#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "tallyhour/commands/log_reading.h"
#include "tallyhour/commands/usage_error.h"
#include "tallyhour/recorder/language_selection.h"
#include "tallyhour/recorder/log_database.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/message_table.h"
#include "tallyhour/recorder/settings.h"

#include <QFileInfo>

namespace {

// The daily limit used when the settings give no DailyLimit; days are turned into hours against
// it.
const QTime kDefaultDailyLimit(8, 0, 0);
// With neither --from nor --to, the period runs from 31 days before today through today.
constexpr int kDefaultPeriodDays = 31;

// The command line shows no window, so a forms language file has nothing to translate.
class NoWindows : public FormsLanguage {
public:
    void setLanguageFile(const QString&) override {}
};

// Prints each line as the run writes it, or keeps the lines for the report file.
class CommandOutput : public ReportOutput {
public:
    CommandOutput(QTextStream& out, QTextStream& err, bool keepLines)
        : out_(out), err_(err), keep_(keepLines) {}

    // keep_ is fixed at construction, so a run either prints every line as it comes or keeps every
    // line for the file, never a mix.
    void line(const QString& text) override {
        if (keep_)
            lines_.append(text);
        else
            out_ << text << '\n';
    }
    // The command output has nothing to draw on, so the chart's bar and limit-point calls leave no
    // trace.
    void bar(double, const QString&, bool) override {}
    void limitPoint(double, const QString&) override {}
    void warning(const QString& text) override { err_ << "tallyhour: " << text << Qt::endl; }

    const QStringList& lines() const { return lines_; }

private:
    QTextStream& out_;
    QTextStream& err_;
    bool keep_;
    QStringList lines_;
};

// The option name only labels the message: a ConvertError from daysToHours becomes a UsageError
// that quotes the text and the option, so bad days end as bad usage, not as a failed report.
QString hoursFor(const QString& days, QTime dailyLimit, QChar decimalPoint, const char* option) {
    try {
        return daysToHours(days, dailyLimit, decimalPoint);
    } catch (const ConvertError&) {
        throw UsageError(QStringLiteral("invalid number '%1' for '%2'")
                             .arg(days, QLatin1String(option))
                             .toStdString());
    }
}

} // namespace

void runReportCommand(const ReportOptions& options, const CommandEnvironment& environment,
                      QTextStream& out, QTextStream& err) {
    const QString data = dataFolderPath(environment.programFolder, environment.variables);
    // The settings are read once here and used for the daily limit, the language, the record
    // reading and the limit text of the report.
    const Settings settings(data + QStringLiteral("tallyhour.ini"), environment.format);
    const QTime dailyLimit = settings.time(QStringLiteral("DailyLimit"), kDefaultDailyLimit);
    ExpectedTime expected;
    expected.workDays = options.workingDays;
    expected.workHours =
        hoursFor(options.workingDays, dailyLimit, environment.decimalPoint, "--working-days");
    expected.paidDays = options.paidDays;
    expected.paidHours =
        hoursFor(options.paidDays, dailyLimit, environment.decimalPoint, "--paid-days");

    MessageTable messages;
    NoWindows noWindows;
    applyLanguage(environment.programFolder + QStringLiteral("language/"), settings, noWindows,
                  messages);

    // Reads options.log when one is given, otherwise the current log, as readCommandRecords
    // decides.
    const Table records = readCommandRecords(options.log, settings, data);

    const QDate today = environment.now.date();
    ReportParameters parameters{
        .startDate = options.from.value_or(today.addDays(-kDefaultPeriodDays)),
        .endDate = options.to.value_or(today),
        .user = options.user.has_value() ? *options.user : reportUsers(records).value(0),
        .work = options.work,
        .sections = options.sections,
        .comment = options.comment};
    const ReportContext context{.messages = messages,
                                .format = environment.format,
                                .decimalPoint = environment.decimalPoint,
                                .dailyLimitText = settings.text(QStringLiteral("DailyLimit")),
                                .now = environment.now};
    // A non-empty output path switches the output to keeping lines, so nothing reaches out during
    // the run.
    CommandOutput output(out, err, !options.output.isEmpty());
    runSummaryReport(records, parameters, expected, context, output);
    // Reached only when the run returned normally, so a run that throws leaves no report file; the
    // path is made absolute before the write.
    if (!options.output.isEmpty())
        writeFileAtomically(QFileInfo(options.output).absoluteFilePath(),
                            savedReportBytes(output.lines()));
}
