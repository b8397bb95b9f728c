/*
 * Collects one record's cell texts in field order, passing the field before the record to cell.
 */
#include "ui/export/table_export_source.h"

QStringList TableExportSource::recordValues(int record) const {
    QStringList values;
    values.reserve(table_.columnCount());
    for (int field = 0; field < table_.columnCount(); ++field) {
        values.append(table_.cell(field, record));
    }
    return values;
}
