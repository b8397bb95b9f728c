/*
 * Reads key-value lines of the setup description. keyValueIn finds a key in a line and returns the
 * text after it. KeyTable applies each of its keys to each line in turn and passes the value to a
 * Read callback, which stores it in a field bound by reference through the reader helpers.
 * leadingNumber and flagValue turn values into numbers leniently, splitTags cuts a value at known
 * tags, and a description error ends the run through InstallerStop.
 */
#include "setup/engine/description_keys.h"

#include "setup/engine/installer_stop.h"

#include <limits>

const QString kMissingValuesMessage =
    QStringLiteral("Setup Error: The Setup definition file is missing some of the values it "
                   "needs. Setup aborted.");

void invalidDescription(const QString& message) {
    throw InstallerStop(ExitCode::DescriptionInvalid, message);
}

bool hasKey(const QString& line, QLatin1String key) {
    return line.contains(key, Qt::CaseInsensitive);
}

namespace {

bool isKeyCharacter(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('-');
}

} // namespace

std::optional<QString> keyValueIn(const QString& line, QLatin1String key, KeyPlace place) {
    const bool withColon = key.endsWith(QLatin1Char(':'));
    // Each occurrence is tried in turn, so a hit that runs into a longer word without a colon is
    // skipped. With LineStart, any match past index 0 returns none at once.
    for (qsizetype at = line.indexOf(key, 0, Qt::CaseInsensitive); at >= 0;
         at = line.indexOf(key, at + 1, Qt::CaseInsensitive)) {
        if (place == KeyPlace::LineStart && at > 0)
            return std::nullopt;
        qsizetype end = at + key.size();
        if (!withColon) {
            // The key's name may go on into a longer key's; the value follows its colon.
            while (end < line.size() && isKeyCharacter(line.at(end)))
                ++end;
            if (end >= line.size() || line.at(end) != QLatin1Char(':'))
                continue;
            ++end;
        }
        // The value is left untrimmed; each reader decides whether to trim.
        return line.mid(end);
    }
    return std::nullopt;
}

KeyTable::KeyTable(std::initializer_list<Key> keys) : keys_(keys) {}

void KeyTable::readLine(const QString& line) const {
    for (const Key& key : keys_) {
        if (const std::optional<QString> value = keyValueIn(line, key.text, key.place))
            key.read(*value);
    }
}

void KeyTable::readLines(const QStringList& lines) const {
    for (const QString& line : lines)
        readLine(line);
}

// Each reader captures its field by reference, so the field must outlive every call of the
// returned Read.
KeyTable::Read readFlag(bool& field) {
    return [&field](const QString& value) { field = flagValue(value); };
}

KeyTable::Read readNumber(int& field) {
    return [&field](const QString& value) { field = leadingNumber(value); };
}

KeyTable::Read readText(QString& field) {
    return [&field](const QString& value) { field = value; };
}

KeyTable::Read readTrimmed(QString& field) {
    return [&field](const QString& value) { field = value.trimmed(); };
}

KeyTable::Read appendTrimmed(QStringList& list) {
    return [&list](const QString& value) { list.append(value.trimmed()); };
}

int leadingNumber(QStringView text) {
    text = text.trimmed();
    bool negative = false;
    // Only one sign is taken: "--5" reads 0, because the character after the first sign is no
    // digit.
    if (!text.isEmpty() && (text.front() == QLatin1Char('-') || text.front() == QLatin1Char('+'))) {
        negative = text.front() == QLatin1Char('-');
        text = text.mid(1);
    }
    qint64 value = 0;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            break;
        // Capping at INT_MAX + 1 stops a long digit run from overflowing qint64 and still lets
        // "-2147483648" reach INT_MIN exactly. "99999999999" ends at INT_MAX.
        value = std::min<qint64>(value * 10 + (c.unicode() - '0'),
                                 qint64(std::numeric_limits<int>::max()) + 1);
    }
    if (negative)
        return int(std::max<qint64>(-value, std::numeric_limits<int>::min()));
    return int(std::min<qint64>(value, std::numeric_limits<int>::max()));
}

bool flagValue(QStringView text) {
    return leadingNumber(text) != 0;
}

TaggedValue splitTags(const QString& text, const QList<QLatin1String>& knownTags) {
    struct Found {
        qsizetype at;
        QLatin1String tag;
    };
    QList<Found> found;
    // Only the first occurrence of each tag is found (any case). A later occurrence therefore
    // stays inside the value of whichever tag precedes it, which is why a repeated tag keeps its
    // first value.
    for (const QLatin1String tag : knownTags) {
        const qsizetype at = text.indexOf(tag, 0, Qt::CaseInsensitive);
        if (at >= 0)
            found.append({at, tag});
    }
    std::sort(found.begin(), found.end(),
              [](const Found& a, const Found& b) { return a.at < b.at; });
    TaggedValue result;
    result.head = text.left(found.isEmpty() ? text.size() : found.first().at).trimmed();
    for (qsizetype i = 0; i < found.size(); ++i) {
        const qsizetype begin = found.at(i).at + found.at(i).tag.size();
        const qsizetype end = i + 1 < found.size() ? found.at(i + 1).at : text.size();
        const QString tag = found.at(i).tag;
        // end - begin is negative when two found tags overlap, for example when one tag's text
        // contains another; the max with 0 then gives an empty value.
        result.tags.insert(tag, text.mid(begin, std::max<qsizetype>(end - begin, 0)).trimmed());
        result.positions.insert(tag, found.at(i).at);
    }
    return result;
}

QString withoutTrailingTag(const QString& text, QLatin1String tag, bool* found) {
    const QString trimmed = text.trimmed();
    *found = trimmed.endsWith(tag, Qt::CaseInsensitive);
    return *found ? trimmed.chopped(tag.size()).trimmed() : trimmed;
}
