#pragma once

#include "ui/export/export_format.h"

#include <QByteArray>

// The xlsx file of the data. Throws InOutError when the library fails.
QByteArray xlsxBytes(const ExportSource& source, const ExportSettings& settings);
