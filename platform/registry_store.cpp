/*
 * Maps the four registry roots onto three hive files and carries out each registry call on a fresh
 * read of the right file through RegistryHive. place turns a root and a relative key path into a
 * file and a full key path. Reads load the hive without taking a lock. Every change goes through
 * modify, which locks, reloads, applies a lambda and writes the hive back only when the lambda
 * reports a change. One name table serves both registryRootFromName and registryRootName.
 */
#include "platform/registry_store.h"

#include "platform/atomic_file.h"
#include "platform/system_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>

namespace {

struct RootName {
    RegistryRoot root;
    QLatin1String name;
    QLatin1String shortName;
};

// The long name is the one registryRootName returns, and it is also the first component of key
// paths inside the hive files.
const RootName kRootNames[] = {
    {RegistryRoot::LocalMachine, QLatin1String("HKEY_LOCAL_MACHINE"), QLatin1String("HKLM")},
    {RegistryRoot::CurrentUser, QLatin1String("HKEY_CURRENT_USER"), QLatin1String("HKCU")},
    {RegistryRoot::ClassesRoot, QLatin1String("HKEY_CLASSES_ROOT"), QLatin1String("HKCR")},
    {RegistryRoot::Users, QLatin1String("HKEY_USERS"), QLatin1String("HKU")},
};

QString configHome() {
    const QString xdg = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty XDG_CONFIG_HOME is treated like an unset one.
    return xdg.isEmpty() ? QDir::homePath() + QLatin1String("/.config") : xdg;
}

} // namespace

std::optional<RegistryRoot> registryRootFromName(QStringView name) {
    for (const RootName& entry : kRootNames) {
        if (name.compare(entry.name, Qt::CaseInsensitive) == 0 ||
            name.compare(entry.shortName, Qt::CaseInsensitive) == 0)
            return entry.root;
    }
    return std::nullopt;
}

QString registryRootName(RegistryRoot root) {
    for (const RootName& entry : kRootNames) {
        if (entry.root == root)
            return entry.name;
    }
    return {};
}

RegistryHivePaths RegistryHivePaths::ofThisSystem() {
    const QString machineFolder = underSystemRoot(QStringLiteral("/var/lib/tallyhour/registry"));
    return {machineFolder + QLatin1String("/machine.reg"),
            machineFolder + QLatin1String("/users.reg"),
            configHome() + QLatin1String("/tallyhour/registry/user.reg")};
}

RegistryStore::RegistryStore(RegistryHivePaths paths) : paths_(std::move(paths)) {}

// An empty key path names the root's own key. HKEY_CLASSES_ROOT lives inside the machine hive:
// (ClassesRoot, "\.txt\") becomes "HKEY_LOCAL_MACHINE\SOFTWARE\Classes\.txt" in the machine file.
// Writes through either root therefore see each other.
RegistryStore::Place RegistryStore::place(RegistryRoot root, const QString& keyPath) const {
    const QString path = RegistryHive::normalizedPath(keyPath);
    const auto below = [&](const QString& prefix) {
        return path.isEmpty() ? prefix : prefix + QLatin1Char('\\') + path;
    };
    switch (root) {
    case RegistryRoot::LocalMachine:
        return {paths_.machine, below(registryRootName(root))};
    case RegistryRoot::ClassesRoot:
        return {paths_.machine, below(QStringLiteral("HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes"))};
    case RegistryRoot::Users:
        return {paths_.users, below(registryRootName(root))};
    case RegistryRoot::CurrentUser:
        break;
    }
    return {paths_.user, below(registryRootName(root))};
}

RegistryHive RegistryStore::load(const QString& file) const {
    // Only a missing file counts as empty. Any other failure throws from RegistryHive::load before
    // modify can write, so an unreadable hive is not replaced.
    if (!QFile::exists(file))
        return {};
    return RegistryHive::load(file);
}

template <typename Change> bool RegistryStore::modify(const QString& file, Change change) {
    // The folder must exist before the lock file can be created beside the hive.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()))
        throw RegistryError("cannot create the folder of " + file.toStdString());
    QLockFile lock(file + QLatin1String(".lock"));
    // lock() waits until no other holder has the lock. The lock file is released when lock goes
    // out of scope, on return and on a throw alike.
    if (!lock.lock())
        throw RegistryError("cannot lock " + file.toStdString());
    // The hive is reloaded under the lock, so each change applies to the file as it is now, not to
    // an earlier read. This keeps concurrent writers from dropping each other's changes.
    RegistryHive hive = load(file);
    const bool changed = change(hive);
    // An unchanged hive is not written, so calls that change nothing leave the file as it is.
    if (changed) {
        try {
            writeFileAtomically(file, hive.serialize());
        } catch (const Error& error) {
            throw RegistryError(error.what());
        }
    }
    return changed;
}

bool RegistryStore::keyExists(RegistryRoot root, const QString& keyPath) const {
    const Place at = place(root, keyPath);
    return load(at.file).keyExists(at.path);
}

void RegistryStore::createKey(RegistryRoot root, const QString& keyPath) {
    const Place at = place(root, keyPath);
    modify(at.file, [&](RegistryHive& hive) {
        // A key that already exists, even only through a subkey, needs no write.
        if (hive.keyExists(at.path))
            return false;
        hive.createKey(at.path);
        return true;
    });
}

bool RegistryStore::deleteKey(RegistryRoot root, const QString& keyPath) {
    const Place at = place(root, keyPath);
    return modify(at.file, [&](RegistryHive& hive) { return hive.deleteKey(at.path); });
}

std::optional<RegistryValue> RegistryStore::value(RegistryRoot root, const QString& keyPath,
                                                  const QString& name) const {
    const Place at = place(root, keyPath);
    return load(at.file).value(at.path, name);
}

void RegistryStore::setValue(RegistryRoot root, const QString& keyPath, const QString& name,
                             const RegistryValue& value) {
    const Place at = place(root, keyPath);
    modify(at.file, [&](RegistryHive& hive) {
        // An empty optional compares unequal to any value, so a missing value is always written,
        // and an equal one never is.
        if (hive.value(at.path, name) == value)
            return false;
        hive.setValue(at.path, name, value);
        return true;
    });
}

void RegistryStore::setValues(RegistryRoot root, const QString& keyPath,
                              const QList<std::pair<QString, RegistryValue>>& values) {
    const Place at = place(root, keyPath);
    modify(at.file, [&](RegistryHive& hive) {
        // A missing key counts as a change even when values is empty, so the key is created and
        // written.
        bool changed = !hive.keyExists(at.path);
        if (changed)
            hive.createKey(at.path);
        for (const auto& [name, value] : values) {
            if (hive.value(at.path, name) == value)
                continue;
            hive.setValue(at.path, name, value);
            changed = true;
        }
        return changed;
    });
}

bool RegistryStore::deleteValue(RegistryRoot root, const QString& keyPath, const QString& name) {
    const Place at = place(root, keyPath);
    return modify(at.file, [&](RegistryHive& hive) { return hive.deleteValue(at.path, name); });
}

QStringList RegistryStore::subKeyNames(RegistryRoot root, const QString& keyPath) const {
    const Place at = place(root, keyPath);
    return load(at.file).subKeyNames(at.path);
}

QStringList RegistryStore::valueNames(RegistryRoot root, const QString& keyPath) const {
    const Place at = place(root, keyPath);
    return load(at.file).valueNames(at.path);
}
