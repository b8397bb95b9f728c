#include "setup/engine/silent_error_file.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kFileName = QStringLiteral("ostrelreturnerror.dat");

[[noreturn]] void fail(const QString& what, int error) {
    throw InOutError(
        (what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(error))).toStdString());
}

bool writeAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.constData() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

QString silentErrorFilePath(const QString& tempFolder) {
    return QDir(tempFolder).filePath(kFileName);
}

void writeSilentErrorFile(const QString& tempFolder, const QString& message) {
    QString line = message;
    line.replace(QLatin1String("\r\n"), QLatin1String(" "));
    line.replace(QLatin1Char('\r'), QLatin1Char(' '));
    line.replace(QLatin1Char('\n'), QLatin1Char(' '));
    const QByteArray bytes = line.toUtf8() + '\n';

    const QString target = silentErrorFilePath(tempFolder);
    // mkstemp creates the file with O_CREAT | O_EXCL and mode 0600 under a fresh random name.
    QByteArray temporary = QFile::encodeName(target) + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        fail(QStringLiteral("cannot create a file in ") + tempFolder, errno);
    if (!writeAll(fd, bytes) || ::fsync(fd) != 0) {
        const int error = errno;
        ::close(fd);
        ::unlink(temporary.constData());
        fail(QStringLiteral("cannot write ") + QFile::decodeName(temporary), error);
    }
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(QStringLiteral("cannot write ") + QFile::decodeName(temporary), error);
    }
    if (::rename(temporary.constData(), QFile::encodeName(target).constData()) != 0) {
        const int error = errno;
        ::unlink(temporary.constData());
        fail(QStringLiteral("cannot replace ") + target, error);
    }
}
