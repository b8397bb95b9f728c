#pragma once

#include <QByteArray>
#include <QString>

class QFile;

// The whole content of a file. Throws InOutError naming the file and the reason.
QByteArray readWholeFile(const QString& path);

// Raises InOutError "<what> "<file name>": <reason>" for a file operation that failed.
[[noreturn]] void throwInOutError(const char* what, const QFile& file);
