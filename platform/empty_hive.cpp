#include "platform/empty_hive.h"

#include "platform/registry_hive.h"

#include <QFile>
#include <QLockFile>

bool deleteEmptyHive(const QString& hiveFile) {
    if (!QFile::exists(hiveFile))
        return false;
    // The lock file the store takes for every change of the hive.
    QLockFile lock(hiveFile + QLatin1String(".lock"));
    if (!lock.lock())
        return false;
    try {
        if (RegistryHive::load(hiveFile).serialize() != RegistryHive().serialize())
            return false;
    } catch (const RegistryError&) {
        return false;
    }
    return QFile::remove(hiveFile);
}
