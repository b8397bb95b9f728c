#include "platform/named_lock.h"

#include "platform/private_folder.h"
#include "platform/state_folder.h"
#include "platform/system_root.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRetryMs = 50;
// A holder removes the file as it lets go: a file opened just before is no lock any more and is
// opened again. Only a string of holders coming and going meanwhile outlasts the attempts.
constexpr int kOpenAttempts = 3;

QString lockPath(const QString& name) {
    const QString folder = lockFolder(::geteuid(), QProcessEnvironment::systemEnvironment());
    if (folder.isEmpty())
        return {};
    return folder + QStringLiteral("/tallyhour-") +
           QString::fromLatin1(QUrl::toPercentEncoding(name)) + QStringLiteral(".lock");
}

// The open file is the one at the path now (same device and inode), a plain file.
bool isFileAt(int fd, const QString& path) {
    struct stat opened {};
    struct stat named {};
    return ::fstat(fd, &opened) == 0 && ::lstat(QFile::encodeName(path).constData(), &named) == 0 &&
           S_ISREG(named.st_mode) && opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The folder of the lock file, made when missing: /run is there on every machine, but a test's
// system root or a user's new state folder may lack it.
bool makeFolder(const QString& folder) {
    if (!QFileInfo::exists(folder)) {
        QDir().mkpath(QFileInfo(folder).path());
        ::mkdir(QFile::encodeName(folder).constData(), S_IRWXU);
    }
    return ::geteuid() == 0 ? QFileInfo(folder).isDir() : isPrivateFolder(folder);
}

// The variable that names an inherited file of the lock.
QString inheritedVariable(const QString& name) {
    return QStringLiteral("TALLYHOUR_LOCK_") + QString::fromLatin1(name.toUtf8().toHex());
}

// The file a holder handed to this process, when it is the lock file and holds the lock; else -1.
int inheritedFile(const QString& name, const QString& path) {
    bool number = false;
    const int fd = qEnvironmentVariable(qPrintable(inheritedVariable(name))).toInt(&number);
    if (!number || fd < 0 || path.isEmpty() || !isFileAt(fd, path))
        return -1;
    // The holder's open file holds it already; any other open file of the lock only when free.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return -1;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

// Opens the lock file and takes the lock; -1 when another holds it or it cannot be opened.
int takeFile(const QString& path) {
    if (path.isEmpty() || !makeFolder(QFileInfo(path).path()))
        return -1;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
        if (fd < 0)
            return -1;
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return -1;
        }
        if (isFileAt(fd, path))
            return fd;
        ::close(fd);
    }
    return -1;
}

} // namespace

NamedLock::NamedLock(QString name) : name_(std::move(name)), path_(lockPath(name_)) {}

NamedLock::~NamedLock() {
    unlock();
}

bool NamedLock::tryLock() {
    if (file_ >= 0)
        return true;
    file_ = inheritedFile(name_, path_);
    inherited_ = file_ >= 0;
    if (!inherited_)
        file_ = takeFile(path_);
    return file_ >= 0;
}

bool NamedLock::lock(int timeoutMs) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!tryLock()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(kRetryMs);
    }
    return true;
}

void NamedLock::unlock() {
    if (file_ < 0)
        return;
    // The file goes before the lock, so no one takes a lock on a file about to go. An inherited
    // lock stays with the holder that handed it over, who removes the file in turn.
    if (!inherited_ && isFileAt(file_, path_))
        ::unlink(QFile::encodeName(path_).constData());
    ::close(file_);
    file_ = -1;
    inherited_ = false;
}

void NamedLock::handTo(QProcess& process) const {
    if (file_ < 0)
        return;
    QProcessEnvironment environment = process.processEnvironment();
    if (environment.isEmpty())
        environment = QProcessEnvironment::systemEnvironment();
    environment.insert(inheritedVariable(name_), QString::number(file_));
    process.setProcessEnvironment(environment);
    // Only this child inherits it: the flag is cleared after the fork, in the child alone.
    const int fd = file_;
    process.setChildProcessModifier([fd] { ::fcntl(fd, F_SETFD, 0); });
}

bool NamedLock::isHeld(const QString& name) {
    const QString path = lockPath(name);
    if (path.isEmpty())
        return false;
    for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
        const int fd =
            ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            return errno != ENOENT; // no file: no holder; unreadable: it may be held
        // A shared lock tests without keeping another tester out.
        const bool held = ::flock(fd, LOCK_SH | LOCK_NB) != 0;
        // Free, but perhaps only because its holder let go of it and a new holder has a new file.
        const bool current = held || isFileAt(fd, path);
        ::close(fd);
        if (current)
            return held;
    }
    return true;
}

QString lockFolder(unsigned uid, const QProcessEnvironment& environment) {
    if (uid == 0)
        return underSystemRoot(QStringLiteral("/run"));
    const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
    if (runtime.startsWith(QLatin1Char('/')) && isPrivateFolder(runtime, uid))
        return QDir::cleanPath(runtime);
    const QString state = stateFolder(uid, environment);
    return state.isEmpty() ? QString() : state + QStringLiteral("/tallyhour-locks");
}
