/*
 * Formats and parses dates and times with the short date and long time formats of the user's
 * locale. Where the locale is C, POSIX or unknown, or its formats cannot be read back, the formats
 * are yyyy-MM-dd and HH:mm:ss. Each RegionalFormat builds its two DateTimePattern objects once, at
 * construction, and every text and parse method passes DateTimeFields through them together with
 * the locale's AM and PM texts. Parsed fields are then checked against the calendar through QDate
 * and QTime.
 */
#include "platform/regional_format.h"

#include "platform/date_time_pattern.h"
#include "platform/locale_environment.h"

#include <QLocale>
#include <QtGlobal>

#include <stdexcept>
#include <utility>

namespace {

const QString kIsoDate = QStringLiteral("yyyy-MM-dd");
const QString kIsoTime = QStringLiteral("HH:mm:ss");

// A locale format we can read back, or the fallback when the locale's cannot be.
QString readableFormat(QString format, const QString& fallback) {
    // Building a DateTimePattern is the whole check: it throws std::invalid_argument for a format
    // it cannot read back, and the fallback is returned instead.
    try {
        DateTimePattern{format};
        return format;
    } catch (const std::invalid_argument&) {
        return fallback;
    }
}

DateTimeFields fieldsOf(QDate date, QTime time) {
    return {date.year(), date.month(), date.day(), time.hour(), time.minute(), time.second()};
}

std::optional<QDate> dateOf(const DateTimeFields& fields) {
    const QDate date(fields.year, fields.month, fields.day);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

std::optional<QTime> timeOf(const DateTimeFields& fields) {
    const QTime time(fields.hour, fields.minute, fields.second);
    return time.isValid() ? std::optional(time) : std::nullopt;
}

} // namespace

// The patterns are built from the members shortDate_ and longTime_, not the parameters, because
// longTime has been moved from by then. So they must stay declared after those strings in the
// header. A format that cannot be read back makes this constructor throw.
RegionalFormat::RegionalFormat(QString shortDate, QString longTime, QString amText, QString pmText)
    : shortDate_(withFourDigitYears(shortDate)), longTime_(std::move(longTime)),
      am_(std::move(amText)), pm_(std::move(pmText)), datePattern_(shortDate_),
      timePattern_(longTime_) {}

RegionalFormat RegionalFormat::fromEnvironment() {
    const QString name = localeName(LocaleCategory::Time, QProcessEnvironment::systemEnvironment());
    // An unset or empty locale name counts as the C locale.
    return forLocaleName(name.isEmpty() ? QStringLiteral("C") : name);
}

RegionalFormat RegionalFormat::forLocaleName(const QString& localeName) {
    // "de_DE.UTF-8@euro": the code set and the modifier say nothing about dates and times.
    const QString name = localeName.section(u'.', 0, 0).section(u'@', 0, 0);
    const QLocale locale(name);
    // QLocale turns a name it does not know into the C locale, so the language() test also catches
    // unknown names. All of these get the fixed formats and the default AM and PM texts.
    if (name.isEmpty() || name == u"C" || name == u"POSIX" || locale.language() == QLocale::C) {
        return RegionalFormat(kIsoDate, kIsoTime);
    }
    return RegionalFormat(
        readableFormat(withFourDigitYears(locale.dateFormat(QLocale::ShortFormat)), kIsoDate),
        readableFormat(withoutTimeZone(locale.timeFormat(QLocale::LongFormat)), kIsoTime),
        locale.amText(), locale.pmText());
}

QString RegionalFormat::dateText(QDate date) const {
    if (!date.isValid()) {
        return {};
    }
    // Midnight only fills the time fields so that fieldsOf has a complete set; the date pattern
    // needs just the date.
    return datePattern_.format(fieldsOf(date, QTime(0, 0)), am_, pm_);
}

QString RegionalFormat::timeText(QTime time) const {
    if (!time.isValid()) {
        return {};
    }
    // QDate(1, 1, 1) is only a valid placeholder for the date fields.
    return timePattern_.format(fieldsOf(QDate(1, 1, 1), time), am_, pm_);
}

QString RegionalFormat::dateTimeText(const QDateTime& moment) const {
    if (!moment.isValid()) {
        return {};
    }
    const QTime time = moment.time();
    // Only hours, minutes and seconds are tested, so 00:00:00.500 also prints as the date alone.
    // parseDateTime reads a date alone back as midnight.
    if (time.hour() == 0 && time.minute() == 0 && time.second() == 0) {
        return dateText(moment.date());
    }
    return dateText(moment.date()) + u' ' + timeText(time);
}

QString RegionalFormat::durationText(qint64 seconds) const {
    constexpr qint64 kSecondsPerDay = 24 * 60 * 60;
    // Negative spans clamp to 0, and whole days are dropped before the int cast, so the value
    // stays below 86400. For example, 90061 s (1 d 1 h 1 min 1 s) becomes 3661 s, the time
    // 1:01:01.
    return timeText(QTime(0, 0).addSecs(int(qMax<qint64>(seconds, 0) % kSecondsPerDay)));
}

std::optional<QDate> RegionalFormat::parseDate(QStringView text) const {
    const QStringView trimmed = text.trimmed();
    DateTimeFields fields;
    // parse returns where it stopped reading, or a negative value on failure. Anything but the
    // trimmed end means leftover text or a failed parse, so "2024-05-01x" is refused.
    if (datePattern_.parse(trimmed, 0, fields, am_, pm_) != trimmed.size()) {
        return std::nullopt;
    }
    // The calendar check happens here, so day 31 of a 30-day month gives nullopt.
    return dateOf(fields);
}

std::optional<QTime> RegionalFormat::parseTime(QStringView text) const {
    const QStringView trimmed = text.trimmed();
    DateTimeFields fields;
    if (timePattern_.parse(trimmed, 0, fields, am_, pm_) != trimmed.size()) {
        return std::nullopt;
    }
    return timeOf(fields);
}

std::optional<QDateTime> RegionalFormat::parseDateTime(QStringView text) const {
    const QStringView trimmed = text.trimmed();
    DateTimeFields fields;
    qsizetype at = datePattern_.parse(trimmed, 0, fields, am_, pm_);
    if (at < 0) {
        return std::nullopt;
    }
    // When the date does not fill the text, at least one blank must follow it, and the time must
    // reach the end. With yyyy-MM-dd and HH:mm:ss, "2024-05-01 7:05:00" parses but
    // "2024-05-017:05:00" does not.
    if (at < trimmed.size()) {
        const qsizetype dateEnd = at;
        while (at < trimmed.size() && trimmed[at].isSpace()) {
            ++at;
        }
        if (at == dateEnd || timePattern_.parse(trimmed, at, fields, am_, pm_) != trimmed.size()) {
            return std::nullopt;
        }
    }
    // Both parts go through the calendar checks, so the time fields are validated even for a date
    // alone.
    const auto date = dateOf(fields);
    const auto time = timeOf(fields);
    if (!date || !time) {
        return std::nullopt;
    }
    return QDateTime(*date, *time);
}
