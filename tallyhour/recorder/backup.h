#pragma once

#include "platform/atomic_file.h"
#include "tallyhour/recorder/settings.h"

#include <QDate>
#include <QString>

// The automatic backup of the log database file into the "backup" folder of the data folder.
namespace backup {

// Creates the backup folder when missing; throws InOutError when it cannot.
void ensureFolder(const QString& dataFolder);
// Name of the backup file: one fixed name, or one name per day.
QString fileName(bool overwrite, QDate today);
// Copies the database into the backup folder when backups are on; an existing backup file is
// never replaced. The copy is flushed to disk and appears whole or not at all, since a backup
// that exists is kept from then on. Throws InOutError when the database cannot be read whole or
// the copy cannot be written; no backup file is left then.
void makeBackup(const Settings& settings, const QString& dataFolder, const QString& databasePath,
                QDate today);
// steps: the file-system calls of the copy's write; tests make one of them fail.
void makeBackup(const Settings& settings, const QString& dataFolder, const QString& databasePath,
                QDate today, AtomicWriteSteps& steps);

} // namespace backup
