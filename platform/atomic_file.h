#pragma once

#include <QByteArray>
#include <QString>

#include <sys/types.h>

// Replaces a file so that a crash at any moment leaves either the old or the new file whole:
// the bytes go to a temporary file in the same folder, are flushed to disk, and the temporary
// file is renamed over the target. Throws InOutError when any step fails; the target is then
// unchanged and no temporary file is left behind. The new file keeps the permissions of the one
// it replaces. A symbolic link at the path is replaced, not followed. Flushing the folder after
// the rename is best effort: the new file is in place by then. Temporary files that writes killed
// before their rename left beside the file are removed once they are a minute old.
void writeFileAtomically(const QString& path, const QByteArray& bytes);

// As writeFileAtomically, but the new file is readable and writable by its owner only, whatever
// the file it replaces allowed: for files in shared folders such as /tmp.
void writePrivateFileAtomically(const QString& path, const QByteArray& bytes);
// As writePrivateFileAtomically, but the owner may also run it: for a program that was fetched to
// be started.
void writePrivateProgramAtomically(const QString& path, const QByteArray& bytes);
// As writeFileAtomically, but the new file is a program everyone may run and only its owner
// change (0755): for the helper programs an install puts in place.
void writeProgramAtomically(const QString& path, const QByteArray& bytes);

// Creates a file that must not exist yet, as writeFileAtomically writes one, but never replaces a
// file: the last step moves the flushed temporary file to the path only when nothing is there, so
// a file that appeared meanwhile stays as it is. Returns false when the path exists (the file,
// link or folder there is left as it is); throws InOutError when a step fails, leaving nothing at
// the path and no temporary file behind.
bool createFileAtomically(const QString& path, const QByteArray& bytes);

// The file-system calls of an atomic write, one per step, with the POSIX meaning: -1 and errno on
// failure. Tests override a step to make it fail; the program uses the defaults.
class AtomicWriteSteps {
public:
    virtual ~AtomicWriteSteps() = default;
    // Creates the file, failing with EEXIST when it exists; returns its descriptor.
    virtual int createExclusive(const QByteArray& path, mode_t mode);
    virtual int setMode(int fd, mode_t mode);
    virtual ssize_t write(int fd, const char* data, size_t size);
    virtual int syncFile(int fd);
    virtual int close(int fd);
    virtual int rename(const QByteArray& from, const QByteArray& to);
    // As rename, but fails with EEXIST when the target exists.
    virtual int renameNoReplace(const QByteArray& from, const QByteArray& to);
    virtual int syncFolder(const QByteArray& folder);
    virtual int remove(const QByteArray& path);
};

void writeFileAtomically(const QString& path, const QByteArray& bytes, AtomicWriteSteps& steps);
bool createFileAtomically(const QString& path, const QByteArray& bytes, AtomicWriteSteps& steps);
