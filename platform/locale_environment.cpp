#include "platform/locale_environment.h"

QString localeName(LocaleCategory category, const QProcessEnvironment& environment) {
    const QLatin1String own(category == LocaleCategory::Messages ? "LC_MESSAGES" : "LC_TIME");
    for (const QLatin1String variable : {QLatin1String("LC_ALL"), own, QLatin1String("LANG")}) {
        const QString value = environment.value(variable);
        if (!value.isEmpty())
            return value;
    }
    return {};
}
