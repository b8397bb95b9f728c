#pragma once

#include <QString>

// Deletes a hive file of the registry store (registry_store.h) that holds no key, taking the
// store's lock for it first so that a change another process makes meanwhile is not lost. False
// when the file is missing, holds a key or cannot be read, locked or deleted: it stays then.
bool deleteEmptyHive(const QString& hiveFile);
