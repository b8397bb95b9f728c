#pragma once

#include <QString>

class QProcess;

// A lock that every process of the machine sees by its name, as a named system mutex: an
// abstract Unix socket bound to the name (with the root prefix of system_root.h appended when
// one is set, so that a test's machine is its own). The kernel frees it when the holder ends,
// however it ends, so a crashed holder never leaves it taken.
class NamedLock {
public:
    explicit NamedLock(QString name);
    ~NamedLock();
    NamedLock(const NamedLock&) = delete;
    NamedLock& operator=(const NamedLock&) = delete;

    // Takes the lock; false when another process (or another NamedLock) holds it.
    bool tryLock();
    // Tries until it is free or timeoutMs has passed.
    bool lock(int timeoutMs);
    bool isLocked() const { return socket_ >= 0; }
    void unlock();

    // Whether some process holds the lock now.
    static bool isHeld(const QString& name);

    // Lets a program that the holder starts and waits for - an uninstaller run by another one -
    // take the held lock over instead of waiting for its holder to end: the child inherits the
    // socket, and its environment names it. The child's tryLock() takes an inherited socket only
    // after checking that it is bound to this very name. Call before the process starts.
    void handTo(QProcess& process) const;

private:
    QString name_;
    int socket_ = -1;
};
