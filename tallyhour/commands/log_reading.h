#pragma once

#include "ui/grid/table.h"

class Settings;

#include <QString>

// Reads a log database file into the table without writing anything beside it: a scrambled
// file is unscrambled through a private file of the temporary folder. Throws InOutError and
// GridError as loadGridText does, and StoredFormError when the file's first bytes disagree with
// how it is to be read; the file is never changed.
void readLogFile(Table& table, const QString& path, bool scrambled);

// The records a command works on: those of logOption when given (read by its "DbCrypt" flag),
// else those of the log the program would start with, none when that file does not exist yet
// (a start would create it empty). Nothing is written.
Table readCommandRecords(const QString& logOption, const Settings& settings,
                         const QString& dataFolder);
