#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// A forms language file read once into memory: "[Section]" lines and "Key=Value" lines.
// Section and key names are case-insensitive and blanks around them are dropped; the value is
// everything after the first "=", blanks included, with "\n" standing for a line break and "\\"
// for a backslash. Lines starting with ";" are comments; lines that are neither a section nor an
// entry, and entries before the first section, are ignored, so a truncated file loses only what
// is missing. When a section or a key appears twice, the first one counts. The file is decoded
// as decodeMarkedText() says.
class LanguageFile {
public:
    LanguageFile() = default;
    // Throws InOutError when the file cannot be read whole: a read error, a file that ends
    // before its size, anything but a regular file.
    static LanguageFile load(const QString& path);
    static LanguageFile parse(const QString& text);

    // The entries of a section, keyed by their lower-case names.
    QHash<QString, QString> section(const QString& name) const;
    std::optional<QString> value(const QString& section, const QString& key) const;

private:
    QHash<QString, QHash<QString, QString>> sections_;
};

// A string list value: items in single quotes, separated by commas, a quote inside an item
// doubled ('Work','Not work','Rock''n''roll'). Nothing when the value is not such a list.
std::optional<QStringList> parseStringList(const QString& value);
QString formatStringList(const QStringList& items);
