/*
 * Builds the shared sample data for the grid tests: a five-column table, the per-column options
 * the model takes, and a helper that appends rows. The enum gives each column's index, so its
 * order must match the column lists in table() and options().
 */
#pragma once

#include "ui/grid/table.h"
#include "ui/grid_model.h"

#include <QString>

#include <vector>

namespace sample {

enum SampleColumn { Name, Hours, Work, Done, Note };

// A table with a column of every kind and sort type, editable and not.
inline Table table() {
    return Table({{QStringLiteral("Name"), ColumnKind::Text},
                  {QStringLiteral("Hours"), ColumnKind::Text},
                  {QStringLiteral("Work"), ColumnKind::CheckBox},
                  {QStringLiteral("Done"), ColumnKind::CheckBox},
                  {QStringLiteral("Note"), ColumnKind::LongText}});
}

// Gives one entry per column in enum order, pairing a flag with that column's sort type.
inline std::vector<GridColumnOptions> options() {
    return {{true, SortType::Alphabetic},
            {false, SortType::Numeric},
            {true, SortType::Boolean},
            {false, SortType::Boolean},
            {false, SortType::Alphabetic}};
}

struct Row {
    QString name;
    QString hours;
    bool work;
    QString note;
};

// Each row sets Name, Hours, Work and Note; Done is left at its default.
inline void addRows(Table& table, const std::vector<Row>& rows) {
    for (const Row& row : rows) {
        const int r = table.addRow();
        table.setCell(Name, r, row.name);
        table.setCell(Hours, r, row.hours);
        table.setChecked(Work, r, row.work);
        table.setCell(Note, r, row.note);
    }
}

} // namespace sample
