/*
 * Refuses an install folder that is the old version's own folder when an upgrade keeps the old
 * version: a normal run is told and must choose again, and any other run stops.
 */
#include "setup/engine/upgrade_folder.h"

#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/previous_version.h"

#include <QDir>

namespace {

// The session text shown when upgradeFolderMode is 1; any other mode gets the fixed English error
// below.
constexpr int kChooseAnotherFolderRow = 51;

} // namespace

bool acceptUpgradeFolder(InstallSession& session, const QString& folder) {
    const ProgramInfo& program = session.description.program;
    // Both paths go through cleanPath, so a trailing separator or "." part makes no difference.
    if (!isUpgrade(session) || !program.upgradeLeaveOld ||
        QDir::cleanPath(folder) != QDir::cleanPath(session.previousVersion->folder))
        return true;
    const QString message =
        program.upgradeFolderMode == 1
            ? session.text(kChooseAnotherFolderRow)
            : QStringLiteral("ERROR: A version already resides in this folder location and is "
                             "not set to be removed.  You must either allow the folder to be "
                             "changed via the UPGRADEFOLDERMODE setting or allow the old version "
                             "to be removed via the UPGRADELEAVEOLD setting.");
    // Only a normal run can ask for another folder, so any other UI mode stops with the message.
    if (session.mode.ui != UiMode::Normal)
        throw InstallerStop(ExitCode::VersionInChosenFolder, message);
    session.tell(message);
    return false;
}
