/*
 * Loads the numbered installer texts from block files and answers lookups with an English
 * fallback. fromResources reads every file whose name yields a block base and passes its bytes to
 * addBlock. addBlock parses and checks the lines, merges them into texts_ keyed by full text
 * number, and keeps blocks_ sorted. text and numbers both read that one hash by base plus row.
 */
#include "setup/engine/string_table.h"

#include "setup/engine/language.h"

#include <QDir>
#include <QFile>
#include <algorithm>

namespace {

// Bases are 100 apart, so ranges of 86 rows never overlap.
constexpr int kRowsPerBlock = 86;

QString unescaped(QStringView text) {
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\\') && i + 1 < text.size()) {
            const QChar next = text.at(i + 1);
            if (next == QLatin1Char('n')) {
                result += QLatin1Char('\n');
                ++i;
                continue;
            }
            if (next == QLatin1Char('\\')) {
                result += QLatin1Char('\\');
                ++i;
                continue;
            }
        }
        result += c;
    }
    return result;
}

[[noreturn]] void fail(const QString& sourceName, int lineNumber, const QString& what) {
    throw StringTableError(
        QStringLiteral("%1, line %2: %3").arg(sourceName).arg(lineNumber).arg(what).toStdString());
}

} // namespace

StringTable StringTable::builtIn() {
    return fromResources(QStringLiteral(":/installer-strings"));
}

StringTable StringTable::fromResources(const QString& resourceFolder) {
    StringTable table;
    const QDir folder(resourceFolder);
    // Files are taken in name order. A name without a valid base, such as one not ending in .txt,
    // is skipped without error.
    for (const QString& name : folder.entryList(QDir::Files, QDir::Name)) {
        const int base = blockBaseFromFileName(name);
        if (base == 0)
            continue;
        QFile file(folder.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            throw StringTableError(("cannot open " + name).toStdString());
        table.addBlock(base, file.readAll(), name);
    }
    return table;
}

void StringTable::addBlock(int base, const QByteArray& utf8, const QString& sourceName) {
    // A repeated base is refused before parsing, so a block is never merged twice.
    if (blocks_.contains(base))
        throw StringTableError(
            QStringLiteral("%1: block %2 given twice").arg(sourceName).arg(base).toStdString());
    QString content = QString::fromUtf8(utf8);
    // A leading byte order mark would otherwise stick to the first number and make it fail to
    // parse.
    if (content.startsWith(QChar(0xFEFF)))
        content.remove(0, 1);

    QHash<int, QString> block;
    const QStringList lines = content.split(QLatin1Char('\n'));
    for (int index = 0; index < lines.size(); ++index) {
        QStringView line = lines.at(index);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        if (line.isEmpty())
            continue;
        // Numbers count from 1 and include skipped empty lines, so an error names the file's real
        // line.
        const int lineNumber = index + 1;
        const qsizetype tab = line.indexOf(QLatin1Char('\t'));
        if (tab < 0)
            fail(sourceName, lineNumber, QStringLiteral("no tab after the text number"));
        bool ok = false;
        const int number = line.left(tab).toInt(&ok);
        if (!ok)
            fail(sourceName, lineNumber, QStringLiteral("the text number is not a number"));
        // For block 400 the numbers 401 to 486 pass, while 400 and 487 fail.
        if (number <= base || number > base + kRowsPerBlock)
            fail(sourceName, lineNumber,
                 QStringLiteral("text number %1 is outside block %2").arg(number).arg(base));
        if (block.contains(number))
            fail(sourceName, lineNumber, QStringLiteral("text number %1 repeated").arg(number));
        block.insert(number, unescaped(line.mid(tab + 1)));
    }
    // Lines collect in a local hash first, so a bad line throws before texts_ changes and a bad
    // file adds nothing.
    texts_.insert(block);
    blocks_.append(base);
    std::sort(blocks_.begin(), blocks_.end());
}

QString StringTable::text(int languageBase, int row) const {
    // The full number is languageBase + row. When that is missing the English row is used, and
    // QHash::value gives an empty string when that is absent too.
    const auto found = texts_.constFind(languageBase + row);
    if (found != texts_.constEnd())
        return *found;
    return texts_.value(kEnglishBase + row);
}

QList<int> StringTable::blocks() const {
    return blocks_;
}

QList<int> StringTable::numbers(int base) const {
    QList<int> result;
    for (int number = base + 1; number <= base + kRowsPerBlock; ++number) {
        if (texts_.contains(number))
            result.append(number);
    }
    return result;
}

int blockBaseFromFileName(const QString& fileName) {
    if (!fileName.endsWith(QLatin1String(".txt")))
        return 0;
    bool ok = false;
    // The part before the first '-' must be a whole hundred from 100 to 1200: '400-German.txt'
    // gives 400. '450-X.txt' fails the hundred test, and '400.txt' has no '-' and does not parse.
    const int base = fileName.section(QLatin1Char('-'), 0, 0).toInt(&ok);
    if (!ok || base < 100 || base > 1200 || base % 100 != 0)
        return 0;
    return base;
}
