#pragma once

#include "ui/grid/table.h"

#include <QStringList>

namespace support {

// A table's rows as lines of cells joined by "|", for comparing whole tables at a glance.
inline QStringList joinedRows(const Table& table) {
    QStringList lines;
    for (int r = 0; r < table.rowCount(); ++r) {
        QStringList cells;
        for (int c = 0; c < table.columnCount(); ++c) {
            cells.append(table.cell(c, r));
        }
        lines.append(cells.join(u'|'));
    }
    return lines;
}

} // namespace support
