#pragma once

#include "ui/export/export_format.h"

#include <QByteArray>

// The RTF document of the data: the title, the header line, a table with grid lines, bold field
// names and alternating row colours, the footer line and the export date. Letters beyond ASCII
// are written as Unicode escapes, so the file itself is plain ASCII.
QByteArray rtfBytes(const ExportSource& source, const ExportSettings& settings);
