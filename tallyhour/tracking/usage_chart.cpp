/*
 * Turns the usage table into per-program totals for the chart. minutesPerProgram() starts one zero
 * sum per program column and keeps each session row whose Start and End lie in the day range. It
 * parses every non-empty program cell of those rows, using the given regional format for the
 * dates, and adds the cell to its column's sum. paretoOrder() only reorders those sums.
 */
#include "tallyhour/tracking/usage_chart.h"

#include "platform/error.h"

#include <algorithm>

namespace {
QDateTime moment(const Table& table, int column, int row, const RegionalFormat& format) {
    const QStringView text = table.cellView(column, row);
    const std::optional<QDateTime> parsed = format.parseDateTime(text);
    if (!parsed) {
        throw ConvertError(
            QStringLiteral("'%1' is not a valid date and time").arg(text.toString()).toStdString());
    }
    return *parsed;
}

qint64 minutes(QStringView text) {
    bool ok = false;
    const qint64 value = text.toLongLong(&ok);
    if (!ok) {
        throw ConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(text.toString()).toStdString());
    }
    return value;
}
} // namespace

std::vector<ProgramMinutes> minutesPerProgram(const UsageTable& usage, QDate from, QDate to,
                                              const RegionalFormat& format) {
    const Table& table = usage.table();
    std::vector<ProgramMinutes> sums;
    for (int c = UsageTable::FirstProgramColumn; c < table.columnCount(); ++c) {
        sums.push_back(ProgramMinutes{table.column(c).header, 0});
    }
    // The range is [from 00:00, the day after `to` 00:00]. For 3 to 5 of a month, a row ending on
    // the 6th at 00:00 is kept, and one ending at 00:01 is not.
    const QDateTime first(from, QTime(0, 0));
    const QDateTime last(to.addDays(1), QTime(0, 0));
    for (int row = 0; row < table.rowCount(); ++row) {
        // Because of the short-circuit, End is parsed only when Start is in range, so a bad End in
        // a row that starts too early raises nothing.
        if (moment(table, UsageTable::StartColumn, row, format) < first ||
            moment(table, UsageTable::EndColumn, row, format) > last) {
            continue;
        }
        for (int c = UsageTable::FirstProgramColumn; c < table.columnCount(); ++c) {
            const QStringView cell = table.cellView(c, row);
            if (!cell.isEmpty()) {
                // Column c maps to sums index c minus FirstProgramColumn, the order in which the
                // sums were pushed.
                sums[static_cast<size_t>(c - UsageTable::FirstProgramColumn)].minutes +=
                    minutes(cell);
            }
        }
    }
    return sums;
}

std::vector<ProgramMinutes> paretoOrder(std::vector<ProgramMinutes> sums) {
    std::stable_sort(
        sums.begin(), sums.end(),
        [](const ProgramMinutes& a, const ProgramMinutes& b) { return a.minutes > b.minutes; });
    return sums;
}
