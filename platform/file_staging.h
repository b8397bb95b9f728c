#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Copying many files safely without waiting for the disk after each one: each is copied to a new
// file of its own; the writing to disk of those that will replace a file is started at once, and
// one wait for all of them follows before they are renamed into place. A crash then leaves every
// replaced target old or new, and a failed copy leaves no half-written target.

// Copies the bytes and the permissions of the source to the new file `copy` (a file of that name,
// left by a run that was killed, is replaced); with `startWriting` it starts writing it to disk
// without waiting.
// Returns the number of bytes copied, which falls short of the source's size only when the source
// shrank meanwhile. InOutError when the source is no file that can be read or the copy cannot be
// written; the copy is then removed again.
qint64 copyToNewFile(const QString& source, const QString& copy, bool startWriting);

// What a copy into a file of its own did.
struct CopiedFile {
    qint64 copied = 0;     // the bytes copied
    qint64 sourceSize = 0; // the source's size when it was opened
};

// Copies the bytes and the permissions of the source straight to `target` when nothing of that
// name exists (not even a dangling link): it is created exclusively, so it replaces nothing and
// needs no copy beside it. Nothing is done when something of that name exists.
// InOutError as copyToNewFile, and the target is then removed again.
std::optional<CopiedFile> copyToAbsentFile(const QString& source, const QString& target);

// Waits until everything written to the file systems holding these files is on disk (one wait
// per file system). InOutError when a file system reports that it could not write.
void syncFileSystemsOf(const QStringList& files);
