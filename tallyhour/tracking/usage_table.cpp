/*
 * Changes the usage table's columns by rebuilding it. appendColumn() and removeColumn() derive a
 * new caption list from the current one, then copy every row into a fresh Table through rebuilt().
 * The removed column's cells are dropped, and an appended last column starts empty. setCaptions()
 * instead starts a table with no rows.
 */
#include "tallyhour/tracking/usage_table.h"

#include <vector>

namespace {
const QString kZero = QStringLiteral("0");

std::vector<Column> textColumns(const QStringList& captions) {
    std::vector<Column> columns;
    columns.reserve(static_cast<size_t>(captions.size()));
    for (const QString& caption : captions) {
        columns.push_back(Column{caption});
    }
    return columns;
}

// The rows of `from` in a table with the new captions; `skipped` is a column of `from` that
// the new table lacks (-1 for none). New columns at the end start empty.
Table rebuilt(const Table& from, const QStringList& captions, int skipped) {
    Table to(textColumns(captions));
    to.reserve(from.rowCount());
    std::vector<QStringView> cells;
    for (int row = 0; row < from.rowCount(); ++row) {
        cells.clear();
        for (int c = 0; c < from.columnCount(); ++c) {
            // With columns Start, End, A, B and skipped 2, each row passes the cells of Start, End
            // and B, which matches the new captions Start, End, B.
            if (c != skipped) {
                cells.push_back(from.cellView(c, row));
            }
        }
        to.addRow(cells);
    }
    return to;
}
} // namespace

UsageTable::UsageTable() : table_({}) {}

QStringList UsageTable::startAndEnd() {
    return {QStringLiteral("Start"), QStringLiteral("End")};
}

QStringList UsageTable::captions() const {
    QStringList captions;
    for (int c = 0; c < table_.columnCount(); ++c) {
        captions.append(table_.column(c).header);
    }
    return captions;
}

void UsageTable::setCaptions(const QStringList& captions) {
    table_ = Table(textColumns(captions));
}

int UsageTable::appendColumn(const QString& caption) {
    QStringList captions = this->captions();
    captions.append(caption);
    table_ = rebuilt(table_, captions, -1);
    // The appended column is last: after Start, End, A, B it gets index 4.
    return table_.columnCount() - 1;
}

bool UsageTable::removeColumn(int column) {
    // Columns 0 and 1 are Start and End. Those and out-of-range indices such as -1 or
    // columnCount() return false and leave the table unchanged.
    if (column < FirstProgramColumn || column >= table_.columnCount()) {
        return false;
    }
    QStringList captions = this->captions();
    captions.removeAt(column);
    table_ = rebuilt(table_, captions, column);
    return true;
}

void UsageTable::removeRow(int row) {
    // A row index outside the table is ignored.
    if (row >= 0 && row < table_.rowCount()) {
        table_.removeRow(row);
    }
}

void UsageTable::fillEmptyCells(int row) {
    for (int c = 0; c < table_.columnCount(); ++c) {
        if (table_.cellView(c, row).isEmpty()) {
            table_.setCell(c, row, kZero);
        }
    }
}
