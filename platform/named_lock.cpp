#include "platform/named_lock.h"

#include "platform/system_root.h"

#include <QDeadlineTimer>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

constexpr int kRetryMs = 50;

// Binds a new socket to the abstract name; -1 when the name is taken.
int bindName(const QString& name) {
    QByteArray address = "tallyhour-lock:" + name.toUtf8();
    if (systemRoot() != QLatin1String("/"))
        address += ':' + systemRoot().toUtf8();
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

bool NamedLock::isHeld(const QString& name) {
    const int fd = bindName(name);
    if (fd < 0)
        return true;
    ::close(fd);
    return false;
}
