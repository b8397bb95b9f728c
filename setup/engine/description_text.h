#pragma once

#include "platform/error.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>

// The setup description as text lines: reading it from the payload or from a file, and turning
// its 8-bit lines into text.

// A description that cannot be read at all: the run ends with exit code 1 and row 34 of the
// string table. The message is a detail for the log.
TALLYHOUR_ERROR_CLASS(DescriptionUnreadable);

// The line count must fit a signed 16-bit integer; a longer line than this is not a description.
inline constexpr qsizetype kMaxDescriptionLines = 32767;
inline constexpr qsizetype kMaxDescriptionLineBytes = 65536;
// Deciphering costs some microseconds a byte: a description near both limits above would keep
// the installer busy for an hour. Real descriptions are a few kilobytes.
inline constexpr qsizetype kMaxDescriptionBytes = 4 * 1024 * 1024;

// The payload form: split at every line feed; a carriage return before it is dropped; text after
// the last line feed is not read.
QList<QByteArray> splitEmbeddedLines(QByteArrayView bytes);
// The inverse: CR LF after every line.
QByteArray joinEmbeddedLines(const QList<QByteArray>& lines);

// The file form: lines end with CR LF or LF; the last line may lack its end. A UTF-8 byte order
// mark in front is dropped. A file past the limits is unreadable, and so is anything but a
// regular file (a FIFO would keep the run waiting).
QList<QByteArray> readDescriptionFile(const QString& path);

// Each line as text: UTF-8 when it is valid UTF-8, else Latin-1 (8-bit descriptions of older
// tools), so every byte sequence gives some text.
QString decodeDescriptionLine(QByteArrayView line);
QStringList decodeDescriptionLines(const QList<QByteArray>& lines);
