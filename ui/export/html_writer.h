#pragma once

#include "ui/export/export_format.h"

#include <QByteArray>

// The HTML page of the data, UTF-8: the title, the header line, a table with grid lines, bold
// field names and alternating row colours, the footer line and the export date.
QByteArray htmlBytes(const ExportSource& source, const ExportSettings& settings);
