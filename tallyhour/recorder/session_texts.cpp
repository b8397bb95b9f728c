/*
 * Turns the session's shown texts back into moments, seconds and counts under the regional format,
 * and throws ConvertError for any text that does not parse.
 */
#include "tallyhour/recorder/session_texts.h"

#include "platform/error.h"

QDateTime SessionTexts::toDateTime(const QString& text) const {
    if (auto moment = format_.parseDateTime(text)) {
        return *moment;
    }
    throw ConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text).toStdString());
}

qint64 SessionTexts::toSeconds(const QString& text) const {
    // A plain time is tried first, so a text that parses as both counts as a time.
    if (auto time = format_.parseTime(text)) {
        // Integer division drops the milliseconds.
        return time->msecsSinceStartOfDay() / 1000;
    }
    if (auto moment = format_.parseDateTime(text)) {
        return moment->time().msecsSinceStartOfDay() / 1000;
    }
    throw ConvertError(QStringLiteral("'%1' is not a valid time").arg(text).toStdString());
}

int SessionTexts::toInteger(const QString& text) const {
    bool ok = false;
    // Surrounding spaces are allowed, so " 3 " gives 3. An empty or blank text fails and throws.
    const int value = text.trimmed().toInt(&ok);
    if (!ok) {
        throw ConvertError(
            QStringLiteral("'%1' is not a valid integer value").arg(text).toStdString());
    }
    return value;
}
