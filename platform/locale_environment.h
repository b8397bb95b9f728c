#pragma once

#include <QChar>
#include <QProcessEnvironment>
#include <QString>

// The POSIX locale variables, read in one place.
enum class LocaleCategory { Messages, Time, Numeric };

// The locale name ("de_DE.UTF-8") that applies to the category: the first non-empty of LC_ALL,
// the category's own variable (LC_MESSAGES, LC_TIME, LC_NUMERIC) and LANG. Empty when none is set.
QString localeName(LocaleCategory category, const QProcessEnvironment& environment);

// The decimal point of the numeric locale (LC_ALL, LC_NUMERIC, LANG); "." for the C/POSIX locale,
// an unknown one and none.
QChar decimalPointFromEnvironment(const QProcessEnvironment& environment);
