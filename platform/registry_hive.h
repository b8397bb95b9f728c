#pragma once

#include "platform/error.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

// A hive file that cannot be read as a registry file; it is left untouched.
TALLYHOUR_ERROR_CLASS(RegistryError);

struct RegistryValue {
    enum class Type { String, Dword, Binary };

    Type type = Type::String;
    QString text;       // String
    quint32 number = 0; // Dword
    QByteArray bytes;   // Binary
    int binaryType = 3; // Binary: the registry type number of "hex(n):"; 3 is plain "hex:"

    static RegistryValue string(const QString& text);
    static RegistryValue dword(quint32 number);
    static RegistryValue binary(const QByteArray& bytes, int binaryType = 3);

    bool operator==(const RegistryValue&) const = default;
};

// The keys and values of one hive file in the REGEDIT4 text format, the format Wine keeps its
// registry in:
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Ostrel Setup]
//   @="default value"
//   "Name"="text with \\ and \" escaped"
//   "Count"=dword:0000002a
//   "Data"=hex:de,ad,be,ef
//
// Key paths are full paths that start with the root name. Key and value names compare without
// regard to letter case and keep the case they were created with; "" names the default value.
// A key exists when it has a section of its own or a subkey has one. The file is UTF-8; strings
// escape "\", '"', line feed, carriage return and NUL as \\, \", \n, \r, \0.
class RegistryHive {
public:
    // Throws RegistryError, naming the line, for text that is not a registry file.
    static RegistryHive parse(const QByteArray& text);
    // The hive in a file. Throws RegistryError naming the file when it cannot be read whole (a
    // read error, a file that ends before its size, anything but a regular file) or is not a
    // registry file.
    static RegistryHive load(const QString& path);
    QByteArray serialize() const;

    bool keyExists(const QString& path) const;
    // Creates the key; its parents exist by then too.
    void createKey(const QString& path);
    // Deletes the key with all its subkeys and values; false when there was none.
    bool deleteKey(const QString& path);
    std::optional<RegistryValue> value(const QString& path, const QString& name) const;
    // Creates the key when missing.
    void setValue(const QString& path, const QString& name, const RegistryValue& value);
    // False when there was no such value.
    bool deleteValue(const QString& path, const QString& name);
    QStringList subKeyNames(const QString& path) const;
    QStringList valueNames(const QString& path) const;

    // "a\\b\" -> "a\b": empty parts dropped.
    static QString normalizedPath(const QString& path);

private:
    struct Key {
        QString path;
        QList<std::pair<QString, RegistryValue>> values;
    };

    Key* findKey(const QString& normalized);
    const Key* findKey(const QString& normalized) const;

    QList<Key> keys_;
};
