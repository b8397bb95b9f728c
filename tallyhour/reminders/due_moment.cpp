/*
 * Converts a reminder's due moment to and from its regional-format text; dueMoment throws
 * ConvertError when the format cannot read the text.
 */
#include "tallyhour/reminders/due_moment.h"

#include "platform/error.h"

QString dueMomentText(const RegionalFormat& format, QDate date, QTime time) {
    return format.dateText(date) + QLatin1Char(' ') + format.timeText(time);
}

QDateTime dueMoment(const RegionalFormat& format, const QString& text) {
    const std::optional<QDateTime> moment = format.parseDateTime(text);
    if (!moment) {
        throw ConvertError(
            QStringLiteral("'%1' is not a valid date and time").arg(text).toStdString());
    }
    return *moment;
}
