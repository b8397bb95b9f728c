/*
 * Maps the shell's numbered folders and the Windows, system and Common Files folders to Linux
 * paths, through the platform helpers for the system root, the program files folders and the XDG
 * user folders. Per-user numbers read the given environment; an unknown number yields an empty
 * string.
 */
#include "setup/engine/shell_folders.h"

#include "platform/program_files.h"
#include "platform/system_root.h"
#include "platform/user_folders.h"

namespace {

// Empty stays empty, so a missing base folder never turns into a path such as "/applications".
QString under(const QString& folder, const char* name) {
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + QLatin1String(name);
}

QString userDirectory(const QProcessEnvironment& user, const char* key, const char* fallback) {
    return xdgUserDirectory(user, QString::fromLatin1(key), QString::fromLatin1(fallback));
}

} // namespace

QString windowsFolder() {
    return underSystemRoot(QStringLiteral("/etc"));
}

QString systemFolder() {
    return underSystemRoot(QStringLiteral("/usr/local/lib"));
}

QString commonFilesFolder() {
    return underSystemRoot(QStringLiteral("/usr/local/share"));
}

QString shellFolder(int number, const QProcessEnvironment& user) {
    switch (number) {
    case 0x00:
    case 0x10:
        return userDesktopFolder(user);
    case 0x02:
    case 0x0B:
        // Programs and Start Menu share one folder: applications under the folder that 0x1A and
        // 0x1C return.
        return under(programFilesFolder(InstallScope::User, user), "applications");
    case 0x05:
        return userDirectory(user, "XDG_DOCUMENTS_DIR", "Documents");
    case 0x07:
        return userAutostartFolder(user);
    case 0x0D:
        return userDirectory(user, "XDG_MUSIC_DIR", "Music");
    case 0x0E:
        return userDirectory(user, "XDG_VIDEOS_DIR", "Videos");
    case 0x14:
        return under(programFilesFolder(InstallScope::User, user), "fonts");
    case 0x15:
        return userDirectory(user, "XDG_TEMPLATES_DIR", "Templates");
    case 0x16:
    case 0x17:
        return underSystemRoot(QStringLiteral("/usr/local/share/applications"));
    case 0x18:
        return systemAutostartFolder();
    case 0x1A:
    case 0x1C:
        // Roaming and local application data are one folder here; 0x02, 0x0B and 0x14 build on it.
        return programFilesFolder(InstallScope::User, user);
    case 0x20:
        return xdgBaseFolder(user, QStringLiteral("XDG_CACHE_HOME"), QStringLiteral(".cache"));
    case 0x23:
        return underSystemRoot(QStringLiteral("/var/lib"));
    case 0x24:
        return windowsFolder();
    case 0x25:
    case 0x29:
        return systemFolder();
    case 0x26:
    case 0x2A:
        // Program Files and its x86 variant both use the machine-wide scope.
        return programFilesFolder(InstallScope::Machine, user);
    case 0x27:
        return userDirectory(user, "XDG_PICTURES_DIR", "Pictures");
    case 0x28:
        return userHome(user);
    case 0x2B:
    case 0x2C:
        return commonFilesFolder();
    // Numbers not listed, such as 0x01, give empty.
    default:
        return {};
    }
}
