#include "setup/engine/backup_folders.h"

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
