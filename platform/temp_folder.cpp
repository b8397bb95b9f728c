/*
 * Picks the folder for temporary files, makes private folders in it with mkdtemp and removes old
 * ones left by earlier runs. makePrivateFolder and removeStaleFolders take the folder
 * temporaryFolder chose and share one prefix, so a later run finds an earlier run's folders by
 * that prefix.
 */
#include "platform/temp_folder.h"

#include "platform/error.h"
#include "platform/system_root.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

QString temporaryFolder(const QProcessEnvironment& environment) {
    const QString tmpdir = environment.value(QStringLiteral("TMPDIR"));
    // Appending "/." makes access() fail unless TMPDIR names a folder; write and search rights are
    // both needed to create entries in it.
    if (tmpdir.startsWith(QLatin1Char('/')) &&
        ::access(QFile::encodeName(tmpdir + QLatin1String("/.")).constData(), W_OK | X_OK) == 0)
        return QDir::cleanPath(tmpdir);
    return underSystemRoot(QStringLiteral("/tmp"));
}

QString makePrivateFolder(const QString& temporaryFolder, const QString& prefix) {
    // mkdtemp makes the folder with mode 0700 under a name no one else holds.
    QByteArray folder =
        QFile::encodeName(temporaryFolder + QLatin1Char('/') + prefix + QStringLiteral("XXXXXX"));
    // mkdtemp replaces the XXXXXX in place, so the array holds the final name afterwards.
    if (::mkdtemp(folder.data()) == nullptr) {
        throw InOutError("cannot create a private folder in " + temporaryFolder.toStdString() +
                         ": " + std::strerror(errno));
    }
    return QFile::decodeName(folder);
}

// A day is far longer than any program takes to start and read what was left for it.
void removeStaleFolders(const QString& temporaryFolder, const QString& prefix,
                        const QString& keep) {
    // Anything last changed before this moment, one day ago in UTC, counts as stale.
    const QDateTime limit = QDateTime::currentDateTimeUtc().addDays(-1);
    const QFileInfo kept(keep);
    const QFileInfoList folders =
        QDir(temporaryFolder)
            .entryInfoList({prefix + QLatin1Char('*')},
                           QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& folder : folders) {
        // Only folders owned by keep's owner, unchanged for over a day, and not keep itself are
        // removed; the NoSymLinks filter keeps links to folders elsewhere out of the list.
        if (folder.ownerId() == kept.ownerId() && folder.lastModified() < limit &&
            folder.absoluteFilePath() != kept.absoluteFilePath()) {
            QDir(folder.filePath()).removeRecursively();
        }
    }
}
