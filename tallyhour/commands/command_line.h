#pragma once

#include "tallyhour/commands/command_environment.h"

#include <QStringList>
#include <QTextStream>

#include <optional>

// The program's command line. No arguments, or only "Create_Shortcut" (the argument of the
// shortcuts the program makes): nothing, the window starts. Otherwise the command
// runs without a display, beside any running copy, and writes nothing but its output; it
// returns the exit status: 0 done, 1 failed ("ClassName: message" on err), 2 bad usage.
// arguments: those after the program name.
std::optional<int> runCommandLine(const QStringList& arguments, QTextStream& out, QTextStream& err,
                                  const CommandEnvironment& environment);
