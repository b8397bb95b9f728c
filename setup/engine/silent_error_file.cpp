/*
 * Gives the path of the silent-run error file in a temp folder and writes one message to it as a
 * single UTF-8 line.
 */
#include "setup/engine/silent_error_file.h"

#include "platform/atomic_file.h"

#include <QDir>

namespace {

const QString kFileName = QStringLiteral("ostrelreturnerror.dat");

} // namespace

QString silentErrorFilePath(const QString& tempFolder) {
    return QDir(tempFolder).filePath(kFileName);
}

void writeSilentErrorFile(const QString& tempFolder, const QString& message) {
    QString line = message;
    // CRLF is replaced first, so a Windows line break becomes one blank rather than two.
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    writePrivateFileAtomically(silentErrorFilePath(tempFolder), line.toUtf8() + '\n');
}
