/*
 * Reads and writes the program's options in the "Settings" section of one ini-style file. Each log
 * database file's scrambled flag is kept in the "DbCrypt" section, keyed by its full path. Dates
 * and times are stored as regional-format texts, so they read back only under the format they were
 * written with.
 */
#include "tallyhour/recorder/settings.h"

#include <utility>

namespace {

const QString kSettings = QStringLiteral("Settings");
const QString kDbCrypt = QStringLiteral("DbCrypt");

} // namespace

Settings::Settings(QString path, RegionalFormat format)
    : file_(std::move(path)), format_(std::move(format)) {}

QString Settings::text(const QString& key, const QString& defaultValue) const {
    return file_.readString(kSettings, key, defaultValue);
}

int Settings::integer(const QString& key, int defaultValue) const {
    return file_.readInteger(kSettings, key, defaultValue);
}

bool Settings::boolean(const QString& key, bool defaultValue) const {
    return file_.readBool(kSettings, key, defaultValue);
}

QDate Settings::date(const QString& key, QDate defaultValue) const {
    const QString value = text(key);
    if (value.isEmpty())
        return defaultValue;
    // An empty value or a text that does not parse in the current format gives the default. A date
    // written under another regional format therefore reads as the default.
    return format_.parseDate(value).value_or(defaultValue);
}

QTime Settings::time(const QString& key, QTime defaultValue) const {
    const QString value = text(key);
    if (value.isEmpty())
        return defaultValue;
    // The same fallback as date(), applied to times.
    return format_.parseTime(value).value_or(defaultValue);
}

bool Settings::exists(const QString& key) const {
    return file_.valueExists(kSettings, key);
}

void Settings::setText(const QString& key, const QString& value) {
    file_.writeString(kSettings, key, value);
}

void Settings::setInteger(const QString& key, int value) {
    file_.writeInteger(kSettings, key, value);
}

void Settings::setBoolean(const QString& key, bool value) {
    file_.writeBool(kSettings, key, value);
}

void Settings::setDate(const QString& key, QDate value) {
    // Pairs with date(): the text is the regional date text, not a fixed format.
    file_.writeString(kSettings, key, format_.dateText(value));
}

void Settings::setTime(const QString& key, QTime value) {
    file_.writeString(kSettings, key, format_.timeText(value));
}

void Settings::remove(const QString& key) {
    file_.deleteKey(kSettings, key);
}

bool Settings::dbCrypt(const QString& fullPath) const {
    // A path with no entry reads as not scrambled. Use hasDbCrypt to tell a missing entry apart
    // from a stored false.
    return file_.readBool(kDbCrypt, fullPath, false);
}

bool Settings::hasDbCrypt(const QString& fullPath) const {
    return file_.valueExists(kDbCrypt, fullPath);
}

void Settings::setDbCrypt(const QString& fullPath, bool scrambled) {
    file_.writeBool(kDbCrypt, fullPath, scrambled);
}

void Settings::setDbCryptOrThrow(const QString& fullPath, bool scrambled) {
    // Unlike setDbCrypt, this goes through the throwing string writer, with the flag written as
    // the text "1" or "0".
    file_.writeStringOrThrow(kDbCrypt, fullPath,
                             scrambled ? QStringLiteral("1") : QStringLiteral("0"));
}

void Settings::removeDbCrypt(const QString& fullPath) {
    file_.deleteKey(kDbCrypt, fullPath);
}
