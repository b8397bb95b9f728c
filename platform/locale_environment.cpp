/*
 * Resolves locale variables from a given environment rather than the process's own, using the
 * POSIX order LC_ALL, then the category variable, then LANG. decimalPointFromEnvironment uses the
 * numeric result and asks QLocale for the separator.
 */
#include "platform/locale_environment.h"

#include <QLocale>

QString localeName(LocaleCategory category, const QProcessEnvironment& environment) {
    const QLatin1String own(category == LocaleCategory::Messages ? "LC_MESSAGES"
                            : category == LocaleCategory::Time   ? "LC_TIME"
                                                                 : "LC_NUMERIC");
    // An empty variable counts as unset, so LC_ALL="" defers to the next variable.
    for (const QLatin1String variable : {QLatin1String("LC_ALL"), own, QLatin1String("LANG")}) {
        const QString value = environment.value(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}

QChar decimalPointFromEnvironment(const QProcessEnvironment& environment) {
    // "de_DE.UTF-8@euro": the code set and the modifier say nothing about numbers.
    const QString name =
        localeName(LocaleCategory::Numeric, environment).section(u'.', 0, 0).section(u'@', 0, 0);
    if (name.isEmpty() || name == u"C" || name == u"POSIX")
        return u'.';
    const QLocale locale(name);
    const QString point = locale.decimalPoint();
    // QLocale gives the C locale for a name it does not know. A separator longer than one
    // character cannot be returned as a QChar, so both cases fall back to '.'. For "de_DE", the
    // result is ','.
    if (locale.language() == QLocale::C || point.size() != 1)
        return u'.';
    return point.front();
}
