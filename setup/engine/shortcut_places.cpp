/*
 * Maps a shortcut location to a folder on this system and to the install-window box that governs
 * it. A location is either a built-in keyword such as DESKTOPUSER with an optional backslash
 * subfolder, or a folder token. Keyword locations go through keywordPart and the kKeywords table:
 * each prefix is tried with the suffix ALL or USER, and folderOf picks the user or the system
 * folder. Token locations are resolved by resolveFolderTokens and then given the box of the known
 * folder that contains them. isAllUsersLocation and isCurrentUserLocation read the same keyword
 * part without resolving any folder, and they take no swapScope.
 */
#include "setup/engine/shortcut_places.h"

#include "platform/system_root.h"
#include "platform/user_folders.h"
#include "setup/engine/folder_tokens.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// One row of the keyword table: the prefix shared by the ALL and USER forms, and the box that
// allows the place.
struct Keyword {
    const char* prefix; // without USER/ALL
    ShortcutBoxKind box;
};

// shortcutPlace takes the first prefix the keyword starts with whose rest is exactly ALL or USER.
// STARTUP maps to None, so no box ever holds startup places back.
constexpr Keyword kKeywords[] = {
    {"DESKTOP", ShortcutBoxKind::Desktop},
    {"STARTMENU", ShortcutBoxKind::StartMenu},
    {"PROGRAMS", ShortcutBoxKind::Programs},
    {"STARTUP", ShortcutBoxKind::None},
};

// XDG_DATA_HOME is used only when absolute, else HOME plus .local/share. With neither absolute the
// result is empty, which callers treat as no such folder here.
QString userApplicationsFolder(const QProcessEnvironment& environment) {
    const QString data = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (QDir::isAbsolutePath(data))
        return data + QStringLiteral("/applications");
    const QString home = environment.value(QStringLiteral("HOME"));
    return QDir::isAbsolutePath(home) ? home + QStringLiteral("/.local/share/applications")
                                      : QString();
}

// keyword is the matched prefix, and STARTUP is picked out by name. DESKTOPALL gives all true and
// box Desktop, hence an empty folder. STARTMENUUSER and PROGRAMSUSER both reach the user's
// applications folder.
QString folderOf(ShortcutBoxKind box, const QString& keyword, bool all,
                 const QProcessEnvironment& environment) {
    if (keyword == QLatin1String("STARTUP"))
        return all ? systemAutostartFolder() : userAutostartFolder(environment);
    if (box == ShortcutBoxKind::Desktop)
        return all ? QString() : userDesktopFolder(environment);
    // STARTMENU and PROGRAMS share this folder; only their boxes differ.
    return all ? underSystemRoot(QStringLiteral("/usr/local/share/applications"))
               : userApplicationsFolder(environment);
}

// Matches whole path components: folder /a/b contains /a/b and /a/b/c but not /a/bc. An empty
// folder contains nothing, so an unknown user folder never matches.
bool isWithin(const QString& path, const QString& folder) {
    return !folder.isEmpty() && (path == folder || path.startsWith(folder + QLatin1Char('/')));
}

// Windows tells the Start Menu from its Programs folder by name; here both are the applications
// menu, so the token's number tells them apart.
bool isStartMenuToken(const QString& location) {
    static const QRegularExpression number(QStringLiteral("^\\s*<&H([0-9A-F]+)>"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = number.match(location);
    // Without a leading token the number is -1, which matches neither. '<&h16>\Maker' captures 16,
    // read in base 16 as 0x16, a Start Menu number. '<&H10>' gives 0x10 and is not one.
    const int folder = match.hasMatch() ? match.captured(1).toInt(nullptr, 16) : -1;
    return folder == 0x0B || folder == 0x16;
}

// The keyword part of the location: up to the first backslash.
QString keywordPart(const QString& location) {
    // A location without a backslash is its own keyword part, so ' desktopuser ' yields
    // DESKTOPUSER.
    return location.section(QLatin1Char('\\'), 0, 0).trimmed().toUpper();
}

} // namespace

// Only exact forms count: the keyword part must equal a prefix plus ALL, so a token location or
// DESKTOPALLX gives false.
bool isAllUsersLocation(const QString& location) {
    const QString keyword = keywordPart(location);
    for (const Keyword& each : kKeywords) {
        if (keyword == QLatin1String(each.prefix) + QLatin1String("ALL"))
            return true;
    }
    return false;
}

// A location can satisfy this test or isAllUsersLocation, never both, since its keyword part ends
// in only one of USER and ALL.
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
    // The keyword part stops at the first backslash, so 'PROGRAMSALL\Maker\Tools' is matched as
    // PROGRAMSALL.
    const QString keyword = keywordPart(location);
    for (const Keyword& each : kKeywords) {
        const QString prefix = QLatin1String(each.prefix);
        if (!keyword.startsWith(prefix))
            continue;
        const QString scope = keyword.mid(prefix.size());
        // Any other rest, or a token location, falls through the whole loop to nullopt.
        if (scope != QLatin1String("ALL") && scope != QLatin1String("USER"))
            continue;
        // Scope XOR swap: PROGRAMSUSER with swapScope true gives all = (false != true) = true, the
        // system applications folder.
        const bool all = (scope == QLatin1String("ALL")) != swapScope;
        ShortcutPlace place{folderOf(each.box, prefix, all, environment), each.box};
        // Everything after the first backslash is the subfolder, with inner backslashes turned
        // into slashes: 'PROGRAMSUSER\Maker\Tools' appends /Maker/Tools. An empty folder gets no
        // subfolder and so stays empty.
        const QString subfolder = location.section(QLatin1Char('\\'), 1).trimmed();
        if (!place.folder.isEmpty() && !subfolder.isEmpty())
            place.folder += QLatin1Char('/') + QString(subfolder).replace(u'\\', u'/');
        return place;
    }
    return std::nullopt;
}

ShortcutPlace tokenShortcutPlace(const QString& location, const TokenFolders& folders) {
    // Tokens are resolved against the user environment in folders.user. Slashes replace
    // backslashes before cleanPath, so '..' and doubled separators collapse.
    QString folder = resolveFolderTokens(location.trimmed(), folders);
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    folder = QDir::cleanPath(folder);
    // A '<' left over is a token that could not be replaced here; that case and a relative result
    // both give an empty folder.
    if (folder.contains(QLatin1Char('<')) || !QDir::isAbsolutePath(folder))
        return {};
    // The desktop is tested first. A folder in neither known area still gets a place, but with box
    // None, so no check box holds it back.
    if (isWithin(folder, userDesktopFolder(folders.user)))
        return {folder, ShortcutBoxKind::Desktop};
    if (isWithin(folder, userApplicationsFolder(folders.user)) ||
        isWithin(folder, underSystemRoot(QStringLiteral("/usr/local/share/applications"))))
        return {folder, isStartMenuToken(location) ? ShortcutBoxKind::StartMenu
                                                   : ShortcutBoxKind::Programs};
    return {folder, ShortcutBoxKind::None};
}
