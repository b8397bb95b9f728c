/*
 * Writes a file through a temporary sibling: writeBeside creates it exclusively under a random
 * name, writes every byte, flushes and closes it, and then replaceFile renames it over the target
 * or createFileAtomically moves it in only when nothing is at the path. Every file-system call
 * goes through AtomicWriteSteps, so a step can be made to fail. A failing step removes the
 * temporary file and throws InOutError through fail. Only after a successful move is the folder
 * flushed and are old leftovers from killed writes deleted.
 */
#include "platform/atomic_file.h"

#include "platform/error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

// O_EXCL makes the call fail with EEXIST when anything, even a symbolic link, already has the
// name, so a new file is always created.
int AtomicWriteSteps::createExclusive(const QByteArray& path, mode_t mode) {
    return ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
}

int AtomicWriteSteps::setMode(int fd, mode_t mode) {
    return ::fchmod(fd, mode);
}

ssize_t AtomicWriteSteps::write(int fd, const char* data, size_t size) {
    return ::write(fd, data, size);
}

int AtomicWriteSteps::syncFile(int fd) {
    return ::fsync(fd);
}

int AtomicWriteSteps::close(int fd) {
    return ::close(fd);
}

int AtomicWriteSteps::rename(const QByteArray& from, const QByteArray& to) {
    return ::rename(from.constData(), to.constData());
}

int AtomicWriteSteps::renameNoReplace(const QByteArray& from, const QByteArray& to) {
    // With RENAME_NOREPLACE the kernel refuses an existing target with EEXIST in the same step as
    // the move; EINVAL or ENOSYS mean the flag is not supported there.
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // Every other error, EEXIST included, goes back to the caller with errno as it is.
    if (errno != EINVAL && errno != ENOSYS) {
        return -1;
    }
    // File systems without the flag still refuse to link over an existing name.
    if (::link(from.constData(), to.constData()) != 0) {
        return -1;
    }
    ::unlink(from.constData());
    return 0;
}

int AtomicWriteSteps::syncFolder(const QByteArray& folder) {
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return -1;
    }
    const int result = ::fsync(fd);
    // close may change errno, so the fsync error is kept for the caller.
    const int savedErrno = errno;
    ::close(fd);
    errno = savedErrno;
    return result;
}

int AtomicWriteSteps::remove(const QByteArray& path) {
    return ::unlink(path.constData());
}

namespace {

// The message reads, for example: Cannot write "/home/a/work.tly": No space left on device.
[[noreturn]] void fail(const char* what, const QString& path, int error) {
    throw InOutError(QStringLiteral("%1 \"%2\": %3")
                         .arg(QLatin1String(what), path, QString::fromLocal8Bit(strerror(error)))
                         .toStdString());
}

QByteArray randomSuffix() {
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QByteArray suffix(8, '\0');
    for (char& c : suffix) {
        // sizeof counts the closing NUL, so the bound is 36 and the index runs from 0 to 35.
        c = kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)];
    }
    return suffix;
}

// A write killed before its rename leaves its temporary file behind. The next write of the same
// file removes such leftovers; a minute of age keeps a write that is still running elsewhere
// safe.
void removeLeftovers(const QFileInfo& target) {
    // The glob below is loose, so names are checked again exactly: a dot, the escaped file name, a
    // dot, eight lowercase letters or digits, ".tmp"; for "work.tly" that matches
    // ".work.tly.k3x9a0bq.tmp".
    const QRegularExpression leftover(QStringLiteral("^\\.%1\\.[a-z0-9]{8}\\.tmp$")
                                          .arg(QRegularExpression::escape(target.fileName())));
    const QDateTime stale = QDateTime::currentDateTimeUtc().addSecs(-60);
    const QDir folder = target.absoluteDir();
    const auto entries =
        folder.entryInfoList({QLatin1Char('.') + target.fileName() + QStringLiteral(".*.tmp")},
                             QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& entry : entries) {
        if (leftover.match(entry.fileName()).hasMatch() && !entry.isSymLink() &&
            entry.lastModified().toUTC() < stale) {
            ::unlink(QFile::encodeName(entry.absoluteFilePath()).constData());
        }
    }
}

