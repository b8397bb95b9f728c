/*
 * Counts the minutes in which each seen program ran, one table row per program. count() scans
 * every row, parses the count as a 64-bit integer and writes back one more; when no row names the
 * program, it adds a row with "1".
 */
#include "tallyhour/tracking/running_minutes.h"

#include "platform/error.h"

RunningMinutes::RunningMinutes()
    : table_(
          {Column{QStringLiteral("Application")}, Column{QStringLiteral("Running Time (min)")}}) {}

void RunningMinutes::count(const QString& program) {
    bool matched = false;
    for (int row = 0; row < table_.rowCount(); ++row) {
        if (table_.cellView(ApplicationColumn, row) != program) {
            continue;
        }
        matched = true;
        const QString minutes = table_.cell(RunningTimeColumn, row);
        qint64 value = 0;
        // An empty count cell is taken as 0, so it becomes "1".
        if (!minutes.isEmpty()) {
            bool ok = false;
            value = minutes.toLongLong(&ok);
            if (!ok) {
                throw ConvertError(
                    QStringLiteral("'%1' is not a valid integer value").arg(minutes).toStdString());
            }
        }
        table_.setCell(RunningTimeColumn, row, QString::number(value + 1));
    }
    if (!matched) {
        const QString one = QStringLiteral("1");
        const QStringView cells[] = {program, one};
        table_.addRow(cells);
    }
}
