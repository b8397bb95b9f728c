#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// The numbers of a date and a time, as read from or written into a text.
struct DateTimeFields {
    int year = 1;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// A date or time format in QDate/QTime letters (d, dd, M, MM, yyyy, h, hh, H, HH, m, mm, s, ss,
// AP, A, ap, a; text in single quotes is literal). It formats and parses without any locale, so a
// text reads back the same on every machine; the AM/PM texts are given by the caller.
class DateTimePattern {
public:
    // Throws std::invalid_argument for letters whose texts could not be read back: names of days
    // and months, time zones, years other than four digits.
    explicit DateTimePattern(QStringView format);

    QString format(const DateTimeFields& fields, const QString& amText,
                   const QString& pmText) const;
    // Reads the pattern from `from` on and returns the position after it, or -1 when the text does
    // not match. Fields the pattern lacks keep their values. A blank in the pattern matches one or
    // more blanks of any kind; a one-letter number takes one or two digits, and so does a
    // two-letter one, so "1.2.2024" reads with "dd.MM.yyyy".
    qsizetype parse(QStringView text, qsizetype from, DateTimeFields& fields, const QString& amText,
                    const QString& pmText) const;

private:
    enum class Kind { Literal, Blank, Year, Month, Day, Hour, Minute, Second, AmPm };
    struct Token {
        Kind kind;
        int width = 0;           // letters of a number field
        QString literal;         // Literal and Blank
        bool twelveHour = false; // Hour only
    };

    qsizetype parseNumber(QStringView text, qsizetype at, std::size_t index, int& value) const;

    std::vector<Token> tokens_;
    bool twelveHour_ = false;
};

// Locale formats made readable: a two-digit year "yy" becomes "yyyy", since two-digit years do
// not read back into the right century.
QString withFourDigitYears(QStringView format);
// Locale formats made readable: the time-zone letters go, with the brackets around them and the
// blank or comma that separates them from the time.
QString withoutTimeZone(QStringView format);
