#pragma once

#include "ui/grid/table.h"

#include <QString>

// Reads a log database file into the table without writing anything beside it: a scrambled
// file is unscrambled through a private file of the temporary folder. Throws InOutError and
// GridError as loadGridText does, and StoredFormError when the file's first bytes disagree with
// how it is to be read; the file is never changed.
void readLogFile(Table& table, const QString& path, bool scrambled);
