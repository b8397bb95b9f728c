/*
 * Dispatches the program's arguments. No arguments, or the lone shortcut argument, hand control to
 * the window. The top-level help and version are answered here, and "report" and "export" pass the
 * remaining arguments to their own parsers and runners. Each command turns its failures into an
 * exit status: a UsageError gives status 2 with a hint naming the matching help, and any other
 * exception gives status 1 with its error text on err.
 */
#include "tallyhour/commands/command_line.h"

#include "platform/version_info.h"
#include "tallyhour/commands/export_command.h"
#include "tallyhour/commands/report_command.h"
#include "tallyhour/commands/usage_error.h"
#include "ui/error_text.h"

namespace {

constexpr int kFailed = 1;
constexpr int kBadUsage = 2;

const char* const kHelp =
    "Usage: tallyhour\n"
    "  or:  tallyhour COMMAND [OPTION]...\n"
    "  or:  tallyhour --help | --version\n"
    "Log working time. Without arguments the program starts its window and counts the\n"
    "session; a command runs without a display, beside a running copy, and changes no file.\n"
    "\n"
    "Commands:\n"
    "  report     print the summary report of a period\n"
    "  export     write every record to a file in an office format\n"
    "\n"
    "Options:\n"
    "  --help     display this help and exit\n"
    "  --version  output version information and exit\n"
    "\n"
    "Run 'tallyhour COMMAND --help' for the options of a command.\n";

// Prints for example "tallyhour: unknown command 'foo'" and then "Try 'tallyhour --help' for more
// information.". It returns kBadUsage so callers can return its result directly.
int badUsage(QTextStream& err, const QString& message, const QString& helpCommand) {
    err << "tallyhour: " << message << "\nTry '" << helpCommand << "' for more information."
        << Qt::endl;
    return kBadUsage;
}

int report(const QStringList& arguments, QTextStream& out, QTextStream& err,
           const CommandEnvironment& environment) {
    try {
        const ReportOptions options = parseReportOptions(arguments);
        // With --help the report itself does not run.
        if (options.help) {
            out << reportHelpText() << Qt::flush;
            return 0;
        }
        // Without TZ the C library looks at /etc/localtime again at every local time it
        // converts, once per record; naming that same file has it read once.
        if (!qEnvironmentVariableIsSet("TZ")) {
            qputenv("TZ", ":/etc/localtime");
        }
        runReportCommand(options, environment, out, err);
        out << Qt::flush;
        return 0;
    } catch (const UsageError& error) {
        // Whatever the report already wrote to out is flushed before the error text, so both
        // appear in the order they were produced.
        out << Qt::flush;
        return badUsage(err, QString::fromUtf8(error.what()),
                        QStringLiteral("tallyhour report --help"));
    } catch (const std::exception& error) {
        out << Qt::flush;
        err << errorBoxText(error) << Qt::endl;
        return kFailed;
    }
}

int exportRecords(const QStringList& arguments, QTextStream& out, QTextStream& err,
                  const CommandEnvironment& environment) {
    try {
        const ExportOptions options = parseExportOptions(arguments);
        if (options.help) {
            out << exportHelpText() << Qt::flush;
            return 0;
        }
        // The export writes its file rather than out, so there is nothing to flush here.
        runExportCommand(options, environment);
        return 0;
    } catch (const UsageError& error) {
        return badUsage(err, QString::fromUtf8(error.what()),
                        QStringLiteral("tallyhour export --help"));
    } catch (const std::exception& error) {
        err << errorBoxText(error) << Qt::endl;
        return kFailed;
    }
}

} // namespace

std::optional<int> runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                                  const CommandEnvironment& environment) {
    // Shortcuts that the settings window makes pass this argument; they start the window.
    if (arguments.isEmpty() || arguments == QStringList{QStringLiteral("Create_Shortcut")})
        return std::nullopt;
    const QString& first = arguments.front();
    // --help and --version are recognised only as the first argument, and any arguments after them
    // are ignored.
    if (first == u"--help") {
        out << kHelp << Qt::flush;
        return 0;
    }
    if (first == u"--version") {
        out << "tallyhour " << readFileVersion(environment.executablePath) << Qt::endl;
        return 0;
    }
    if (first == u"report")
        return report(arguments.mid(1), out, err, environment);
    if (first == u"export")
        return exportRecords(arguments.mid(1), out, err, environment);
    // A leading dash decides the wording: "-x" gives "unrecognized option '-x'", and "foo" gives
    // "unknown command 'foo'".
    const QString message = first.startsWith(u'-')
                                ? QStringLiteral("unrecognized option '%1'").arg(first)
                                : QStringLiteral("unknown command '%1'").arg(first);
    return badUsage(err, message, QStringLiteral("tallyhour --help"));
}
