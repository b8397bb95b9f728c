/*
 * Picks the install scope from the effective user id and maps a scope to the folder programs go
 * under: /opt below the system root, or the XDG data home.
 */
#include "platform/program_files.h"

#include "platform/system_root.h"
#include "platform/user_folders.h"

#include <unistd.h>

InstallScope installScopeOfThisProcess() {
    return ::geteuid() == 0 ? InstallScope::Machine : InstallScope::User;
}

QString programFilesFolder(InstallScope scope, const QProcessEnvironment& environment) {
    if (scope == InstallScope::Machine)
        return underSystemRoot(QStringLiteral("/opt"));
    return xdgBaseFolder(environment, QStringLiteral("XDG_DATA_HOME"),
                         QStringLiteral(".local/share"));
}
