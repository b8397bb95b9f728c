#pragma once

#include "ui/export/export_format.h"

#include <QByteArray>
#include <QChar>
#include <QString>

// A table of text with a separator between fields, a line per record and the field names first
// when shown. Values that hold the separator, a quote or a line break are quoted, quotes doubled.
QString delimitedText(const ExportSource& source, const ExportSettings& settings, QChar separator,
                      const QString& lineEnd);

// The CSV file (RFC 4180) and the tab-separated file: CRLF line ends, UTF-8 with a byte order
// mark so that office programs pick the encoding.
QByteArray csvBytes(const ExportSource& source, const ExportSettings& settings);
QByteArray tsvBytes(const ExportSource& source, const ExportSettings& settings);
