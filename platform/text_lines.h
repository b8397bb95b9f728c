#pragma once

#include <QString>
#include <QStringList>

// The lines of a text file written on either system: LF or CR LF ends a line, and a final line
// end starts no further (empty) line.
QStringList textLines(const QString& text);
