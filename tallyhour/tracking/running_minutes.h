#pragma once

#include "ui/grid/table.h"

#include <QString>

// The running-minutes table: for every tracked program seen since the program started, the
// minutes (samples) in which it ran. Rows are never removed during a run, so a later commit
// carries the counts of the earlier ones.
class RunningMinutes {
public:
    enum ColumnIndex { ApplicationColumn, RunningTimeColumn };

    RunningMinutes();

    // The table itself is for showing: its rows change only through count().
    Table& table() { return table_; }
    const Table& table() const { return table_; }
    // One more minute for every row of that name, spelled exactly so; a new row with "1" when
    // there is none. Throws ConvertError for a count that is not an integer.
    void count(const QString& program);

private:
    Table table_;
};
