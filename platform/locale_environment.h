#pragma once

#include <QProcessEnvironment>
#include <QString>

// The POSIX locale variables, read in one place.
enum class LocaleCategory { Messages, Time };

// The locale name ("de_DE.UTF-8") that applies to the category: the first non-empty of LC_ALL,
// the category's own variable (LC_MESSAGES, LC_TIME) and LANG. Empty when none is set.
QString localeName(LocaleCategory category, const QProcessEnvironment& environment);
