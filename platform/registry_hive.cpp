/*
 * Reads and writes the REGEDIT4 text form of a hive and keeps it in memory as a flat list of
 * sections. Each section holds a full normalized key path and its values in insertion order. parse
 * builds a RegistryHive through createKey and setValue, using the quoting and data helpers in the
 * anonymous namespace. serialize writes the sections back with the inverse helpers, keeping the
 * order of keys and values. Lookups scan the list linearly and compare names without regard to
 * letter case. A key without a section of its own still exists when a section lies below it.
 */
#include "platform/registry_hive.h"

#include "platform/whole_file.h"

#include <QSet>

namespace {

const QByteArray kHeader = QByteArrayLiteral("REGEDIT4");

// [[noreturn]] lets readQuoted and readData end on a fail call without a return statement.
[[noreturn]] void fail(int lineNumber, const std::string& what) {
    throw RegistryError("registry file line " + std::to_string(lineNumber) + ": " + what);
}

bool sameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// The backslash test keeps siblings that share a prefix apart: "HKLM\A\B" is below "HKLM\A", but
// "HKLM\AB" is not, and no path is below itself.
bool isBelow(const QString& path, const QString& ancestor) {
    return path.size() > ancestor.size() && path.at(ancestor.size()) == QLatin1Char('\\') &&
           path.startsWith(ancestor, Qt::CaseInsensitive);
}

// Reads a quoted string that starts at text[pos] == '"'; pos ends after the closing quote.
QString readQuoted(const QString& text, qsizetype& pos, int lineNumber) {
    QString result;
    // pos is incremented past the opening quote first. A backslash takes the next character as an
    // escape; a backslash at the very end breaks out to the missing-quote error.
    for (++pos; pos < text.size(); ++pos) {
        const QChar c = text.at(pos);
        if (c == QLatin1Char('"')) {
            ++pos;
            return result;
        }
        if (c != QLatin1Char('\\')) {
            result.append(c);
            continue;
        }
        if (++pos >= text.size())
            break;
        switch (text.at(pos).unicode()) {
        case '\\':
            result.append(QLatin1Char('\\'));
            break;
        case '"':
            result.append(QLatin1Char('"'));
            break;
        case 'n':
            result.append(QLatin1Char('\n'));
            break;
        case 'r':
            result.append(QLatin1Char('\r'));
            break;
        case '0':
            result.append(QChar(0));
            break;
        default:
            // Only the five escapes that quoted writes are accepted; any other character after a
            // backslash fails the parse.
            fail(lineNumber, "unknown escape \\" + QString(text.at(pos)).toStdString());
        }
    }
    fail(lineNumber, "a string lacks its closing quote");
}

// The inverse of readQuoted: it escapes exactly the five characters readQuoted decodes, so the
// quoted text reads back as the original.
QString quoted(const QString& text) {
    QString result(QLatin1Char('"'));
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\':
            result.append(QLatin1String("\\\\"));
            break;
        case '"':
            result.append(QLatin1String("\\\""));
            break;
        case '\n':
            result.append(QLatin1String("\\n"));
            break;
        case '\r':
            result.append(QLatin1String("\\r"));
            break;
        case 0:
            result.append(QLatin1String("\\0"));
            break;
        default:
            result.append(c);
        }
    }
    result.append(QLatin1Char('"'));
    return result;
}

QByteArray readHexBytes(QStringView list, int lineNumber) {
    QByteArray bytes;
    // A blank list is zero bytes ("hex:" with nothing after it). Otherwise every comma-separated
    // item must be one or two hex digits, so an empty item, as in "de,,ad", fails.
    if (list.trimmed().isEmpty())
        return bytes;
    for (QStringView item : list.split(QLatin1Char(','))) {
        item = item.trimmed();
        bool ok = false;
        const uint byte = item.toUInt(&ok, 16);
        if (!ok || item.size() > 2)
            fail(lineNumber, "\"" + item.toString().toStdString() + "\" is not a hex byte");
        bytes.append(static_cast<char>(byte));
    }
    return bytes;
}

RegistryValue readData(QStringView data, int lineNumber) {
    data = data.trimmed();
    if (data.startsWith(QLatin1Char('"'))) {
        const QString text = data.toString();
        qsizetype pos = 0;
        RegistryValue value = RegistryValue::string(readQuoted(text, pos, lineNumber));
        // A string value must end at its closing quote; the data has already been trimmed, so only
        // non-blank text after it is refused.
        if (pos != text.size())
            fail(lineNumber, "text follows a string value");
        return value;
    }
    if (data.startsWith(QLatin1String("dword:"), Qt::CaseInsensitive)) {
        const QStringView digits = data.mid(6);
        bool ok = false;
        const uint number = digits.toUInt(&ok, 16);
        // More than 8 digits is refused even when toUInt would read them, as with "000000001";
        // "dword:2a" reads as 42.
        if (!ok || digits.size() > 8)
            fail(lineNumber, "a dword value needs up to 8 hex digits");
        return RegistryValue::dword(number);
    }
    if (data.startsWith(QLatin1String("hex:"), Qt::CaseInsensitive))
        return RegistryValue::binary(readHexBytes(data.mid(4), lineNumber));
    if (data.startsWith(QLatin1String("hex("), Qt::CaseInsensitive)) {
        // The type number sits between "hex(" and "):" and is read in hex, so "hex(7):00" gives
        // type 7. Without "):", close is -1, ok stays false and the line fails.
        const qsizetype close = data.indexOf(QLatin1String("):"));
        bool ok = false;
        const int type = close < 0 ? 0 : data.mid(4, close - 4).toInt(&ok, 16);
        if (!ok)
            fail(lineNumber, "a hex(n) value lacks its type number");
        return RegistryValue::binary(readHexBytes(data.mid(close + 2), lineNumber), type);
    }
    fail(lineNumber, "unknown value data \"" + data.left(20).toString().toStdString() + "\"");
}

