/*
 * Notes which folders above the registry hive files are missing when it is built, so that those
 * that exist later can be reported as made. deleteEmptiedHives removes an empty hive whose own
 * folder is in the install's list of created folders.
 */
#include "setup/engine/hive_folders.h"

#include "platform/empty_hive.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

HiveFolders::HiveFolders(const RegistryHivePaths& paths) {
    for (const QString& hive : {paths.machine, paths.users, paths.user}) {
        if (hive.isEmpty())
            continue;
        QStringList levels; // highest first
        // Walks up from each hive's folder while it does not exist. Example: for "/a/b/c/h" with
        // only "/a" there, the list is "/a/b", "/a/b/c", highest first; a folder another hive
        // already added is not listed twice.
        for (QString folder = QDir::cleanPath(QFileInfo(hive).absolutePath());
             !QFileInfo::exists(folder); folder = QFileInfo(folder).path())
            levels.prepend(folder);
        for (const QString& level : std::as_const(levels)) {
            if (!missing_.contains(level))
                missing_ << level;
        }
    }
}

// A folder that is still missing is left out; only those that now exist as folders count as made.
QStringList HiveFolders::made() const {
    QStringList made;
    std::copy_if(missing_.begin(), missing_.end(), std::back_inserter(made),
                 [](const QString& folder) { return QFileInfo(folder).isDir(); });
    return made;
}

void deleteEmptiedHives(const RegistryHivePaths& paths, const QStringList& createdFolders) {
    QStringList folders;
    for (const QString& folder : createdFolders)
        folders << QDir::cleanPath(folder);
    for (const QString& hive : {paths.machine, paths.users, paths.user}) {
        // Both sides are cleaned, so "/a/b/" and "/a/b" compare equal.
        if (!hive.isEmpty() && folders.contains(QDir::cleanPath(QFileInfo(hive).absolutePath())))
            deleteEmptyHive(hive);
    }
}
