/*
 * Serves given field names and records to the writers through ExportSource. The counts are the
 * list sizes, and every field reports the same length of 15, whatever its values.
 */
#pragma once

#include "ui/export/export_source.h"

#include <QList>
#include <QStringList>

// An export source of given field names and records.
class ListedTable : public ExportSource {
public:
    ListedTable(QStringList names, QList<QStringList> records)
        : names_(std::move(names)), records_(std::move(records)) {}

    int recordCount() const override { return static_cast<int>(records_.size()); }
    int fieldCount() const override { return static_cast<int>(names_.size()); }
    QString fieldName(int field) const override { return names_[field]; }
    int fieldLength(int) const override { return 15; }
    QStringList recordValues(int record) const override { return records_[record]; }

private:
    QStringList names_;
    QList<QStringList> records_;
};
