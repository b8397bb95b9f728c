#pragma once

#include <QLatin1String>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QStringView>

// How key lines of the setup description are read. Lines are trimmed; keys match in any letter
// case, values keep their case.

// Ends the run: the description is missing a section or value or holds a forbidden combination
// (exit code 2).
[[noreturn]] void invalidDescription(const QString& message);

// "Setup Error: The Setup definition file is missing some of the values it needs. ..."
extern const QString kMissingValuesMessage;

// The line contains the key anywhere.
bool hasKey(const QString& line, QLatin1String key);
// The line starts with the key.
bool startsWithKey(const QString& line, QLatin1String key);
// The rest of the line after the key's first occurrence, not trimmed.
QString keyValue(const QString& line, QLatin1String key);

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
