/*
 * Names the folders where replaced files are backed up, for an install and for a patch, and keeps
 * each folder's index "ovindex.dat". writeBackupIndex stores only a copy's file name, and
 * backupIndex joins that name back onto the folder, so an index written by one is read back by the
 * other. discardBackups removes the copies, their index and the folder.
 */
#include "setup/engine/backup_folders.h"

#include "platform/atomic_file.h"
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
    // For example "/x/Ostrelun1.dat" gives "/x/Ostrelun1", and so
    // "/x/Ostrelun1-OverwriteFileBackups".
    const QString named = information.path() + QLatin1Char('/') + information.completeBaseName();
    return {named + QStringLiteral("-OverwriteFileBackups"),
            named + QStringLiteral("-SystemFileBackups")};
}

void discardBackups(const QList<FileBackup>& backups) {
    if (backups.isEmpty())
        return;
    for (const FileBackup& backup : backups)
        QFile::remove(backup.copy);
    // Only the first backup's folder loses its index and is removed, and rmdir succeeds only once
    // that folder is empty.
    const QString folder = QFileInfo(backups.first().copy).path();
    QFile::remove(folder + QStringLiteral("/ovindex.dat"));
    QDir().rmdir(folder);
}

QList<FileBackup> backupIndex(const QString& folder) {
    QFile index(folder + QStringLiteral("/ovindex.dat"));
    if (!index.open(QIODevice::ReadOnly))
        return {};
    QList<FileBackup> found;
    for (const QByteArray& line : index.readAll().split('\n')) {
        const qsizetype tab = line.indexOf('\t');
        // Lines without a tab, with the tab first (an empty name), or empty, such as the one after
        // the final newline, are skipped.
        if (tab <= 0)
            continue;
        const QString name = QString::fromUtf8(line.left(tab));
        // A name with a slash, or one starting with a dot such as "..", could point outside the
        // folder or at hidden files, so it is dropped.
        if (name.contains(QLatin1Char('/')) || name.startsWith(QLatin1Char('.')))
            continue;
        found.append({QDir::cleanPath(QString::fromUtf8(line.mid(tab + 1))),
                      folder + QLatin1Char('/') + name});
    }
    return found;
}

void writeBackupIndex(const QString& folder, const QList<FileBackup>& backups) {
    QByteArray text;
    for (const FileBackup& backup : backups)
        text += QFileInfo(backup.copy).fileName().toUtf8() + '\t' + backup.original.toUtf8() + '\n';
    const QString index = folder + QStringLiteral("/ovindex.dat");
    writeFileAtomically(index, text);
    // The index is made read-only after it is written.
    QFile::setPermissions(index,
                          QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}
