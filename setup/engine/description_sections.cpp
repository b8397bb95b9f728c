/*
 * Locates marker-delimited sections in the trimmed description and splits a section into blocks.
 * Each section lookup searches again from the end for the last line holding each marker, so
 * lookups are independent of one another. splitBlocks walks forward once, collecting the lines
 * between each opening key and the next closing key.
 */
#include "setup/engine/description_sections.h"

#include "setup/engine/description_keys.h"

DescriptionSections::DescriptionSections(const QStringList& lines) : lines_(lines) {}

qsizetype DescriptionSections::lastLineWith(QLatin1String marker) const {
    // Searching backwards makes the last occurrence win; hasKey matches anywhere in the line, in
    // any case.
    for (qsizetype i = lines_.size() - 1; i >= 0; --i) {
        if (hasKey(lines_.at(i), marker))
            return i;
    }
    return -1;
}

bool DescriptionSections::has(QLatin1String open, QLatin1String close) const {
    return lastLineWith(open) >= 0 && lastLineWith(close) >= 0;
}

QStringList DescriptionSections::lines(QLatin1String open, QLatin1String close) const {
    const qsizetype first = lastLineWith(open);
    const qsizetype last = lastLineWith(close);
    // A close marker at or above the open marker yields nothing; with open at index 5 and close at
    // index 3, the result is empty.
    if (first < 0 || last <= first)
        return {};
    return lines_.mid(first + 1, last - first - 1);
}

std::optional<QString> DescriptionSections::messageBlock(QLatin1String open,
                                                         QLatin1String close) const {
    const qsizetype first = lastLineWith(open);
    const qsizetype last = lastLineWith(close);
    if (first < 0 || last <= first)
        return std::nullopt;
    QStringList parts;
    const QString opening =
        keyValueIn(lines_.at(first), open, KeyPlace::Anywhere).value_or(QString());
    // Only the test trims: "MSGONSTARTUP: Hello", then "World", then the close marker gives "
    // Hello" CR LF "World", keeping the leading blank.
    if (!opening.trimmed().isEmpty())
        parts.append(opening);
    parts.append(lines_.mid(first + 1, last - first - 1));
    return parts.join(QLatin1String("\r\n"));
}

BlockSplit splitBlocks(const QStringList& lines, QLatin1String openKey, QLatin1String closeKey,
                       const QString& missingCloseMessage) {
    BlockSplit split;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (!hasKey(lines.at(i), openKey)) {
            split.outside.append(lines.at(i));
            continue;
        }
        DescriptionBlock block;
        block.openingValue =
            keyValueIn(lines.at(i), openKey, KeyPlace::Anywhere).value_or(QString()).trimmed();
        qsizetype j = i + 1;
        // The search for the closing key starts after the opening line, so a closing key on the
        // opening line itself does not end the block.
        while (j < lines.size() && !hasKey(lines.at(j), closeKey))
            block.lines.append(lines.at(j++));
        if (j >= lines.size())
            invalidDescription(missingCloseMessage);
        split.blocks.append(block);
        // Going on after the closing line keeps that line out of outside as well.
        i = j;
    }
    return split;
}