QString dataText(const RegistryValue& value) {
    switch (value.type) {
    case RegistryValue::Type::String:
        return quoted(value.text);
    case RegistryValue::Type::Dword:
        // Always 8 zero-padded lowercase hex digits: 42 is written as dword:0000002a.
        return QStringLiteral("dword:%1").arg(value.number, 8, 16, QLatin1Char('0'));
    case RegistryValue::Type::Binary:
        break;
    }
    // Type 3 is written as plain "hex:", any other type as "hex(n):" with n in hex; 16 gives
    // "hex(10):", which readData reads back as 16.
    QString text = value.binaryType == 3 ? QStringLiteral("hex:")
                                         : QStringLiteral("hex(%1):").arg(value.binaryType, 0, 16);
    QStringList bytes;
    for (const char byte : value.bytes)
        bytes.append(
            QStringLiteral("%1").arg(static_cast<unsigned char>(byte), 2, 16, QLatin1Char('0')));
    return text + bytes.join(QLatin1Char(','));
}

} // namespace

// The default type is String, so only the text needs setting.
RegistryValue RegistryValue::string(const QString& text) {
    RegistryValue value;
    value.text = text;
    return value;
}

RegistryValue RegistryValue::dword(quint32 number) {
    RegistryValue value;
    value.type = Type::Dword;
    value.number = number;
    return value;
}

RegistryValue RegistryValue::binary(const QByteArray& bytes, int binaryType) {
    RegistryValue value;
    value.type = Type::Binary;
    value.bytes = bytes;
    value.binaryType = binaryType;
    return value;
}

QString RegistryHive::normalizedPath(const QString& path) {
    return path.split(QLatin1Char('\\'), Qt::SkipEmptyParts).join(QLatin1Char('\\'));
}

RegistryHive RegistryHive::parse(const QByteArray& text) {
    RegistryHive hive;
    // Lines are split on LF only; trimming each line also removes the CR of CRLF files.
    QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    bool headerSeen = false;
    QString currentKey;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const int lineNumber = int(i + 1);
        QString line = lines.at(i).trimmed();
        // Drops a leading U+FEFF byte order mark, which would otherwise fail the header check.
        if (i == 0 && line.startsWith(QChar(0xFEFF)))
            line.remove(0, 1);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        // The first line that is neither blank nor a ';' comment must be exactly REGEDIT4.
        if (!headerSeen) {
            if (line != QLatin1String(kHeader))
                fail(lineNumber, "the file does not start with " + kHeader.toStdString());
            headerSeen = true;
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            // Deletion sections written as "[-...]" are refused, not applied.
            if (!line.endsWith(QLatin1Char(']')) || line.startsWith(QLatin1String("[-")))
                fail(lineNumber, "malformed key line");
            const QString path = normalizedPath(line.mid(1, line.size() - 2));
            if (path.isEmpty())
                fail(lineNumber, "a key line names no key");
            // A section with no values still creates its key, so the key survives serialize.
            hive.createKey(path);
            currentKey = path;
            continue;
        }
        if (currentKey.isEmpty())
            fail(lineNumber, "a value comes before any key");
        // Long hex data continues on the next lines after a trailing backslash.
        while (line.endsWith(QLatin1Char('\\')) && i + 1 < lines.size() &&
               line.contains(QLatin1String("=hex"), Qt::CaseInsensitive)) {
            // Only lines containing "=hex" are joined, so a string that ends in a backslash is
            // not. lineNumber keeps naming the first line in later errors.
            line.chop(1);
            line += lines.at(++i).trimmed();
        }
        QString name;
        qsizetype pos = 0;
        // @ names the default value and leaves name empty. A quoted name leaves pos just after its
        // closing quote.
        if (line.startsWith(QLatin1Char('@')))
            pos = 1;
        else if (line.startsWith(QLatin1Char('"')))
            name = readQuoted(line, pos, lineNumber);
        else
            fail(lineNumber, "a value line must start with @ or a quoted name");
        while (pos < line.size() && line.at(pos).isSpace())
            ++pos;
        if (pos >= line.size() || line.at(pos) != QLatin1Char('='))
            fail(lineNumber, "a value line lacks its '='");
        // Blanks before '=' are skipped, and readData trims the rest of the line. A repeated value
        // name overwrites the earlier value.
        hive.setValue(currentKey, name, readData(QStringView(line).mid(pos + 1), lineNumber));
    }
    if (!headerSeen && !text.trimmed().isEmpty())
        fail(1, "the file does not start with " + kHeader.toStdString());
    return hive;
}

