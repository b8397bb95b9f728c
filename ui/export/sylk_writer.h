#pragma once

#include "ui/export/export_format.h"

#include <QByteArray>

// The SYLK file of the data: a pure table of string cells, the field names as its first row.
QByteArray sylkBytes(const ExportSource& source, const ExportSettings& settings);
