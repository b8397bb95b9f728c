#include "setup/engine/shortcut_places.h"

#include "platform/system_root.h"
#include "platform/user_folders.h"

#include <QDir>

namespace {

struct Keyword {
    const char* prefix; // without USER/ALL
    ShortcutBoxKind box;
};

constexpr Keyword kKeywords[] = {
    {"DESKTOP", ShortcutBoxKind::Desktop},
    {"STARTMENU", ShortcutBoxKind::StartMenu},
    {"PROGRAMS", ShortcutBoxKind::Programs},
    {"STARTUP", ShortcutBoxKind::None},
};

QString userApplicationsFolder(const QProcessEnvironment& environment) {
    const QString data = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (QDir::isAbsolutePath(data))
        return data + QStringLiteral("/applications");
    const QString home = environment.value(QStringLiteral("HOME"));
    return QDir::isAbsolutePath(home) ? home + QStringLiteral("/.local/share/applications")
                                      : QString();
}

QString folderOf(ShortcutBoxKind box, const QString& keyword, bool all,
                 const QProcessEnvironment& environment) {
    if (keyword == QLatin1String("STARTUP"))
        return all ? systemAutostartFolder() : userAutostartFolder(environment);
    if (box == ShortcutBoxKind::Desktop)
        return all ? QString() : userDesktopFolder(environment);
    return all ? underSystemRoot(QStringLiteral("/usr/local/share/applications"))
               : userApplicationsFolder(environment);
}

// The keyword part of the location: up to the first backslash.
QString keywordPart(const QString& location) {
    return location.section(QLatin1Char('\\'), 0, 0).trimmed().toUpper();
}

} // namespace

bool isAllUsersLocation(const QString& location) {
    const QString keyword = keywordPart(location);
    for (const Keyword& each : kKeywords) {
        if (keyword == QLatin1String(each.prefix) + QLatin1String("ALL"))
            return true;
    }
    return false;
}

bool isCurrentUserLocation(const QString& location) {
    const QString keyword = keywordPart(location);
    for (const Keyword& each : kKeywords) {
        if (keyword == QLatin1String(each.prefix) + QLatin1String("USER"))
            return true;
    }
    return false;
}

std::optional<ShortcutPlace> shortcutPlace(const QString& location, bool swapScope,
                                           const QProcessEnvironment& environment) {
    const QString keyword = keywordPart(location);
    for (const Keyword& each : kKeywords) {
        const QString prefix = QLatin1String(each.prefix);
        if (!keyword.startsWith(prefix))
            continue;
        const QString scope = keyword.mid(prefix.size());
        if (scope != QLatin1String("ALL") && scope != QLatin1String("USER"))
            continue;
        const bool all = (scope == QLatin1String("ALL")) != swapScope;
        ShortcutPlace place{folderOf(each.box, prefix, all, environment), each.box};
        const QString subfolder = location.section(QLatin1Char('\\'), 1).trimmed();
        if (!place.folder.isEmpty() && !subfolder.isEmpty())
            place.folder += QLatin1Char('/') + QString(subfolder).replace(u'\\', u'/');
        return place;
    }
    return std::nullopt;
}
