#pragma once

#include "ui/export/export_source.h"
#include "ui/grid/table.h"

// A table as an export reads it: its column headers as the fields, every cell as the table holds
// its text (check boxes "True" or "False"), one record per row.
class TableExportSource final : public ExportSource {
public:
    TableExportSource(const Table& table, int fieldLength)
        : table_(table), fieldLength_(fieldLength) {}

    int recordCount() const override { return table_.rowCount(); }
    int fieldCount() const override { return table_.columnCount(); }
    QString fieldName(int field) const override { return table_.column(field).header; }
    int fieldLength(int) const override { return fieldLength_; }
    QStringList recordValues(int record) const override;

private:
    const Table& table_;
    int fieldLength_;
};
