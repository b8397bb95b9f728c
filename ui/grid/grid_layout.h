#pragma once

#include <QString>

#include <span>
#include <vector>

// How one column of a grid is shown: its sort direction, whether it is shown, whether the grid
// is sorted by it, its display position and its width in pixels.
struct ColumnLayout {
    bool ascending = true;
    bool visible = true;
    bool sorted = false;
    int position = 0;
    int width = 0;
};

// Reads the layout stored under layoutName (appended to each section name) for a table whose
// columns now have the given widths, one entry per column in creation order. A missing key gives
// the default (ascending, visible, not sorted, position i, the current width); so does a missing
// file, for every column.
std::vector<ColumnLayout> readGridLayout(const QString& path, const QString& layoutName,
                                         std::span<const int> currentWidths);

// Writes the column count, then each column's sort kind, visibility, sorted flag, position and
// width under layoutName, keeping the file's other sections. Throws InOutError when the file
// cannot be written.
void writeGridLayout(const QString& path, const QString& layoutName,
                     std::span<const ColumnLayout> columns);
