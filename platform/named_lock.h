#pragma once

#include <QProcessEnvironment>
#include <QString>

class QProcess;

// A lock that every process of one user sees by its name, as a named system mutex: an exclusive
// flock on the file "tallyhour-<name>.lock" in a folder only that user may write (lockFolder()),
// so no other user can make, open or take it first. The kernel frees it when the holder ends,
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
    bool isLocked() const { return file_ >= 0; }
    void unlock();

    // Whether some process holds the lock now.
    static bool isHeld(const QString& name);

    // Lets a program that the holder starts and waits for - an uninstaller run by another one -
    // take the held lock over instead of waiting for its holder to end: the child inherits the
    // open lock file, and its environment names it. The child's tryLock() takes an inherited file
    // only when it is this very lock file (device and inode) and holds the lock. Call before the
    // process starts.
    void handTo(QProcess& process) const;

private:
    QString name_;
    QString path_;
    int file_ = -1;
    bool inherited_ = false;
};

// The folder of a user's lock files: root's is "<system root>/run"; anyone else's is
// XDG_RUNTIME_DIR when it names a private folder of hers (private_folder.h), else the private
// folder "tallyhour-locks" in her state folder (state_folder.h), made when first used. Empty
// when there is none.
QString lockFolder(unsigned uid, const QProcessEnvironment& environment);
