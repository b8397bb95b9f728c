/*
 * Two checks for a root process acting for a user: handing the paths that lie in her home over to
 * her account, and walking from a path up to "/" to find the first entry someone else could
 * change.
 */
#include "platform/file_owner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

bool handOverInHome(const QStringList& paths, const Account& account) {
    if (::geteuid() != 0 || account.home.isEmpty())
        return true;
    // The trailing '/' keeps /home/ann2/x from counting as inside /home/ann.
    const QString home = QDir::cleanPath(account.home) + QLatin1Char('/');
    // A failed lchown does not stop the loop; the remaining paths are still handed over, and the
    // result is false.
    bool handed = true;
    for (const QString& path : paths) {
        if (!QDir::cleanPath(path).startsWith(home))
            continue;
        // lchown: a link placed there is given over itself, never what it points at.
        if (::lchown(QFile::encodeName(path).constData(), account.uid, account.gid) != 0)
            handed = false;
    }
    return handed;
}

QString changeableByOthers(const QString& path) {
    QString current = QDir::cleanPath(QDir(path).absolutePath());
    bool file = true;
    for (;;) {
        struct stat info {};
        // lstat looks at a link on the way itself, not at its target.
        if (::lstat(QFile::encodeName(current).constData(), &info) != 0)
            return current;
        const bool othersWrite = (info.st_mode & (S_IWGRP | S_IWOTH)) != 0;
        const bool sticky = (info.st_mode & S_ISVTX) != 0;
        const bool owned = info.st_uid == 0 || info.st_uid == ::geteuid();
        // The sticky bit excuses only folders: the path itself is reported when its group or
        // others can write it, even if it is sticky.
        if (!owned || (othersWrite && (file || !sticky)))
            return current;
        if (current == u"/")
            return {};
        // For /tmp/x the walk looks at /tmp/x, then /tmp, then /, and returns empty when none of
        // them is reported.
        current = QFileInfo(current).path();
        file = false;
    }
}
