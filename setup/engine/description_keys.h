#pragma once

#include <QLatin1String>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <initializer_list>
#include <optional>

// How key lines of the setup description are read. Lines are trimmed; keys match in any letter
// case, values keep their case.

// Ends the run: the description is missing a section or value or holds a forbidden combination
// (exit code 2).
[[noreturn]] void invalidDescription(const QString& message);

// "Setup Error: The Setup definition file is missing some of the values it needs. ..."
extern const QString kMissingValuesMessage;

// Where a key must stand in its line.
enum class KeyPlace { Anywhere, LineStart };

// The value of a key in a line: the rest of the line after the key, not trimmed; none when the
// line does not hold the key. A key written without its colon ("SETINSTALLEDPATCH") also stands
// in the longer keys that begin with it ("SETINSTALLEDPATCHIFEXIST:"); its value starts after
// that key's colon.
std::optional<QString> keyValueIn(const QString& line, QLatin1String key, KeyPlace place);

// The keys of a section (or of a block inside one), each with what reading its value does.
// Every key is tested on every line, in the table's order: one line sets every key it holds, so
// a line whose key contains another key's text sets both, and a key given on several lines keeps
// what its last line gave.
class KeyTable {
public:
    using Read = std::function<void(const QString& value)>;
    struct Key {
        QLatin1String text;
        Read read;
        KeyPlace place = KeyPlace::Anywhere;
    };

    KeyTable(std::initializer_list<Key> keys);

    void readLine(const QString& line) const;
    void readLines(const QStringList& lines) const;

private:
    QList<Key> keys_;
};

// Readers for the common kinds of value.
KeyTable::Read readFlag(bool& field);       // a number, non-zero is on
KeyTable::Read readNumber(int& field);      // leadingNumber()
KeyTable::Read readText(QString& field);    // as written
KeyTable::Read readTrimmed(QString& field); // without leading and trailing blanks
KeyTable::Read appendTrimmed(QStringList& list);

// The line contains the text anywhere, in any letter case.
bool hasKey(const QString& line, QLatin1String key);

// Lenient numeric reading: blanks, an optional sign and the leading digits; no digits read 0.
int leadingNumber(QStringView text);
// A flag: a number, non-zero is on.
bool flagValue(QStringView text);

// A value with tags: "head <TAG1> one <TAG2> two". Each tag's value runs to the next known tag
// and is trimmed; the head is the trimmed text before the first tag. A tag that appears twice
// keeps its first value.
struct TaggedValue {
    QString head;
    QMap<QString, QString> tags; // upper-case tag -> value
    QMap<QString, qsizetype> positions;

    bool has(QLatin1String tag) const { return tags.contains(tag); }
    QString value(QLatin1String tag) const { return tags.value(tag); }
    // -1 when absent
    qsizetype position(QLatin1String tag) const { return positions.value(tag, -1); }
};

TaggedValue splitTags(const QString& text, const QList<QLatin1String>& knownTags);

// The text without a trailing tag (any case); found tells whether it was there.
QString withoutTrailingTag(const QString& text, QLatin1String tag, bool* found);
