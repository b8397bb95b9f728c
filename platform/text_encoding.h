#pragma once

#include <QByteArray>
#include <QString>

// Decodes a text file that people write by hand or bring from other machines (the language
// files). A byte-order mark decides: FF FE is UTF-16 little-endian, FE FF UTF-16 big-endian,
// EF BB BF UTF-8; the mark is skipped.
//
// A file without a mark is read in the system's charset, the locale's, which on Linux is UTF-8
// (Qt takes it so on every Unix, and current desktops run UTF-8 locales). Files made for the
// Windows 8-bit code page of Western languages are not valid UTF-8 where they hold accented
// letters; decoding them as UTF-8 would turn every accent into a replacement mark. Such a file is
// read as Windows-1252 (Latin-1 with the printable 80-9F range) instead, which is what its author
// saw when writing it.
QString decodeMarkedText(const QByteArray& bytes);
