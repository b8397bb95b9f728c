#pragma once

#include "platform/profile_file.h"
#include "platform/regional_format.h"

#include <QDate>
#include <QTime>

// The settings file "tallyhour.ini": typed reads with the defaults of the reading code and
// writes, straight to the file. Dates and times are regional texts.
class Settings {
public:
    Settings(QString path, RegionalFormat format);

    ProfileFile& file() { return file_; }
    const RegionalFormat& format() const { return format_; }

    // Section "Settings".
    QString text(const QString& key, const QString& defaultValue = {}) const;
    int integer(const QString& key, int defaultValue) const;
    bool boolean(const QString& key, bool defaultValue) const;
    // Missing, empty or unparsable gives the default.
    QDate date(const QString& key, QDate defaultValue) const;
    QTime time(const QString& key, QTime defaultValue) const;
    bool exists(const QString& key) const;

    void setText(const QString& key, const QString& value);
    void setInteger(const QString& key, int value);
    void setBoolean(const QString& key, bool value);
    void setDate(const QString& key, QDate value);
    void setTime(const QString& key, QTime value);
    void remove(const QString& key);

    // Section "DbCrypt": whether the log database file at a full path is stored scrambled.
    bool dbCrypt(const QString& fullPath) const;
    bool hasDbCrypt(const QString& fullPath) const;
    void setDbCrypt(const QString& fullPath, bool scrambled);
    // As setDbCrypt, for a flag a save depends on: a flag the settings file does not take throws
    // InOutError, and the settings file is then as before.
    void setDbCryptOrThrow(const QString& fullPath, bool scrambled);
    void removeDbCrypt(const QString& fullPath);
    // Whether the settings file can hold a flag for that path at all.
    static bool canRecordDbCrypt(const QString& fullPath) {
        return ProfileFile::canHoldKey(fullPath);
    }

private:
    ProfileFile file_;
    RegionalFormat format_;
};
