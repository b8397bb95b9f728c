#include "setup/engine/rollback.h"

#include "setup/engine/file_copy.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

void rollBack(const InstallRecord& record, const QString& programFolder, InstallLog& log) {
    for (auto file = record.installedFiles.crbegin(); file != record.installedFiles.crend();
         ++file) {
        if (QFile::exists(*file) && !QFile::remove(*file))
            log.note(QStringLiteral("ERROR: could not delete ") + *file);
    }
    for (auto backup = record.overwriteBackups.crbegin(); backup != record.overwriteBackups.crend();
         ++backup) {
        if (std::rename(QFile::encodeName(backup->copy).constData(),
                        QFile::encodeName(backup->original).constData()) != 0)
            log.note(QStringLiteral("ERROR: could not restore ") + backup->original +
                     QStringLiteral(" from ") + backup->copy);
        else
            log.note(QStringLiteral("Restored ") + backup->original);
    }
    if (!record.overwriteBackups.isEmpty()) {
        const QString folder = overwriteBackupFolder(programFolder);
        QFile::remove(folder + QStringLiteral("/ovindex.dat"));
        QDir().rmdir(folder);
    }
    // A level lies deeper than every folder whose path is shorter.
    QStringList folders = record.createdFolders;
    std::sort(folders.begin(), folders.end(),
              [](const QString& a, const QString& b) { return a.size() > b.size(); });
    for (const QString& folder : std::as_const(folders))
        QDir().rmdir(folder);
}
