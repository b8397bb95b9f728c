#include "setup/engine/backup_folders.h"

#include "setup/engine/install_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

BackupFolders installBackupFolders(const QString& programFolder) {
    return {programFolder + QStringLiteral("/OverwriteFileBackups"),
            programFolder + QStringLiteral("/SystemFileBackups")};
}

BackupFolders patchBackupFolders(const QString& uninstallInformation) {
    const QFileInfo information(uninstallInformation);
    const QString named = information.path() + QLatin1Char('/') + information.completeBaseName();
    return {named + QStringLiteral("-OverwriteFileBackups"),
            named + QStringLiteral("-SystemFileBackups")};
}

void discardBackups(const QList<FileBackup>& backups) {
    if (backups.isEmpty())
        return;
    for (const FileBackup& backup : backups)
        QFile::remove(backup.copy);
    const QString folder = QFileInfo(backups.first().copy).path();
    QFile::remove(folder + QStringLiteral("/ovindex.dat"));
    QDir().rmdir(folder);
}
