#pragma once

#include "ui/grid/table.h"

#include <QString>
#include <QStringList>

// The application usage table: one row per committed tracking session with its Start and End,
// then one column per program, captioned with the program's name, holding its minutes. Programs
// come and go as columns, so the table is rebuilt with its new columns when they change.
class UsageTable {
public:
    enum ColumnIndex { StartColumn, EndColumn, FirstProgramColumn };

    UsageTable();

    // The captions of a table that holds no program yet.
    static QStringList startAndEnd();

    Table& table() { return table_; }
    const Table& table() const { return table_; }
    int columnCount() const { return table_.columnCount(); }
    int rowCount() const { return table_.rowCount(); }
    QStringList captions() const;

    // New columns with these captions and no rows.
    void setCaptions(const QStringList& captions);
    // Appends a column with empty cells; returns its index.
    int appendColumn(const QString& caption);
    // Removes a program's column; Start and End stay. False when nothing was removed.
    bool removeColumn(int column);
    void removeRow(int row);
    // Every empty cell of the row becomes "0".
    void fillEmptyCells(int row);

private:
    Table table_;
};