RegistryHive RegistryHive::load(const QString& path) {
    QByteArray text;
    try {
        // Read failures are rethrown as RegistryError so that callers catch a single type; only
        // parse errors get the path prefixed here.
        text = readWholeFile(path);
    } catch (const InOutError& error) {
        throw RegistryError(error.what());
    }
    try {
        return parse(text);
    } catch (const RegistryError& error) {
        throw RegistryError(path.toStdString() + ": " + error.what());
    }
}

QByteArray RegistryHive::serialize() const {
    // Keys come out in list order, each followed by a blank line; a key without values still gets
    // its own section.
    QString text = QLatin1String(kHeader) + QLatin1String("\n\n");
    for (const Key& key : keys_) {
        text += QLatin1Char('[') + key.path + QLatin1String("]\n");
        for (const auto& [name, value] : key.values) {
            text += name.isEmpty() ? QStringLiteral("@") : quoted(name);
            text += QLatin1Char('=') + dataText(value) + QLatin1Char('\n');
        }
        text += QLatin1Char('\n');
    }
    return text.toUtf8();
}

RegistryHive::Key* RegistryHive::findKey(const QString& normalized) {
    for (Key& key : keys_) {
        if (sameName(key.path, normalized))
            return &key;
    }
    return nullptr;
}

const RegistryHive::Key* RegistryHive::findKey(const QString& normalized) const {
    // The const overload reuses the non-const scan and hands back the result as a pointer to
    // const.
    return const_cast<RegistryHive*>(this)->findKey(normalized);
}

bool RegistryHive::keyExists(const QString& path) const {
    const QString normalized = normalizedPath(path);
    if (!normalized.contains(QLatin1Char('\\')))
        return !normalized.isEmpty(); // a root always exists
    // A key counts as present when it or any descendant has a section, since createKey adds no
    // sections for parents.
    return std::any_of(keys_.cbegin(), keys_.cend(), [&](const Key& key) {
        return sameName(key.path, normalized) || isBelow(key.path, normalized);
    });
}

void RegistryHive::createKey(const QString& path) {
    const QString normalized = normalizedPath(path);
    // An existing key, matched in any letter case, keeps its original spelling.
    if (!findKey(normalized))
        keys_.append({normalized, {}});
}

bool RegistryHive::deleteKey(const QString& path) {
    const QString normalized = normalizedPath(path);
    // Removes the section and every section below it, so the result is true even when only
    // descendants existed.
    return keys_.removeIf([&](const Key& key) {
        return sameName(key.path, normalized) || isBelow(key.path, normalized);
    }) > 0;
}

std::optional<RegistryValue> RegistryHive::value(const QString& path, const QString& name) const {
    if (const Key* key = findKey(normalizedPath(path))) {
        for (const auto& [valueName, value] : key->values) {
            if (sameName(valueName, name))
                return value;
        }
    }
    return std::nullopt;
}

void RegistryHive::setValue(const QString& path, const QString& name, const RegistryValue& value) {
    // createKey guarantees that findKey finds the key, so key is not null below. A matching value
    // name keeps its stored spelling and takes the new value.
    createKey(path);
    Key* key = findKey(normalizedPath(path));
    for (auto& [valueName, stored] : key->values) {
        if (sameName(valueName, name)) {
            stored = value;
            return;
        }
    }
    key->values.append({name, value});
}

bool RegistryHive::deleteValue(const QString& path, const QString& name) {
    Key* key = findKey(normalizedPath(path));
    if (!key)
        return false;
    return key->values.removeIf([&](const auto& entry) { return sameName(entry.first, name); }) > 0;
}

QStringList RegistryHive::subKeyNames(const QString& path) const {
    const QString normalized = normalizedPath(path);
    QStringList names;
    QSet<QString> seen;
    for (const Key& key : keys_) {
        if (!isBelow(key.path, normalized))
            continue;
        // This takes the first component below the path. Under "HKLM\A", the sections "HKLM\A\B\C"
        // and "HKLM\a\b" give B only once, in the spelling seen first.
        const QString name = key.path.mid(normalized.size() + 1).section(QLatin1Char('\\'), 0, 0);
        if (!seen.contains(name.toCaseFolded())) {
            seen.insert(name.toCaseFolded());
            names.append(name);
        }
    }
    return names;
}

QStringList RegistryHive::valueNames(const QString& path) const {
    QStringList names;
    if (const Key* key = findKey(normalizedPath(path))) {
        // Names come in insertion order, with their stored letter case.
        for (const auto& entry : key->values)
            names.append(entry.first);
    }
    return names;
}
