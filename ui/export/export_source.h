#pragma once

#include <QString>
#include <QStringList>

// What an export reads: records of text fields under named fields. The program's tables answer
// it; every value is handed over as text, so no writer converts a value.
class ExportSource {
public:
    virtual ~ExportSource() = default;
    virtual int recordCount() const = 0;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int field) const = 0;
    // The field's length in characters, for formats with fixed widths.
    virtual int fieldLength(int field) const = 0;
    // One value per field, in field order.
    virtual QStringList recordValues(int record) const = 0;
};
