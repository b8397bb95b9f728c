#pragma once

#include <QString>

class GridView;
class QPrinter;

// Heights on paper in tenths of a millimetre.
struct GridPrintSettings {
    int headerHeight = 100;
    int rowHeight = 86;
};

// Prints the grid's visible columns in their shown order and its rows in their shown (sorted)
// order on the printer's page size and orientation: the title on the first page, the header row
// on every page, horizontal grid lines only and the page number at the bottom. Columns wider
// than the page together are narrowed to fit; texts too long for their cells are cut short.
// Throws InOutError when the printer cannot be started.
void printGrid(const GridView& view, QPrinter& printer, const QString& title,
               const GridPrintSettings& settings = {});
