/*
 * Copies a file by writing a hidden staging file beside the target, flushing it to disk and
 * renaming it over the target. Moves a file by a plain rename, falling back to that copy only when
 * the rename fails with EXDEV.
 */
#include "platform/durable_copy.h"

#include "platform/atomic_file.h"
#include "platform/error.h"
#include "platform/file_staging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

void copyFileDurably(const QString& source, const QString& target) {
    const QFileInfo info(target);
    const QString folder = info.absolutePath();
    if (!QDir().mkpath(folder))
        throw InOutError("cannot create the folder " + folder.toStdString());
    // The staging file sits in the target's own folder, so the rename stays on one file system;
    // for /a/b.txt it is /a/.b.txt.staged.
    const QString staging =
        folder + QStringLiteral("/.") + info.fileName() + QStringLiteral(".staged");
    copyToNewFile(source, staging, true);
    try {
        syncFileSystemsOf({staging});
    } catch (const Error&) {
        QFile::remove(staging);
        throw;
    }
    if (std::rename(QFile::encodeName(staging).constData(),
                    QFile::encodeName(target).constData()) != 0) {
        // The reason is taken before QFile::remove, which may change errno.
        const std::string reason = std::strerror(errno);
        QFile::remove(staging);
        throw InOutError("cannot replace " + target.toStdString() + ": " + reason);
    }
    // The rename is durable once the folder is on disk; the copy is in place either way.
    AtomicWriteSteps().syncFolder(QFile::encodeName(folder));
}

bool moveFileDurably(const QString& source, const QString& target) {
    if (std::rename(QFile::encodeName(source).constData(), QFile::encodeName(target).constData()) ==
        0)
        return true;
    // Only a move across file systems falls back to copying; any other rename failure returns
    // false and leaves the source where it was.
    if (errno != EXDEV)
        return false;
    try {
        copyFileDurably(source, target);
    } catch (const Error&) {
        return false;
    }
    QFile::remove(source);
    return true;
}
