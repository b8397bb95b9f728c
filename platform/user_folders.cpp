#include "platform/user_folders.h"

#include "platform/system_root.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

QString configHome(const QProcessEnvironment& environment) {
    return xdgBaseFolder(environment, QStringLiteral("XDG_CONFIG_HOME"), QStringLiteral(".config"));
}

// The value of one key of "user-dirs.dirs": a quoted path that is absolute or starts with
// "$HOME/". Anything else counts as not set, as xdg-user-dirs itself reads the file.
QString userDirsEntry(const QProcessEnvironment& environment, const QString& key) {
    const QString config = configHome(environment);
    if (config.isEmpty()) {
        return {};
    }
    QFile file(config + QStringLiteral("/user-dirs.dirs"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QString prefix = key + QStringLiteral("=\"");
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (!line.startsWith(prefix) || !line.endsWith(u'"')) {
            continue;
        }
        const QString value = line.mid(prefix.size(), line.size() - prefix.size() - 1);
        if (value.startsWith(QStringLiteral("$HOME/")) || value == u"$HOME") {
            const QString user = userHome(environment);
            return user.isEmpty() ? QString() : QDir::cleanPath(user + value.mid(5));
        }
        if (value.startsWith(u'/')) {
            return QDir::cleanPath(value);
        }
    }
    return {};
}

} // namespace

QString userHome(const QProcessEnvironment& environment) {
    const QString folder = environment.value(QStringLiteral("HOME"));
    return QDir::isAbsolutePath(folder) ? QDir::cleanPath(folder) : QString();
}

QString xdgBaseFolder(const QProcessEnvironment& environment, const QString& variable,
                      const QString& underHome) {
    const QString folder = environment.value(variable);
    if (QDir::isAbsolutePath(folder)) {
        return QDir::cleanPath(folder);
    }
    const QString home = userHome(environment);
    return home.isEmpty() ? QString() : QDir::cleanPath(home + QLatin1Char('/') + underHome);
}

QString userDesktopFolder(const QProcessEnvironment& environment) {
    QString folder = userDirsEntry(environment, QStringLiteral("XDG_DESKTOP_DIR"));
    if (folder.isEmpty()) {
        const QString user = userHome(environment);
        if (user.isEmpty()) {
            return {};
        }
        folder = user + QStringLiteral("/Desktop");
    }
    return QFileInfo(folder).isDir() ? folder : QString();
}

QString userAutostartFolder(const QProcessEnvironment& environment) {
    const QString config = configHome(environment);
    return config.isEmpty() ? QString() : config + QStringLiteral("/autostart");
}

QString systemAutostartFolder() {
    return underSystemRoot(QStringLiteral("/etc/xdg/autostart"));
}

QString xdgUserDirectory(const QProcessEnvironment& environment, const QString& key,
                         const QString& fallbackName) {
    const QString folder = userDirsEntry(environment, key);
    if (!folder.isEmpty()) {
        return folder;
    }
    const QString user = userHome(environment);
    return user.isEmpty() ? QString() : user + QLatin1Char('/') + fallbackName;
}
