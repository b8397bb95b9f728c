#pragma once

#include <QDate>
#include <QString>
#include <QTime>

// The increment buttons of the reminder message window.
enum class IncrementUnit { Minute, Hour, Day, Week, Month, Year };

// The date picker's date and the time picker's time of the message window.
struct DuePickers {
    QDate date;
    QTime time;

    bool operator==(const DuePickers&) const = default;
};

// The pickers after adding n units (n may be 0 or negative). Minutes and hours move the time of
// day only, wrapping past midnight without moving the date; days and weeks move the date; months
// and years move it by calendar months, the day clipped to the target month's length.
DuePickers incremented(DuePickers pickers, IncrementUnit unit, int n);

// The increment value the field holds; an empty field reads as 1. Throws ConvertError when the
// text is no integer.
int incrementValue(const QString& text);
