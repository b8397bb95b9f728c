/*
 * Parses language files into a map from lower-cased section names to maps from lower-cased keys to
 * unescaped values. load reads and decodes the whole file and hands the text to parse. section and
 * value lower-case their arguments the same way before looking anything up. parseStringList and
 * formatStringList read and write the quoted list syntax, and each reads back what the other
 * writes.
 */
#include "ui/language_file.h"

#include "platform/text_encoding.h"
#include "platform/whole_file.h"

#include <QRegularExpression>

namespace {

QString unescape(const QString& raw) {
    QString text;
    text.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i) {
        if (raw[i] == u'\\' && i + 1 < raw.size() && (raw[i + 1] == u'n' || raw[i + 1] == u'\\')) {
            text += raw[i + 1] == u'n' ? u'\n' : u'\\';
            ++i;
        } else {
            text += raw[i];
        }
    }
    return text;
}

} // namespace

LanguageFile LanguageFile::load(const QString& path) {
    const QByteArray bytes = readWholeFile(path);
    return parse(decodeMarkedText(bytes));
}

LanguageFile LanguageFile::parse(const QString& text) {
    static const QRegularExpression lineEnd(QStringLiteral("\\r\\n|\\r|\\n"));
    LanguageFile file;
    QHash<QString, QString>* current = nullptr;
    bool repeated = false; // a section seen before: its second appearance counts for nothing
    for (const QString& line : text.split(lineEnd)) {
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u';')) {
            continue;
        }
        if (trimmed.startsWith(u'[')) {
            const qsizetype close = trimmed.indexOf(u']');
            if (close < 0) {
                continue;
            }
            const QString name = trimmed.mid(1, close - 1).trimmed().toLower();
            // A repeated section still becomes current, but repeated then blocks its entries, so
            // its keys neither add to nor replace those of the first section.
            repeated = file.sections_.contains(name);
            current = &file.sections_[name];
            continue;
        }
        // Looks for the '=' in the untrimmed line so that the value keeps the blanks after it. A
        // key already present keeps its first value.
        const qsizetype equals = line.indexOf(u'=');
        const QString key = line.left(equals).trimmed().toLower();
        if (current == nullptr || repeated || equals < 0 || key.isEmpty() ||
            current->contains(key)) {
            continue;
        }
        current->insert(key, unescape(line.mid(equals + 1)));
    }
    return file;
}

QHash<QString, QString> LanguageFile::section(const QString& name) const {
    return sections_.value(name.toLower());
}

std::optional<QString> LanguageFile::value(const QString& section, const QString& key) const {
    const auto s = sections_.constFind(section.toLower());
    if (s == sections_.cend()) {
        return std::nullopt;
    }
    const auto v = s->constFind(key.toLower());
    if (v == s->cend()) {
        return std::nullopt;
    }
    return *v;
}

// Reads items one at a time: an opening quote, then characters up to a lone closing quote, with ''
// read as one quote, then blanks and a comma or the end. Blank input gives an empty list, and 'a',
// 'b''c' gives a and b'c. A trailing comma or an unclosed quote gives nothing.
std::optional<QStringList> parseStringList(const QString& value) {
    QStringList items;
    qsizetype i = 0;
    const qsizetype n = value.size();
    auto skipBlanks = [&] {
        while (i < n && value[i].isSpace()) {
            ++i;
        }
    };
    skipBlanks();
    if (i == n) {
        return items;
    }
    while (true) {
        if (i == n || value[i] != u'\'') {
            return std::nullopt;
        }
        ++i;
        QString item;
        while (true) {
            if (i == n) {
                return std::nullopt;
            }
            if (value[i] == u'\'') {
                if (i + 1 < n && value[i + 1] == u'\'') {
                    item += u'\'';
                    i += 2;
                    continue;
                }
                ++i;
                break;
            }
            item += value[i++];
        }
        items.append(item);
        skipBlanks();
        if (i == n) {
            return items;
        }
        if (value[i] != u',') {
            return std::nullopt;
        }
        ++i;
        skipBlanks();
    }
}

QString formatStringList(const QStringList& items) {
    QStringList quoted;
    // Items are taken by copy, so doubling their quotes leaves the caller's list untouched; it's
    // becomes 'it''s'.
    for (QString item : items) {
        quoted.append(u'\'' + item.replace(u'\'', QStringLiteral("''")) + u'\'');
    }
    return quoted.join(u',');
}
