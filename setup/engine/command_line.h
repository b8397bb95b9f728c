#pragma once

#include <QString>
#include <QStringList>

// The command line of setup as one text, split into the source folder and the switches text.
//
// On Linux the program receives an argument vector; joinArguments() turns it back into the one
// text that the switch rules work on: the arguments joined with blanks. Quoting that the shell
// removed is restored so that folder values keep their blanks and slashes:
//   - "/D=<value>": the value is wrapped in double quotes unless it already starts with one
//     (an unquoted value would end at its first "/"), so  setup "/D=/opt/My App" /SILENT
//     becomes  /D="/opt/My App" /SILENT;
//   - any other argument that contains a blank is wrapped in double quotes whole.
QString joinArguments(const QStringList& arguments);

struct CommandLine {
    QString sourceFolder; // absolute, without a trailing slash (except the root itself)
    QString switches;     // the text that switch tests run on
};

// When the text contains "OSTRELSET.DAT" (any case), the text before it names the source folder
// (trimmed, without quotes and trailing slash; a relative folder is taken from the current
// folder) and only the text after it holds the switches. Otherwise the source folder is the
// program's own folder and the whole text holds the switches.
CommandLine splitCommandLine(const QString& commandLine, const QString& programFolder);
