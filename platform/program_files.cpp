#include "platform/program_files.h"

#include "platform/system_root.h"

#include <QDir>

#include <unistd.h>

InstallScope installScopeOfThisProcess() {
    return ::geteuid() == 0 ? InstallScope::Machine : InstallScope::User;
}

QString programFilesFolder(InstallScope scope, const QProcessEnvironment& environment) {
    if (scope == InstallScope::Machine)
        return underSystemRoot(QStringLiteral("/opt"));
    const QString dataHome = environment.value(QStringLiteral("XDG_DATA_HOME"));
    if (QDir::isAbsolutePath(dataHome))
        return QDir::cleanPath(dataHome);
    const QString home = environment.value(QStringLiteral("HOME"));
    if (QDir::isAbsolutePath(home))
        return QDir::cleanPath(home + QStringLiteral("/.local/share"));
    return {};
}
