/*
 * Stores and restores the per-column layout of a grid in a profile file. Each attribute gets its
 * own section, named by a fixed prefix plus the layout name, and each column is keyed "Column<i>".
 * Reading asks for one value per key, with the column's default as fallback. Writing gathers every
 * entry first and hands them to the profile file in one call. Both functions take their section
 * and key names from the constants below, so a change there applies to read and write alike.
 */
#include "ui/grid/grid_layout.h"

#include "platform/profile_file.h"

namespace {

// Holds only the column count; readGridLayout never consults it and takes the count from
// currentWidths instead.
const QString kCommon = QStringLiteral("Common");
const QString kSortKind = QStringLiteral("Columns Sort Kind");
const QString kVisible = QStringLiteral("Visible Columns");
const QString kSorted = QStringLiteral("Sorted");
const QString kPositions = QStringLiteral("Positions");
const QString kSizes = QStringLiteral("Columns Sizes");
const QString kAscending = QStringLiteral("Ascending");
const QString kDescending = QStringLiteral("Descending");

// The key of a column within every section; column 3 gives "Column3".
QString columnKey(int column) {
    return QStringLiteral("Column%1").arg(column);
}

// Flags are written as "1" or "0".
QString boolText(bool value) {
    return value ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

std::vector<ColumnLayout> readGridLayout(const QString& path, const QString& layoutName,
                                         std::span<const int> currentWidths) {
    const ProfileFile file(path);
    std::vector<ColumnLayout> columns;
    columns.reserve(currentWidths.size());
    for (int i = 0; i < static_cast<int>(currentWidths.size()); ++i) {
        const QString key = columnKey(i);
        ColumnLayout column;
        // Any stored text other than "Ascending", whether "Descending" or anything else, reads as
        // descending; only a missing key defaults to ascending.
        column.ascending = file.readString(kSortKind + layoutName, key, kAscending) == kAscending;
        column.visible = file.readBool(kVisible + layoutName, key, true);
        column.sorted = file.readBool(kSorted + layoutName, key, false);
        // The default position is the creation index, so a missing file keeps the columns in their
        // creation order.
        column.position = file.readInteger(kPositions + layoutName, key, i);
        column.width = file.readInteger(kSizes + layoutName, key, currentWidths[i]);
        columns.push_back(column);
    }
    return columns;
}

void writeGridLayout(const QString& path, const QString& layoutName,
                     std::span<const ColumnLayout> columns) {
    // One replace of the file: a layout half written would mix two layouts.
    std::vector<ProfileFile::Entry> entries;
    // One count entry plus five per column: four columns give 21 entries.
    entries.reserve(1 + 5 * columns.size());
    entries.push_back(
        {kCommon + layoutName, QStringLiteral("ColumnsCount"), QString::number(columns.size())});
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        const ColumnLayout& column = columns[static_cast<size_t>(i)];
        const QString key = columnKey(i);
        entries.push_back(
            {kSortKind + layoutName, key, column.ascending ? kAscending : kDescending});
        entries.push_back({kVisible + layoutName, key, boolText(column.visible)});
        entries.push_back({kSorted + layoutName, key, boolText(column.sorted)});
        entries.push_back({kPositions + layoutName, key, QString::number(column.position)});
        entries.push_back({kSizes + layoutName, key, QString::number(column.width)});
    }
    ProfileFile(path).writeStringsOrThrow(entries);
}
