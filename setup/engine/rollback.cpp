#include "setup/engine/rollback.h"

#include "setup/engine/file_copy.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace {

// Puts the replaced files back from the folder's backups, last first, and removes its index and
// the folder once empty.
void restore(const QList<FileBackup>& backups, const QString& folder, InstallLog& log) {
    if (backups.isEmpty())
        return;
    for (auto backup = backups.crbegin(); backup != backups.crend(); ++backup) {
        if (std::rename(QFile::encodeName(backup->copy).constData(),
                        QFile::encodeName(backup->original).constData()) != 0)
            log.note(QStringLiteral("ERROR: could not restore ") + backup->original +
                     QStringLiteral(" from ") + backup->copy);
        else
            log.note(QStringLiteral("Restored ") + backup->original);
    }
    QFile::remove(folder + QStringLiteral("/ovindex.dat"));
    QDir().rmdir(folder);
}

} // namespace

void rollBack(const InstallRecord& record, const QString& programFolder, InstallLog& log) {
    // The copies go first: a restored file lies where a copy was.
    for (auto file = record.installedFiles.crbegin(); file != record.installedFiles.crend();
         ++file) {
        if (QFile::exists(*file) && !QFile::remove(*file))
            log.note(QStringLiteral("ERROR: could not delete ") + *file);
    }
    restore(record.systemFileBackups, systemFileBackupFolder(programFolder), log);
    restore(record.overwriteBackups, overwriteBackupFolder(programFolder), log);
    // A level lies deeper than every folder whose path is shorter.
    QStringList folders = record.createdFolders;
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : std::as_const(folders))
        QDir().rmdir(folder);
}
