#pragma once

#include "platform/date_time_pattern.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// The user's regional date and time texts: the short date and the long time of LC_TIME.
// Texts written with one format are parsed back with the same format.
class RegionalFormat {
public:
    // Formats use QDate/QTime format letters (d, M, yyyy, h, H, mm, ss, AP); "yy" is widened to
    // "yyyy". AP stands for amText or pmText as given, whatever the letter case of AP. Throws
    // std::invalid_argument for formats whose texts could not be read back (names of days or
    // months, time zones).
    RegionalFormat(QString shortDate, QString longTime, QString amText = QStringLiteral("AM"),
                   QString pmText = QStringLiteral("PM"));

    // The locale named by LC_ALL, LC_TIME or LANG (the first that is set); the C/POSIX locale, an
    // unknown one and none give yyyy-MM-dd HH:mm:ss. The long time drops the time zone.
    static RegionalFormat fromEnvironment();
    static RegionalFormat forLocaleName(const QString& localeName);

    const QString& shortDateFormat() const { return shortDate_; }
    const QString& longTimeFormat() const { return longTime_; }

    QString dateText(QDate date) const;
    QString timeText(QTime time) const;
    // Short date, a blank and the long time; the time is left out when it is exactly midnight.
    QString dateTimeText(const QDateTime& moment) const;
    // The time of day of a span of seconds: whole days are dropped (25 h shows as 1:00:00); a
    // negative span, which only a clock set back can produce, shows as 0:00:00.
    QString durationText(qint64 seconds) const;

    // Parsers read the whole text (blanks around it aside) and nothing else; a one-digit day,
    // month, hour, minute or second is read where the format has two.
    std::optional<QDate> parseDate(QStringView text) const;
    std::optional<QTime> parseTime(QStringView text) const;
    // A date-time text; a date alone reads as its midnight.
    std::optional<QDateTime> parseDateTime(QStringView text) const;

private:
    QString shortDate_;
    QString longTime_;
    QString am_;
    QString pm_;
    // Read once: logs parse a date and a time per record. Building them also checks the formats.
    DateTimePattern datePattern_;
    DateTimePattern timePattern_;
};
