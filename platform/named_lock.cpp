#include "platform/named_lock.h"

#include "platform/system_root.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kRetryMs = 50;

QByteArray lockAddress(const QString& name) {
    QByteArray address = "tallyhour-lock:" + name.toUtf8();
    if (systemRoot() != QLatin1String("/"))
        address += ':' + systemRoot().toUtf8();
    return address;
}

// The variable that names an inherited socket of the lock.
QString inheritedVariable(const QString& name) {
    return QStringLiteral("TALLYHOUR_LOCK_") + QString::fromLatin1(name.toUtf8().toHex());
}

// The socket a holder handed to this process, when it is one bound to the lock's name; else -1.
int inheritedSocket(const QString& name) {
    bool number = false;
    const int fd = qEnvironmentVariable(qPrintable(inheritedVariable(name))).toInt(&number);
    if (!number || fd < 0)
        return -1;
    sockaddr_un bound{};
    socklen_t length = sizeof bound;
    if (::getsockname(fd, reinterpret_cast<sockaddr*>(&bound), &length) != 0 ||
        bound.sun_family != AF_UNIX)
        return -1;
    const QByteArray address = lockAddress(name);
    const auto size = std::min<size_t>(address.size(), sizeof bound.sun_path - 1);
    if (length != socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size) || bound.sun_path[0] != 0 ||
        std::memcmp(bound.sun_path + 1, address.constData(), size) != 0)
        return -1;
    ::fcntl(fd, F_SETFD, FD_CLOEXEC);
    return fd;
}

// Binds a new socket to the abstract name; -1 when the name is taken.
int bindName(const QString& name) {
    const QByteArray address = lockAddress(name);
    sockaddr_un socketAddress{};
    socketAddress.sun_family = AF_UNIX;
    // The leading NUL puts the name in the abstract namespace: no file, freed with the socket.
    const auto size = std::min<size_t>(address.size(), sizeof socketAddress.sun_path - 1);
    std::memcpy(socketAddress.sun_path + 1, address.constData(), size);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size);
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&socketAddress), length) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

} // namespace

NamedLock::NamedLock(QString name) : name_(std::move(name)) {}

NamedLock::~NamedLock() {
    unlock();
}

bool NamedLock::tryLock() {
    if (socket_ < 0)
        socket_ = inheritedSocket(name_);
    if (socket_ < 0)
        socket_ = bindName(name_);
    return socket_ >= 0;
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
    if (socket_ >= 0)
        ::close(socket_);
    socket_ = -1;
}

void NamedLock::handTo(QProcess& process) const {
    if (socket_ < 0)
        return;
    QProcessEnvironment environment = process.processEnvironment();
    if (environment.isEmpty())
        environment = QProcessEnvironment::systemEnvironment();
    environment.insert(inheritedVariable(name_), QString::number(socket_));
    process.setProcessEnvironment(environment);
    // Only this child inherits it: the flag is cleared after the fork, in the child alone.
    const int fd = socket_;
    process.setChildProcessModifier([fd] { ::fcntl(fd, F_SETFD, 0); });
}

bool NamedLock::isHeld(const QString& name) {
    const int fd = bindName(name);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}
