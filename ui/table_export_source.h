#pragma once

#include "ui/export/export_source.h"

class Table;

// A table as the export reads it: a field per column, named by its header, and a record per row
// holding the cells' texts exactly as the table holds them (check boxes read "True" or "False").
// The table must outlive the source.
class TableExportSource final : public ExportSource {
public:
    // Every field gets the same length: the table has no widths of its own to offer.
    TableExportSource(const Table& table, int fieldLength);

    int recordCount() const override;
    int fieldCount() const override;
    QString fieldName(int field) const override;
    int fieldLength(int field) const override;
    QStringList recordValues(int record) const override;

private:
    const Table& table_;
    int fieldLength_;
};
