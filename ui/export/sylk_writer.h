#pragma once

#include "ui/export/export_format.h"

#include <QByteArray>

// The SYLK file of the data: a pure table of string cells, the field names as its first row.
// SYLK cannot name its character set; spreadsheets read it in the system's set, so the text is
// UTF-8, the set of current Linux systems, and holds every letter of a log.
QByteArray sylkBytes(const ExportSource& source, const ExportSettings& settings);
