#pragma once

#include "platform/registry_store.h"

#include <QStringList>

// The folders of the registry store's hive files that are missing before an install run. The
// store makes them with its first write; the run records the levels it so made as folders it
// created, so that the uninstaller or a rollback removes them with the hives it emptied.
class HiveFolders {
public:
    explicit HiveFolders(const RegistryHivePaths& paths);

    // The missing levels that exist now, each level before the levels below it.
    QStringList made() const;

private:
    QStringList missing_;
};

// Deletes each hive of the paths that lies in one of the folders the install created and holds
// no key any more (platform/empty_hive.h). A hive in a folder that was there before the install
// is never the install's to delete.
void deleteEmptiedHives(const RegistryHivePaths& paths, const QStringList& createdFolders);
