/*
 * Moves the message window's date and time pickers by a chosen unit, and reads the increment count
 * from its text field.
 */
#include "tallyhour/reminders/reminder_increment.h"

#include "platform/error.h"

namespace {
constexpr qint64 kMillisecondsPerDay = 24LL * 60 * 60 * 1000;

QTime addMinutes(QTime time, qint64 minutes) {
    // Wraps within one day both ways: 23:50 plus 20 minutes gives 87000000 % 86400000 = 600000 ms,
    // 00:10; 00:10 minus 20 minutes gives -600000, which % keeps negative, so a day is added,
    // giving 23:50.
    qint64 ms = (time.msecsSinceStartOfDay() + minutes * 60 * 1000) % kMillisecondsPerDay;
    if (ms < 0) {
        ms += kMillisecondsPerDay;
    }
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(ms));
}
} // namespace

DuePickers incremented(DuePickers pickers, IncrementUnit unit, int n) {
    switch (unit) {
    case IncrementUnit::Minute:
        pickers.time = addMinutes(pickers.time, n);
        break;
    case IncrementUnit::Hour:
        // 60LL keeps the minute count in 64 bits for a large n.
        pickers.time = addMinutes(pickers.time, 60LL * n);
        break;
    case IncrementUnit::Day:
        pickers.date = pickers.date.addDays(n);
        break;
    case IncrementUnit::Week:
        pickers.date = pickers.date.addDays(7LL * n);
        break;
    case IncrementUnit::Month:
        pickers.date = pickers.date.addMonths(n);
        break;
    case IncrementUnit::Year:
        pickers.date = pickers.date.addYears(n);
        break;
    }
    return pickers;
}

int incrementValue(const QString& text) {
    if (text.isEmpty()) {
        return 1;
    }
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok) {
        throw ConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    }
    return n;
}
