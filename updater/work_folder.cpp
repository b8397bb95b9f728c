#include "updater/work_folder.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdlib>

namespace {
const QString kPrefix = QStringLiteral("tallyhour-update-");

// A day is far longer than any setup takes to start and read its package.
void removeStaleWorkFolders(const QString& temporaryFolder, const QString& current) {
    const QDateTime limit = QDateTime::currentDateTimeUtc().addDays(-1);
    const uint owner = QFileInfo(current).ownerId();
    const QFileInfoList folders =
        QDir(temporaryFolder)
            .entryInfoList({kPrefix + QLatin1Char('*')},
                           QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks | QDir::Hidden);
    for (const QFileInfo& folder : folders) {
        if (folder.ownerId() == owner && folder.lastModified() < limit &&
            folder.absoluteFilePath() != QFileInfo(current).absoluteFilePath()) {
            QDir(folder.filePath()).removeRecursively();
        }
    }
}
} // namespace

QString makeWorkFolder(const QString& temporaryFolder) {
    // mkdtemp makes the folder for this user only (mode 0700) under a name no one else holds.
    QByteArray work =
        QFile::encodeName(temporaryFolder + QLatin1Char('/') + kPrefix + QStringLiteral("XXXXXX"));
    if (mkdtemp(work.data()) == nullptr) {
        throw InOutError("No folder for the download could be made in " +
                         temporaryFolder.toStdString() + ".");
    }
    const QString folder = QFile::decodeName(work);
    removeStaleWorkFolders(temporaryFolder, folder);
    return folder;
}
