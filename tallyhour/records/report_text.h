#pragma once

#include "tallyhour/records/summary_report.h"

#include <QString>

#include <optional>

// What the record scan counted.
struct ReportCounts {
    int matched = 0;
    int otherPeriod = 0;
    int unreliable = 0;
    int holidays = 0;
    int vacations = 0;
};

// The values the report text shows after the scan, numbers already in their printed form.
struct ReportFigures {
    int recordsChecked = 0;
    ReportCounts counts;
    QString recordedHours;
    std::optional<QString> totalExpectedHours;
    std::optional<QString> balance;
    std::optional<QString> reliability;
};

// The message line of the warning that the typed paid holiday days were replaced.
inline constexpr int kPaidDaysReplaced = 55;

// The lines before the scan: the header and, with the daily list on, its heading.
void writeReportHead(const ReportParameters& parameters, const ReportContext& context,
                     ReportOutput& output);
// A matched record's line in the daily list, its texts joined as stored.
QString dailyRecordLine(const Table& records, int row);
// The lines after the scan: the holiday counts, the chosen sections, the details and the end.
void writeReportSections(const ReportParameters& parameters, const ExpectedTime& expected,
                         const ReportFigures& figures, const ReportContext& context,
                         ReportOutput& output);
