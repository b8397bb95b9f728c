#pragma once

#include "tallyhour/recorder/settings.h"

#include <QDate>
#include <QString>

// The automatic backup of the log database file into the "backup" folder of the program folder.
namespace backup {

// Creates the backup folder when missing; throws InOutError when it cannot.
void ensureFolder(const QString& programFolder);
// Name of the backup file: one fixed name, or one name per day.
QString fileName(bool overwrite, QDate today);
// Copies the database into the backup folder when backups are on; an existing backup file is
// never replaced. Throws InOutError when the copy fails.
void makeBackup(const Settings& settings, const QString& programFolder, const QString& databasePath,
                QDate today);

} // namespace backup
