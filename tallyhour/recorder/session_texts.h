#pragma once

#include "platform/regional_format.h"

#include <QDateTime>
#include <QString>

// Reading the session's regional texts back for computing; a text that does not parse raises
// ConvertError, as the session's state may have been edited by hand.
class SessionTexts {
public:
    explicit SessionTexts(const RegionalFormat& format) : format_(format) {}

    QDateTime toDateTime(const QString& text) const;
    // Seconds since midnight of a time text; a date-time text gives its time of day.
    qint64 toSeconds(const QString& text) const;
    int toInteger(const QString& text) const;

    QString dateTime(const QDateTime& moment) const { return format_.dateTimeText(moment); }
    QString duration(qint64 seconds) const { return format_.durationText(seconds); }
    QString zeroTime() const { return format_.durationText(0); }

private:
    const RegionalFormat& format_;
};
