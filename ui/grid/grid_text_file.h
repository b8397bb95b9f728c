#pragma once

#include "platform/error.h"
#include "ui/grid/table.h"

#include <QByteArray>
#include <QString>

// A line of a grid text file has more fields than the table has columns.
TALLYHOUR_ERROR_CLASS(GridError);

// The grid text file: the file form of every saved table. UTF-16 little-endian with the mark
// FF FE, "," between the fields of a row, CR LF after each row, no header. In a field every
// double quote is doubled, a CR becomes "|" and an LF is dropped; a field holding "," or a
// double quote is enclosed in double quotes. Reading turns each "|" into CR LF.

// The whole file, mark included.
QByteArray gridText(const Table& table);

// Writes the table as a grid text file, replacing the file atomically. Throws InOutError.
void saveGridText(const Table& table, const QString& path);

// Replaces the table's rows with those of the file. A file that starts with FF FE is read as
// UTF-16 little-endian, FE FF as big-endian, any other as one character per byte (0 to 255).
// Throws InOutError when the file cannot be read whole (a read error, a file that ends before its
// size, anything but a regular file; the table is then unchanged) and GridError
// "Cell out of bounds (c, r)" for a line with too many fields (the rows before it stay).
void loadGridText(Table& table, const QString& path);
