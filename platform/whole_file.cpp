#include "platform/whole_file.h"

#include "platform/error.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

FileReadSteps defaultSteps;

[[noreturn]] void fail(const char* what, const QString& path, const QString& reason) {
    throw InOutError(
        QStringLiteral("%1 \"%2\": %3").arg(QLatin1StringView(what), path, reason).toStdString());
}

[[noreturn]] void failWithErrno(const char* what, const QString& path, int error) {
    fail(what, path, QString::fromLocal8Bit(strerror(error)));
}

} // namespace

ssize_t FileReadSteps::read(int fd, char* data, size_t size) {
    return ::read(fd, data, size);
}

WholeFileReader::WholeFileReader(const QString& path) : WholeFileReader(path, defaultSteps) {}

WholeFileReader::WholeFileReader(const QString& path, FileReadSteps& steps)
    : path_(path), steps_(&steps) {
    // Without O_NONBLOCK, opening a FIFO waits for a writer that may never come.
    fd_ = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0)
        failWithErrno("Cannot open", path_, errno);
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int error = errno;
        ::close(fd_);
        failWithErrno("Cannot open", path_, error);
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd_);
        fail("Cannot read", path_, QStringLiteral("it is not a regular file"));
    }
    ::fcntl(fd_, F_SETFL, ::fcntl(fd_, F_GETFL) & ~O_NONBLOCK);
    size_ = info.st_size;
}

WholeFileReader::~WholeFileReader() {
    ::close(fd_);
}

void WholeFileReader::read(char* data, qint64 count) {
    while (count > 0) {
        const ssize_t got = steps_->read(fd_, data, size_t(count));
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            failWithErrno("Cannot read", path_, errno);
        if (got == 0)
            fail("Cannot read", path_,
                 QStringLiteral("the file ended after %1 of its %2 bytes").arg(done_).arg(size_));
        data += got;
        count -= got;
        done_ += got;
    }
}

QByteArray readWholeFile(const QString& path) {
    return readWholeFile(path, defaultSteps);
}

QByteArray readWholeFile(const QString& path, FileReadSteps& steps) {
    WholeFileReader file(path, steps);
    QByteArray bytes(file.size(), Qt::Uninitialized);
    file.read(bytes.data(), bytes.size());
    return bytes;
}

void throwInOutError(const char* what, const QFile& file) {
    throw InOutError(QStringLiteral("%1 \"%2\": %3")
                         .arg(QLatin1StringView(what), file.fileName(), file.errorString())
                         .toStdString());
}
