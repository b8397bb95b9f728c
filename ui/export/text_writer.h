#pragma once

#include "ui/export/export_format.h"

#include <QByteArray>

// Fixed-width text of the data, UTF-8: every column as wide as its field's length, longer values
// cut and ended with the truncation mark. Line breaks inside a value become blanks, so that a
// record stays one line.
QByteArray textBytes(const ExportSource& source, const ExportSettings& settings);
