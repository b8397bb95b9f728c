/*
 * Adapts a Table to ExportSource by forwarding each call to the referenced table: rows become
 * records, columns become fields named by their headers, and every field reports the single length
 * given at construction.
 */
#include "ui/table_export_source.h"

#include "ui/grid/table.h"

TableExportSource::TableExportSource(const Table& table, int fieldLength)
    : table_(table), fieldLength_(fieldLength) {}

int TableExportSource::recordCount() const {
    return table_.rowCount();
}

int TableExportSource::fieldCount() const {
    return table_.columnCount();
}

QString TableExportSource::fieldName(int field) const {
    return table_.column(field).header;
}

int TableExportSource::fieldLength(int) const {
    return fieldLength_;
}

QStringList TableExportSource::recordValues(int record) const {
    QStringList values;
    values.reserve(table_.columnCount());
    for (int c = 0; c < table_.columnCount(); ++c) {
        // The table's cell takes the column first and the row second.
        values.append(table_.cell(c, record));
    }
    return values;
}
