#pragma once

#include "tallyhour/commands/command_environment.h"
#include "tallyhour/commands/report_options.h"

#include <QTextStream>

// Runs the summary report as the window would for the same choices, over the current log or
// the one given, reading the settings, the language and the log without changing any of them.
// The lines go to out (or to the output file, whole or not at all), the paid-days warning to
// err. Throws the errors of the reads and of the run (the lines printed so far stay printed),
// and UsageError for days that are no number.
void runReportCommand(const ReportOptions& options, const CommandEnvironment& environment,
                      QTextStream& out, QTextStream& err);
