/*
 * Lists the fifteen log columns with their names and kinds, in LogField order, so a field value
 * indexes its column.
 */
#include "tallyhour/recorder/log_record.h"

std::vector<Column> logRecordColumns() {
    using enum ColumnKind;
    // Comment is the only long-text column; Work, Modified, Auto, Holiday and Vacation are
    // checkboxes.
    return {
        {QStringLiteral("Start"), Text},        {QStringLiteral("End"), Text},
        {QStringLiteral("Total Time"), Text},   {QStringLiteral("Pauses"), Text},
        {QStringLiteral("Username"), Text},     {QStringLiteral("Comment"), LongText},
        {QStringLiteral("Work"), CheckBox},     {QStringLiteral("Modified"), CheckBox},
        {QStringLiteral("Auto"), CheckBox},     {QStringLiteral("Days"), Text},
        {QStringLiteral("Break"), Text},        {QStringLiteral("Project"), Text},
        {QStringLiteral("WorkTime"), Text},     {QStringLiteral("Holiday"), CheckBox},
        {QStringLiteral("Vacation"), CheckBox},
    };
}
