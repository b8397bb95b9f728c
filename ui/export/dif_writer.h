#pragma once

#include "ui/export/export_format.h"

#include <QByteArray>

// The DIF file of the data: a pure table of string cells, the field names as its first row.
// DIF cannot name its character set and a cell cannot hold a line break: the text is UTF-8, the
// only set that holds every letter of a log, so readers that assume their ANSI set must be told
// UTF-8 on import; line breaks inside values become blanks.
QByteArray difBytes(const ExportSource& source, const ExportSettings& settings);