// Writes the bytes to a new temporary file beside the path, flushed and closed, and returns its
// name; mode: the permissions to give it, none to follow the umask.
QByteArray writeBeside(const QString& path, const QByteArray& bytes, AtomicWriteSteps& steps,
                       std::optional<mode_t> mode) {
    const QFileInfo info(path);
    // The temporary file sits in the target's own folder, so the later rename never crosses file
    // systems.
    const QByteArray tempPrefix =
        QFile::encodeName(info.absolutePath()) + "/." + QFile::encodeName(info.fileName()) + '.';
    QByteArray temp;
    int fd = -1;
    // Up to 100 names are tried; only a name clash (EEXIST) leads to another try, and any other
    // error stops at once.
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = tempPrefix + randomSuffix() + ".tmp";
        fd = steps.createExclusive(temp, 0644);
        if (fd < 0 && errno != EEXIST) {
            break;
        }
    }
    if (fd < 0) {
        fail("Cannot create a temporary file beside", path, errno);
    }

    // After the close, fd is -1, so a later abandon only removes the file.
    const auto abandon = [&](const char* what, int error) {
        if (fd >= 0) {
            steps.close(fd);
        }
        steps.remove(temp);
        fail(what, path, error);
    };
    // fchmod ignores the umask, so the mode applies exactly: 0600 stays 0600 even under a umask of
    // 022.
    if (mode && steps.setMode(fd, *mode) != 0) {
        abandon("Cannot keep the permissions of", errno);
    }
    const char* data = bytes.constData();
    size_t left = size_t(bytes.size());
    // Short writes are normal: writing 10000 bytes may return 4096, leaving 5904 for the next
    // round.
    while (left > 0) {
        const ssize_t written = steps.write(fd, data, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A return of zero counts as EIO, so the loop cannot spin without progress.
        if (written <= 0) {
            abandon("Cannot write", written < 0 ? errno : EIO);
        }
        data += written;
        left -= size_t(written);
    }
    // The data must reach the disk before the name points to it; otherwise a crash right after the
    // rename could leave an empty or cut-off file under the target's name.
    if (steps.syncFile(fd) != 0) {
        abandon("Cannot flush", errno);
    }
    // A close can report write errors held back until then, so its result is checked too.
    const int closed = steps.close(fd);
    fd = -1;
    if (closed != 0) {
        abandon("Cannot write", errno);
    }
    return temp;
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicWriteSteps steps;
    writeFileAtomically(path, bytes, steps);
}

namespace {

void replaceFile(const QString& path, const QByteArray& bytes, AtomicWriteSteps& steps,
                 std::optional<mode_t> mode) {
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    const QByteArray temp = writeBeside(path, bytes, steps, mode);
    if (steps.rename(temp, target) != 0) {
        // errno is saved because remove may change it; the target is untouched at this point.
        const int error = errno;
        steps.remove(temp);
        fail("Cannot replace", path, error);
    }
    // The folder is flushed so that the rename itself survives a crash; its result is ignored.
    steps.syncFolder(QFile::encodeName(info.absolutePath()));
    removeLeftovers(info);
}

} // namespace

void writeFileAtomically(const QString& path, const QByteArray& bytes, AtomicWriteSteps& steps) {
    struct stat existing {};
    // lstat does not follow links, so only a regular file passes on its mode; a link, a missing
    // path or anything else gets the umask-filtered 0644 instead.
    const bool keepMode =
        ::lstat(QFile::encodeName(path).constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    replaceFile(path, bytes, steps,
                keepMode ? std::optional<mode_t>(existing.st_mode & 07777) : std::nullopt);
}

void writePrivateFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicWriteSteps steps;
    replaceFile(path, bytes, steps, mode_t(0600));
}

void writePrivateProgramAtomically(const QString& path, const QByteArray& bytes) {
    AtomicWriteSteps steps;
    replaceFile(path, bytes, steps, mode_t(0700));
}

void writeProgramAtomically(const QString& path, const QByteArray& bytes) {
    AtomicWriteSteps steps;
    replaceFile(path, bytes, steps, mode_t(0755));
}

bool createFileAtomically(const QString& path, const QByteArray& bytes) {
    AtomicWriteSteps steps;
    return createFileAtomically(path, bytes, steps);
}

bool createFileAtomically(const QString& path, const QByteArray& bytes, AtomicWriteSteps& steps) {
    const QFileInfo info(path);
    const QByteArray target = QFile::encodeName(path);
    struct stat existing {};
    // A dangling link counts as existing here too; the check only saves writing a temporary file,
    // while renameNoReplace still guards the race.
    if (::lstat(target.constData(), &existing) == 0) {
        return false;
    }
    const QByteArray temp = writeBeside(path, bytes, steps, std::nullopt);
    if (steps.renameNoReplace(temp, target) != 0) {
        const int error = errno;
        steps.remove(temp);
        // EEXIST means something appeared at the path after the lstat; that is reported as false,
        // not as an error.
        if (error == EEXIST) {
            return false;
        }
        fail("Cannot create", path, error);
    }
    steps.syncFolder(QFile::encodeName(info.absolutePath()));
    removeLeftovers(info);
    return true;
}
