#pragma once

#include "setup/engine/setup_description.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A file the install replaced, and where its old content was saved first.
struct FileBackup {
    QString original;
    QString copy;
};

// What the install run has changed so far: the uninstall information lists it, and a rollback
// takes it back.
struct InstallRecord {
    // Every file the run created or replaced, in order.
    QStringList installedFiles;
    // Every folder level the run created, in the order remembered (the program folder's levels
    // deepest first, then those made for targets, each made level before the levels below it).
    QStringList createdFolders;
    // Files outside the program folder replaced with overwrite mode 1, in order.
    QList<FileBackup> overwriteBackups;
    // Files in the system folder replaced by a greater version, in order.
    QList<FileBackup> systemFileBackups;
    // Registry statements the run made to undo its own entries (the uninstall entry).
    QStringList uninstallRegistry;
    // The old version's uninstall registry statements, taken over by an upgrade that left its
    // registry (UPGRADELEAVEOLDREGISTRY): this version's uninstall applies them, a rollback never
    // (the old version's data they would delete is still in use).
    QStringList oldUninstallRegistry;
    // User rights the run changed, as "MODIFYRIGHTS:" lines give them (rights_changes.h).
    QStringList changedRights;
    // Scheduled tasks the run made (CREATE blocks); the uninstaller deletes them.
    QList<TaskSchedulerItem> createdTasks;
    // "ACLCUSTOMLINE:" lines for the uninstaller, in the order it applies them
    // (security_permissions.h).
    QStringList permissionLines;
    // "OstrelUpgradeTemp" while it holds the data an upgrade carries over (upgrade_carry.h).
    QString upgradeCarry;
    // The upgrade removed the old version from the folder it installs into.
    bool oldRemovedSameFolder = false;
    // The upgrade removed the old version (in any folder): the run cannot start over.
    bool oldVersionRemoved = false;
    // A patch: the patched program's uninstall information as it was before the patch added its
    // line; a rollback writes it back.
    struct PatchedInformation {
        QString path;
        QByteArray before;
    };
    std::optional<PatchedInformation> patchedInformation;
};
