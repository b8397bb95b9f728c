#pragma once

#include <QLatin1String>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The sections of the setup description. A section runs from its opening marker line to its
// closing marker line; a marker line contains the marker anywhere, and when a marker appears
// on several lines the last one counts.
class DescriptionSections {
public:
    // lines: the whole description, trimmed.
    explicit DescriptionSections(const QStringList& lines);

    // Both markers are there.
    bool has(QLatin1String open, QLatin1String close) const;
    // The lines strictly between the markers; none when a marker is missing.
    QStringList lines(QLatin1String open, QLatin1String close) const;
    // A message block: the text after the opening marker on its own line (when not blank), then
    // every line strictly between the markers, joined with CR LF. None without both markers.
    std::optional<QString> messageBlock(QLatin1String open, QLatin1String close) const;

private:
    qsizetype lastLineWith(QLatin1String marker) const;

    const QStringList& lines_;
};

// A block inside a section: from a line that holds its opening key to the next line that holds
// its closing key.
struct DescriptionBlock {
    QString openingValue; // the text after the opening key, trimmed
    QStringList lines;    // the lines strictly between
};

struct BlockSplit {
    QStringList outside; // the section's lines that lie in no block
    QList<DescriptionBlock> blocks;
};

// Throws the description error missingCloseMessage for a block without its closing line.
BlockSplit splitBlocks(const QStringList& lines, QLatin1String openKey, QLatin1String closeKey,
                       const QString& missingCloseMessage);
