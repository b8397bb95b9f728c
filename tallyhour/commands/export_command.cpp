/*
 * Implements the export command. Its options are parsed into ExportOptions. Running it reads the
 * settings and the records from the data folder and writes them through the named office format to
 * the output file.
 */
#include "tallyhour/commands/export_command.h"

#include "platform/atomic_file.h"
#include "platform/data_folder.h"
#include "tallyhour/commands/log_reading.h"
#include "tallyhour/commands/option_parser.h"
#include "tallyhour/commands/usage_error.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/settings.h"
#include "ui/export/export_format.h"
#include "ui/export/table_export_source.h"

#include <QFileInfo>

// Each valued option may be given as "--format=csv" or as "--format csv". A repeated option keeps
// its last value, since each callback assigns.
ExportOptions parseExportOptions(const QStringList& arguments) {
    ExportOptions options;
    parseCommandOptions(
        arguments,
        {.valued = {{QStringLiteral("format"), [&](const QString& v) { options.format = v; }},
                    {QStringLiteral("output"), [&](const QString& v) { options.output = v; }},
                    {QStringLiteral("log"), [&](const QString& v) { options.log = v; }}},
         .flags = {{QStringLiteral("help"), [&] { options.help = true; }}}});
    // With --help the remaining checks are skipped, so "tallyhour export --help" works even when
    // --format or --output is missing or invalid.
    if (options.help)
        return options;
    if (options.format.isEmpty())
        throw UsageError("missing option '--format'");
    // Checking the name here makes a bad format a usage error (status 2) rather than a failure
    // after the log was read.
    if (!exportFormatNamed(options.format))
        throw UsageError(QStringLiteral("invalid format '%1' for '--format' (use html, xlsx, "
                                        "docx, txt, csv, tsv, rtf, dif or sylk)")
                             .arg(options.format)
                             .toStdString());
    // An empty value such as "--output=" counts as missing.
    if (options.output.isEmpty())
        throw UsageError("missing option '--output'");
    return options;
}

QString exportHelpText() {
    return QStringLiteral(
        "Usage: tallyhour export --format FORMAT --output FILE [OPTION]...\n"
        "Write every record of the log to FILE in an office format, as the Export window\n"
        "does. Reads the current log (or the one given) and the settings; changes nothing\n"
        "but FILE, which is written whole or not at all.\n"
        "\n"
        "  --format FORMAT   html, xlsx, docx, txt, csv, tsv, rtf, dif or sylk\n"
        "  --output FILE     the file to write\n"
        "  --log FILE        export another log database file\n"
        "  --help            display this help and exit\n"
        "\n"
        "Exit status: 0 done, 1 the export failed, 2 bad usage.\n");
}

void runExportCommand(const ExportOptions& options, const CommandEnvironment& environment) {
    // The settings file and the default log are both located in the data folder derived from the
    // program folder and the environment.
    const QString data = dataFolderPath(environment.programFolder, environment.variables);
    const Settings settings(data + QStringLiteral("tallyhour.ini"), environment.format);
    const Table records = readCommandRecords(options.log, settings, data);
    // A relative output path is resolved against the current working directory before writing.
    const QString output = QFileInfo(options.output).absoluteFilePath();
    ExportSettings exportSettings;
    // The export title is the log file's name, or "Tallyhour" when the current log is exported.
    exportSettings.title =
        QFileInfo(options.log.isEmpty() ? QStringLiteral("Tallyhour") : options.log).fileName();
    exportSettings.exportDate = environment.now;
    // The lookup is dereferenced directly, which relies on options already accepted by
    // parseExportOptions, since that checked the format name. The bytes are built in memory and
    // handed whole to the atomic write.
    writeFileAtomically(output, exportBytes(*exportFormatNamed(options.format),
                                            TableExportSource(records, kLogExportFieldLength),
                                            exportSettings));
}
