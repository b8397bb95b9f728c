#pragma once

#include "ui/export/export_format.h"

#include <QStringList>
#include <QTimeZone>

// The export settings the office round trips use, and the fields of a log record.

inline const QStringList logFieldNames = {
    "Start", "End",  "Total Time", "Pauses",  "Username", "Comment", "Work",    "Modified",
    "Auto",  "Days", "Break",      "Project", "WorkTime", "Holiday", "Vacation"};

// The table only: no date line.
inline ExportSettings plainSettings() {
    ExportSettings settings;
    settings.showExportDate = false;
    return settings;
}

// Every line a format can hold around the table.
inline ExportSettings fullSettings() {
    ExportSettings settings;
    settings.title = "log.tlg";
    settings.headerLine = "Week 1";
    settings.footerLine = "Signed";
    settings.exportDate = QDateTime(QDate(2024, 5, 2), QTime(17, 30), QTimeZone::utc());
    return settings;
}

// The records without the row of field names.
inline ExportSettings withoutHeader() {
    ExportSettings settings = plainSettings();
    settings.showHeader = false;
    return settings;
}
