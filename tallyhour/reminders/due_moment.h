#pragma once

#include "platform/regional_format.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

// The due-moment text of a reminder: the short date, a blank and the long time of the regional
// format. The time is written also at midnight, so that the text of a moment never changes with
// the moment's time. The text is the reminder's identity when it fires.
QString dueMomentText(const RegionalFormat& format, QDate date, QTime time);

// The moment of a due-moment text, read as the regional format reads a date and time. Throws
// ConvertError when the text is none.
QDateTime dueMoment(const RegionalFormat& format, const QString& text);
