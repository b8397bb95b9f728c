/*
 * Turns the arguments after "report" into ReportOptions. It builds a table of option names, each
 * paired with a lambda that assigns into a local ReportOptions, and hands the table to
 * parseCommandOptions, which calls the lambda of each option it meets. Dates, the work choice and
 * section lists are checked while they are read, and any bad value throws UsageError through
 * usage(). The --no-notes flag is kept in a separate variable and applied only after parsing,
 * because reading --sections resets notes.
 */
#include "tallyhour/commands/report_options.h"

#include "tallyhour/commands/option_parser.h"
#include "tallyhour/commands/usage_error.h"

#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace {

// Marked noreturn so readWork and readDate may end on a call to it without returning a value.
[[noreturn]] void usage(const QString& message) {
    throw UsageError(message.toStdString());
}

// Text that does not match the yyyy-MM-dd pattern, or names no real day, gives an invalid QDate
// and so a usage error that quotes the text and the option.
QDate readDate(const QString& option, const QString& text) {
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        usage(QStringLiteral("invalid date '%1' for '%2' (use YYYY-MM-DD)").arg(text, option));
    return date;
}

// The matches are exact and case sensitive: "Yes" or "BOTH" is rejected.
WorkSelection readWork(const QString& text) {
    if (text == u"yes")
        return WorkSelection::Work;
    if (text == u"no")
        return WorkSelection::NotWork;
    if (text == u"both")
        return WorkSelection::Both;
    usage(QStringLiteral("invalid value '%1' for '--work' (use yes, no or both)").arg(text));
}

// Every section starts off and each listed name turns one on, so "sum,balance" gives only sum and
// balance. A repeated name does no harm. The list is split with empty parts kept, so an empty list
// or a trailing comma yields an empty name and a usage error.
ReportSections readSections(const QString& list) {
    ReportSections sections{.daily = false,
                            .chart = false,
                            .expected = false,
                            .sum = false,
                            .balance = false,
                            .reliability = false,
                            .notes = true};
    // Pairs each accepted name with a pointer to its member. The chart has no entry, so it stays
    // off whatever is listed.
    const std::pair<const char16_t*, bool ReportSections::*> names[] = {
        {u"daily", &ReportSections::daily},
        {u"expected", &ReportSections::expected},
        {u"sum", &ReportSections::sum},
        {u"balance", &ReportSections::balance},
        {u"reliability", &ReportSections::reliability},
    };
    for (const QString& name : list.split(u',')) {
        bool known = false;
        for (const auto& [text, member] : names) {
            if (name == QStringView(text)) {
                // No break follows: the loop goes through the whole table, and known records that
                // some entry matched.
                sections.*member = true;
                known = true;
            }
        }
        if (!known)
            usage(QStringLiteral("invalid section '%1' for '--sections' (use daily, expected, "
                                 "sum, balance, reliability)")
                      .arg(name));
    }
    return sections;
}

} // namespace

// Each lambda captures options and notes by reference; they are all called inside
// parseCommandOptions, while both variables still exist.
ReportOptions parseReportOptions(const QStringList& arguments) {
    ReportOptions options;
    // The chart is a picture; the command line prints text only.
    options.sections.chart = false;
    // Applying the flag after parsing lets --no-notes win whether it comes before or after
    // --sections, which would otherwise set notes back to true.
    bool notes = true;
    const CommandOptions known{
        .valued =
            {
                {QStringLiteral("from"),
                 [&](const QString& v) { options.from = readDate(QStringLiteral("--from"), v); }},
                {QStringLiteral("to"),
                 [&](const QString& v) { options.to = readDate(QStringLiteral("--to"), v); }},
                {QStringLiteral("user"), [&](const QString& v) { options.user = v; }},
                {QStringLiteral("work"), [&](const QString& v) { options.work = readWork(v); }},
                {QStringLiteral("working-days"),
                 [&](const QString& v) { options.workingDays = v; }},
                {QStringLiteral("paid-days"), [&](const QString& v) { options.paidDays = v; }},
                {QStringLiteral("comment"), [&](const QString& v) { options.comment = v; }},
                {QStringLiteral("sections"),
                 [&](const QString& v) { options.sections = readSections(v); }},
                {QStringLiteral("log"), [&](const QString& v) { options.log = v; }},
                {QStringLiteral("output"), [&](const QString& v) { options.output = v; }},
            },
        .flags = {
            {QStringLiteral("help"), [&] { options.help = true; }},
            {QStringLiteral("no-notes"), [&] { notes = false; }},
        }};
    parseCommandOptions(arguments, known);
    options.sections.notes = notes;
    return options;
}

// Only printed. The defaults it describes are set in runReportCommand and parseReportOptions.
QString reportHelpText() {
    return QStringLiteral(
        "Usage: tallyhour report [OPTION]...\n"
        "Print the summary report of one user's records over a period, one line per report\n"
        "line, as the report window writes it. Reads the current log (or FILE) and the\n"
        "settings; changes nothing.\n"
        "\n"
        "  --from YYYY-MM-DD      first day of the period (default: 31 days before today)\n"
        "  --to YYYY-MM-DD        last day of the period (default: today)\n"
        "  --user TEXT            records whose user name holds TEXT, in any letter case\n"
        "                         (default: the first user of the log)\n"
        "  --work yes|no|both     only records marked Work, only those not, or both\n"
        "                         (default: both)\n"
        "  --working-days N       expected working days without paid holidays (default:\n"
        "                         the weekdays of the period less the paid holidays)\n"
        "  --paid-days N          paid holiday days (default: those of the records; another\n"
        "                         number is replaced with a warning)\n"
        "  --comment TEXT         the report's comment line\n"
        "  --no-notes             leave the notes out\n"
        "  --sections LIST        the sections to write, comma separated, of daily,\n"
        "                         expected, sum, balance, reliability (default: all)\n"
        "  --log FILE             report over another log database file\n"
        "  --output FILE          write the report file (UTF-16, CR LF) to FILE instead\n"
        "  --help                 display this help and exit\n"
        "\n"
        "Exit status: 0 done, 1 the report failed, 2 bad usage.\n");
}
