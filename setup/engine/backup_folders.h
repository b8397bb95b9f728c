#pragma once

#include <QList>
#include <QString>

// Where an install saves the files it replaces before replacing them: each folder holds the
// copies and their index "ovindex.dat" (one line per backup: the backup's file name, a tab, the
// replaced file's path), read-only.
struct BackupFolders {
    // Files replaced with overwrite mode 1, shared libraries outside the program folder, and
    // every file a patch replaces but system files.
    QString overwrite;
    // System files replaced by a greater version.
    QString systemFiles;
};

// An install's: "OverwriteFileBackups" and "SystemFileBackups" in its program folder.
BackupFolders installBackupFolders(const QString& programFolder);

// A patch's own, beside its uninstall information file and named after it ("Ostrelun1.dat":
// "Ostrelun1-OverwriteFileBackups" and "Ostrelun1-SystemFileBackups"). The patch replaces files
// in the patched program's folder, where the program's uninstall restores from the program's
// backups and every other patch keeps its own.
BackupFolders patchBackupFolders(const QString& uninstallInformation);

struct FileBackup;

// Deletes the backups, their folder's index and the folder once empty: the files they saved will
// never be put back (a patch that cannot be removed, once it is applied).
void discardBackups(const QList<FileBackup>& backups);

// The replaced files and their backups that the folder's index "ovindex.dat" lists (a backup's
// name, a tab, the replaced file's path); names that could lead out of the folder are skipped.
// Empty when there is no index.
QList<FileBackup> backupIndex(const QString& folder);

// Writes the folder's index of the backups atomically, read-only. Throws InOutError.
void writeBackupIndex(const QString& folder, const QList<FileBackup>& backups);
