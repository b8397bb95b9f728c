/*
 * Copies the log database file into the "backup" folder of the data folder when MakeBackup is on.
 * The copy goes under one fixed name or under a name that carries the day, as OverWriteBackup
 * decides, and a target file that already exists is left untouched.
 */
#include "tallyhour/recorder/backup.h"

#include "platform/error.h"
#include "platform/whole_file.h"

#include <QDir>
#include <QFileInfo>

namespace backup {

void ensureFolder(const QString& dataFolder) {
    if (!QDir(dataFolder).mkpath(QStringLiteral("backup"))) {
        throw InOutError(
            QStringLiteral("Cannot create folder \"%1backup\"").arg(dataFolder).toStdString());
    }
}

// The numbers are not zero padded: month 1, day 9 writes "_1_9" into the name.
QString fileName(bool overwrite, QDate today) {
    if (overwrite) {
        return QStringLiteral("backup.tly");
    }
    return QStringLiteral("backup_%1_%2_%3.tly")
        .arg(today.year())
        .arg(today.month())
        .arg(today.day());
}

void makeBackup(const Settings& settings, const QString& dataFolder, const QString& databasePath,
                QDate today) {
    AtomicWriteSteps steps;
    makeBackup(settings, dataFolder, databasePath, today, steps);
}

void makeBackup(const Settings& settings, const QString& dataFolder, const QString& databasePath,
                QDate today, AtomicWriteSteps& steps) {
    // Backups are off unless MakeBackup is set, and a database file that does not exist yet gives
    // nothing to copy.
    if (!settings.boolean(QStringLiteral("MakeBackup"), false) ||
        !QFileInfo::exists(databasePath)) {
        return;
    }
    const bool overwrite = settings.boolean(QStringLiteral("OverWriteBackup"), true);
    const QString target = dataFolder + QStringLiteral("backup/") + fileName(overwrite, today);
    // Whichever name is chosen, an existing file there ends the call, so a backup is written at
    // most once per name.
    if (QFileInfo::exists(target)) {
        return;
    }
    createFileAtomically(target, readWholeFile(databasePath), steps);
}

} // namespace backup
