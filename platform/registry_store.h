#pragma once

#include "platform/registry_hive.h"

#include <QString>
#include <QStringList>

#include <optional>

enum class RegistryRoot { LocalMachine, CurrentUser, ClassesRoot, Users };

// "HKEY_LOCAL_MACHINE", "HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT", "HKEY_USERS" and their short
// forms HKLM, HKCU, HKCR, HKU, in any letter case.
std::optional<RegistryRoot> registryRootFromName(QStringView name);
QString registryRootName(RegistryRoot root);

// Where the hive files lie. The machine-wide hives are system places, under the root prefix
// (system_root.h) and writable only by root; the user's hive follows XDG_CONFIG_HOME:
//   machine  <root>/var/lib/tallyhour/registry/machine.reg  HKEY_LOCAL_MACHINE, HKEY_CLASSES_ROOT
//   users    <root>/var/lib/tallyhour/registry/users.reg    HKEY_USERS
//   user     $XDG_CONFIG_HOME/tallyhour/registry/user.reg   HKEY_CURRENT_USER
//            ($XDG_CONFIG_HOME defaults to ~/.config)
struct RegistryHivePaths {
    QString machine;
    QString users;
    QString user;

    static RegistryHivePaths ofThisSystem();
};

// The registry: keys and values kept in hive files (registry_hive.h). HKEY_CLASSES_ROOT is the
// key SOFTWARE\Classes of HKEY_LOCAL_MACHINE. The 32- and 64-bit views are the same store.
// Every call reads the hive file anew; every change takes a lock file beside the hive, reads it,
// changes it and replaces it atomically, so concurrent writers do not lose each other's changes.
// A hive file that cannot be read gives RegistryError and is never overwritten; a missing one is
// empty. Key paths are given without the root: "SOFTWARE\Ostrel Setup".
class RegistryStore {
public:
    explicit RegistryStore(RegistryHivePaths paths = RegistryHivePaths::ofThisSystem());

    const RegistryHivePaths& paths() const { return paths_; }

    bool keyExists(RegistryRoot root, const QString& keyPath) const;
    void createKey(RegistryRoot root, const QString& keyPath);
    // Deletes the key with its subkeys; false when there was none.
    bool deleteKey(RegistryRoot root, const QString& keyPath);
    // The empty name is the key's default value.
    std::optional<RegistryValue> value(RegistryRoot root, const QString& keyPath,
                                       const QString& name) const;
    // Creates the key when missing.
    void setValue(RegistryRoot root, const QString& keyPath, const QString& name,
                  const RegistryValue& value);
    // Several values of one key in one change of the hive file (creating the key when missing):
    // one wait for the disk instead of one per value.
    void setValues(RegistryRoot root, const QString& keyPath,
                   const QList<std::pair<QString, RegistryValue>>& values);
    // False when there was no such value.
    bool deleteValue(RegistryRoot root, const QString& keyPath, const QString& name);
    QStringList subKeyNames(RegistryRoot root, const QString& keyPath) const;
    QStringList valueNames(RegistryRoot root, const QString& keyPath) const;

private:
    struct Place {
        QString file;
        QString path; // full key path in that file
    };

    Place place(RegistryRoot root, const QString& keyPath) const;
    RegistryHive load(const QString& file) const;
    // Runs change on the hive under the lock and saves it when change returns true.
    template <typename Change> bool modify(const QString& file, Change change);

    RegistryHivePaths paths_;
};
