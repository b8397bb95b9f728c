#pragma once

#include "ui/export/export_format.h"

#include <QByteArray>

// The DIF file of the data: a pure table of string cells, the field names as its first row.
QByteArray difBytes(const ExportSource& source, const ExportSettings& settings);
