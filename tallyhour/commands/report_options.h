#pragma once

#include "tallyhour/records/summary_report.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <optional>

// The options of "tallyhour report", as given; what is left out takes the window's defaults.
struct ReportOptions {
    bool help = false;
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<QString> user;
    WorkSelection work = WorkSelection::Both;
    QString workingDays;
    QString paidDays;
    QString comment;
    ReportSections sections;
    // Another log database file than the current one.
    QString log;
    // Write the saved report file there instead of printing the lines.
    QString output;
};

// Reads the arguments after "report": "--name value" and "--name=value" alike, the last of a
// repeated option counts. Throws UsageError for an unknown option or argument, a missing
// value, and a date, WORK choice or section that does not read.
ReportOptions parseReportOptions(const QStringList& arguments);

// The text of "tallyhour report --help".
QString reportHelpText();
