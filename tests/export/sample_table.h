#pragma once

#include "ui/export/export_source.h"

#include <QList>
#include <QStringList>

// A table as the log holds it: line breaks as CR LF, separators and quotes of every format, and
// letters beyond Latin-1.
class SampleTable : public ExportSource {
public:
    explicit SampleTable(QList<QStringList> records = sampleRecords()) : records_(records) {}

    static QStringList names() { return {"Start", "Comment", "Project"}; }
    static QList<QStringList> sampleRecords() {
        return {
            {"at 08:00", "one, \"two\"\r\nthree; four", "a|b"},
            {"Été", "über 日本 Ω", ""},
            {"<b>&amp;", "tab\there {x}\\y", "7"},
        };
    }

    int recordCount() const override { return static_cast<int>(records_.size()); }
    int fieldCount() const override { return static_cast<int>(names().size()); }
    QString fieldName(int field) const override { return names()[field]; }
    int fieldLength(int field) const override { return QList<int>{16, 10, 4}[field]; }
    QStringList recordValues(int record) const override { return records_[record]; }

private:
    QList<QStringList> records_;
};
