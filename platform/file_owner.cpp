#include "platform/file_owner.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

bool handOverInHome(const QStringList& paths, const Account& account) {
    if (::geteuid() != 0 || account.home.isEmpty())
        return true;
    const QString home = QDir::cleanPath(account.home) + QLatin1Char('/');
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
