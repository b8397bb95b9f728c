#pragma once

#include "ui/export/export_format.h"

#include <QByteArray>

// The docx file of the data. Throws InOutError when the library fails.
QByteArray docxBytes(const ExportSource& source, const ExportSettings& settings);
