#pragma once

#include <QString>
#include <QStringList>

#include <vector>

class AtomicWriteSteps;

// An INI ("profile") file: [Section] lines and Key=Value lines, UTF-8 on disk.
// Section and key names are case-insensitive. Every read and every write goes to the file;
// nothing is cached. A write creates the file and the section when missing and replaces the
// file atomically, leaving its other lines as they were. A write that cannot be carried out is
// lost silently, as profile files do; so is one whose names the file could not hold (a key with
// "=" or a line break, a section with "]"). A file that cannot be read whole, or is not a regular
// file, reads as empty and is never written. A value is everything after the key's first "=";
// line breaks in a written value become blanks. Lines starting with ";" are comments. When a
// section or a key appears twice, the first one counts.
class ProfileFile {
public:
    explicit ProfileFile(QString path);

    const QString& path() const { return path_; }

    // The file-system steps of the atomic replace; tests make one of them fail.
    void useAtomicWriteSteps(AtomicWriteSteps& steps) { steps_ = &steps; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue = {}) const;
    // Decimal digits with an optional sign, blanks around them allowed; anything else (a word,
    // "12abc", a number out of range) gives the default.
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // An integer as above; non-zero is true.
    bool readBool(const QString& section, const QString& key, bool defaultValue) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    // As writeString, for values that other files depend on: a write that cannot be carried out
    // throws InOutError naming the file, which is then as before.
    void writeStringOrThrow(const QString& section, const QString& key, const QString& value);
    struct Entry {
        QString section;
        QString key;
        QString value;
    };
    // Writes several values in one replace of the file, in order: all of them or, with
    // InOutError, none.
    void writeStringsOrThrow(const std::vector<Entry>& entries);
    void writeInteger(const QString& section, const QString& key, int value);
    void writeBool(const QString& section, const QString& key, bool value);

    bool valueExists(const QString& section, const QString& key) const;
    // Whether a key of that name can be written and read back as itself.
    static bool canHoldKey(const QString& key);
    void deleteKey(const QString& section, const QString& key);
    QStringList sectionKeys(const QString& section) const;

private:
    QString path_;
    AtomicWriteSteps* steps_ = nullptr; // none: the real file system
};
