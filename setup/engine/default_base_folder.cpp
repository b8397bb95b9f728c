/*
 * Chooses the base folder under which the default program folder goes, and makes sure a standard
 * user can write there. decideDefaultBase first takes the description's INITIALBASEPATH through
 * initialBase. Otherwise it falls back to the Program Files folder, or for a standard user to the
 * user's own folder. It logs the choice, then probes it with canWriteIn: on the folder itself or,
 * while that does not exist, on its deepest existing level.
 */
#include "setup/engine/default_base_folder.h"

#include "platform/program_files.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"

#include <QDir>
#include <QFileInfo>

namespace {

QString initialBase(const InstallSession& session) {
    const QString written = session.description.program.initialBasePath;
    if (written.isEmpty())
        return {};
    // Backslashes become slashes before the absolute-path test. Text that still holds
    // kFolderNotFound, or a relative path, yields empty, which sends decideDefaultBase to Program
    // Files.
    QString folder = resolveFolderTokens(written, tokenFolders(session));
    folder.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (folder.contains(QLatin1String(kFolderNotFound)) || !QDir::isAbsolutePath(folder))
        return {};
    return QDir::cleanPath(folder);
}

// The folder, or while it does not exist its deepest existing level (which may be a file, in
// which nothing can be made).
QString deepestExisting(const QString& folder) {
    QString level = folder;
    // Climbs one parent at a time and stops at the root, where path() returns the path itself.
    // Example: /opt/a/b with only /opt present gives /opt.
    while (!QFileInfo::exists(level) && QFileInfo(level).path() != level)
        level = QFileInfo(level).path();
    return level;
}

} // namespace

bool canWriteIn(const QString& folder) {
    // The result of mkdir is the whole test; the probe folder is removed again and the result of
    // rmdir is not checked.
    const QString test = folder + QStringLiteral("/1928283Test");
    if (!QDir().mkdir(test))
        return false;
    QDir().rmdir(test);
    return true;
}

QString decideDefaultBase(InstallSession& session) {
    const QString programFiles = session.places.programFilesFolder;
    const bool standardUser = session.system.admin.mode == InstallMode::StandardUser;
    QString base = initialBase(session);
    if (base.isEmpty()) {
        base = programFiles;
        // Only a standard user is moved off Program Files; an administrator keeps it even when it
        // cannot be written.
        if (standardUser && !canWriteIn(programFiles))
            base = programFilesFolder(InstallScope::User, userEnvironment(session));
    }
    session.system.log << QStringLiteral("Default base folder: ") + base;
    // A base folder yet to be made is made in its deepest existing level.
    if (standardUser && !base.isEmpty() && !canWriteIn(deepestExisting(base))) {
        throw InstallerStop(ExitCode::AdministratorRequired,
                            QStringLiteral("Error: Insufficient user rights.  This program can "
                                           "only be installed through an Administrator "
                                           "account."));
    }
    return base;
}
