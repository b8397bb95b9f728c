#pragma once

#include "ui/grid/table.h"

// Fields of a log record, in file and column order.
enum LogField : int {
    FieldStart,
    FieldEnd,
    FieldTotalTime,
    FieldPauses,
    FieldUsername,
    FieldComment,
    FieldWork,
    FieldModified,
    FieldAuto,
    FieldDays,
    FieldBreak,
    FieldProject,
    FieldWorkTime,
    FieldHoliday,
    FieldVacation,
    LogFieldCount
};

// Every field of a log record goes to an export with this length.
inline constexpr int kLogExportFieldLength = 15;

// The fifteen columns of the main record table and of every log database file.
std::vector<Column> logRecordColumns();
