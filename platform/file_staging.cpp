/*
 * Copies files into newly created files: either a staging copy that may replace an older one, or a
 * target that must not exist yet. It can also flush file systems once for many copies. Both copy
 * functions open the source with openSource and hand both descriptors to fill. fill copies the
 * bytes with copyBytes, sets the permissions, optionally starts the disk write and closes the
 * copy, removing it on any failure. Descriptor owns each file descriptor, so every early return or
 * throw closes it.
 */
#include "platform/file_staging.h"

#include "platform/error.h"

#include <QFile>
#include <QSet>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

std::string reason() {
    return std::strerror(errno);
}

// Descriptor is move-only, so it can be returned from openSource and held in std::optional without
// being closed twice.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    // Any descriptor still held is closed before the new one is taken.
    void reset(int fd) {
        if (fd_ >= 0)
            ::close(fd_);
        fd_ = fd;
    }
    // The close's own result: a write the file system could not finish shows here.
    int close() { return ::close(std::exchange(fd_, -1)); }

private:
    int fd_;
};

// False on a failure (errno set); `done` counts the bytes copied.
bool copyBytes(int in, int out, off_t size, qint64& done) {
    while (size > 0) {
        // With null offsets the kernel copies from both file positions and advances them, so the
        // buffer loop below carries on where this call stopped.
        const ssize_t copied = ::copy_file_range(in, nullptr, out, nullptr, size_t(size), 0);
        if (copied > 0) {
            size -= copied;
            done += copied;
            continue;
        }
        if (copied == 0)
            return true; // the source got shorter meanwhile
        // These errors mean the kernel cannot copy between these two files; any other errno is a
        // real failure.
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP)
            return false;
        // Between file systems that cannot copy for us: through a buffer.
        char buffer[1 << 16];
        for (;;) {
            // The buffer loop reads until end of file rather than counting down size.
            const ssize_t read = ::read(in, buffer, sizeof buffer);
            if (read < 0 && errno == EINTR)
                continue;
            if (read <= 0)
                return read == 0;
            done += read;
            for (ssize_t written = 0; written < read;) {
                const ssize_t now = ::write(out, buffer + written, size_t(read - written));
                if (now < 0 && errno != EINTR)
                    return false;
                // A write interrupted by a signal adds nothing and is tried again.
                written += now > 0 ? now : 0;
            }
        }
    }
    return true;
}

// The source, opened and checked to be a regular file.
Descriptor openSource(const QString& source, struct stat& info) {
    Descriptor in(::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC));
    // fstat on the open descriptor checks the very file that will be read, and refuses a folder or
    // a device.
    if (in.get() < 0 || ::fstat(in.get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw InOutError("cannot read " + source.toStdString() + ": " +
                         (in.get() < 0 ? reason() : std::string("not a file")));
    return in;
}

// Fills the new file `out` (named `to`) from `in`, with the source's permissions; on a failure
// removes it and throws.
qint64 fill(Descriptor& in, Descriptor& out, const struct stat& info, const QByteArray& to,
            bool startWriting) {
    qint64 done = 0;
    const bool written = copyBytes(in.get(), out.get(), info.st_size, done) &&
                         ::fchmod(out.get(), info.st_mode & 07777) == 0;
    // The reason is taken now, before sync_file_range and close can change errno.
    const std::string failure = written ? std::string() : reason();
    // Starts the writing; the wait comes once for all copies (syncFileSystemsOf).
    if (written && startWriting)
        ::sync_file_range(out.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    if (!written || out.close() != 0) {
        const std::string why = written ? reason() : failure;
        ::unlink(to.constData());
        throw InOutError("cannot write " + QFile::decodeName(to).toStdString() + ": " + why);
    }
    return done;
}

// O_EXCL makes open fail on any existing name, a link included, so nothing is followed or
// overwritten. Mode 0600 keeps others out until fchmod gives the file the source's bits.
constexpr int kNew = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;

} // namespace

qint64 copyToNewFile(const QString& source, const QString& copy, bool startWriting) {
    struct stat info {};
    Descriptor in = openSource(source, info);
    const QByteArray to = QFile::encodeName(copy);
    Descriptor out(::open(to.constData(), kNew, 0600));
    // One retry is made, after removing a leftover file of that name.
    if (out.get() < 0 && errno == EEXIST && ::unlink(to.constData()) == 0)
        out.reset(::open(to.constData(), kNew, 0600));
    if (out.get() < 0)
        throw InOutError("cannot create " + copy.toStdString() + ": " + reason());
    return fill(in, out, info, to, startWriting);
}

std::optional<CopiedFile> copyToAbsentFile(const QString& source, const QString& target) {
    // The target first: where it exists, the source is not this call's business.
    const QByteArray to = QFile::encodeName(target);
    Descriptor out(::open(to.constData(), kNew, 0600));
    if (out.get() < 0 && errno == EEXIST)
        return std::nullopt;
    if (out.get() < 0)
        throw InOutError("cannot create " + target.toStdString() + ": " + reason());
    struct stat info {};
    std::optional<Descriptor> in;
    try {
        in.emplace(openSource(source, info));
    } catch (const InOutError&) {
        // The empty target created above is closed and removed, so an unreadable source leaves
        // nothing behind.
        out.close();
        ::unlink(to.constData());
        throw;
    }
    return CopiedFile{fill(*in, out, info, to, false), qint64(info.st_size)};
}

void syncFileSystemsOf(const QStringList& files) {
    QSet<dev_t> done;
    for (const QString& file : files) {
        const QByteArray name = QFile::encodeName(file);
        struct stat info {};
        if (::stat(name.constData(), &info) != 0)
            throw InOutError("cannot find " + file.toStdString() + ": " + reason());
        // syncfs flushes a whole file system, so a second file on the same device adds no further
        // wait.
        if (done.contains(info.st_dev))
            continue;
        Descriptor fd(::open(name.constData(), O_RDONLY | O_CLOEXEC));
        if (fd.get() < 0 || ::syncfs(fd.get()) != 0)
            throw InOutError("cannot write " + file.toStdString() + " to disk: " + reason());
        done.insert(info.st_dev);
    }
}
