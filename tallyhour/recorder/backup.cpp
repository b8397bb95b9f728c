#include "tallyhour/recorder/backup.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace backup {

void ensureFolder(const QString& programFolder) {
    if (!QDir(programFolder).mkpath(QStringLiteral("backup"))) {
        throw InOutError(
            QStringLiteral("Cannot create folder \"%1backup\"").arg(programFolder).toStdString());
    }
}

QString fileName(bool overwrite, QDate today) {
    if (overwrite) {
        return QStringLiteral("backup.tly");
    }
    return QStringLiteral("backup_%1_%2_%3.tly")
        .arg(today.year())
        .arg(today.month())
        .arg(today.day());
}

void makeBackup(const Settings& settings, const QString& programFolder, const QString& databasePath,
                QDate today) {
    if (!settings.boolean(QStringLiteral("MakeBackup"), false) ||
        !QFileInfo::exists(databasePath)) {
        return;
    }
    const bool overwrite = settings.boolean(QStringLiteral("OverWriteBackup"), true);
    const QString target = programFolder + QStringLiteral("backup/") + fileName(overwrite, today);
    if (QFileInfo::exists(target)) {
        return;
    }
    // Copy to a temporary name first, so that a failed copy never leaves a partial backup
    // that later starts would keep.
    const QString partial = target + QStringLiteral(".part");
    QFile::remove(partial);
    if (!QFile::copy(databasePath, partial) || !QFile::rename(partial, target)) {
        QFile::remove(partial);
        throw InOutError(
            QStringLiteral("Cannot copy \"%1\" to \"%2\"").arg(databasePath, target).toStdString());
    }
}

} // namespace backup
