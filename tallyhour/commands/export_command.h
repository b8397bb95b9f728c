#pragma once

#include "tallyhour/commands/command_environment.h"

#include <QString>
#include <QStringList>

// The options of "tallyhour export".
struct ExportOptions {
    bool help = false;
    QString format;
    QString output;
    // Another log database file than the current one.
    QString log;
};

// Reads the arguments after "export". Throws UsageError for an unknown option or format and for
// a missing --format or --output.
ExportOptions parseExportOptions(const QStringList& arguments);

// The text of "tallyhour export --help".
QString exportHelpText();

// Writes every record of the current log (or the one given) in the format to the output file,
// whole or not at all, as the window's export does; reads the settings and the log without
// changing them. Throws the errors of the reads and of the write.
void runExportCommand(const ExportOptions& options, const CommandEnvironment& environment);
