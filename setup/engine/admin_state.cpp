/*
 * Decides whether a run installs for the machine or for the user. For a machine install started
 * from a logged-on user's session, it also decides whose per-user folders are used. Rights come
 * from the OS family and the user's facts. TREATADMINASNONADMIN can then demote an administrator,
 * which fixes the mode. Only an administrator run with a logged-on user goes on to pick a profile:
 * first from ADMINBYNONADMIN, then from the backup setting when that user's home is not a folder.
 * logName turns the resulting state into the line written to the log.
 */
#include "setup/engine/admin_state.h"

#include "setup/engine/installer_stop.h"

#include <QFileInfo>

#include <cerrno>

namespace {

// On Windows from version 6 on, and always on Linux, rights need the elevated process too.
bool hasAdministratorRights(const OsRecord& os, const UserFacts& user) {
    switch (os.family) {
    case OsFamily::Windows9x:
        return true;
    case OsFamily::WindowsNt:
        // Before version 6, membership alone is enough; from 6 on the process must also be
        // elevated, so an unelevated member on version 6 installs as a standard user.
        return user.administratorsMember && (os.major < 6 || user.elevated);
    case OsFamily::Linux:
        return user.elevated;
    }
    return false;
}

ProfileUsed chosenProfile(int setting) {
    switch (setting) {
    case 2:
        return ProfileUsed::Administrator;
    case 3:
        return ProfileUsed::AllUsers;
    default:
        return ProfileUsed::LoggedOnUser;
    }
}

ProfileUsed backupProfile(int setting) {
    if (setting == 0) {
        // ENOENT fills the %1, standing for the logged-on user's home that could not be found.
        throw InstallerStop(
            ExitCode::AdministratorRequired,
            QStringLiteral("ERROR: An unexpected error occurred trying to install as an "
                           "Administrator under your Non-Admin (i.e. Standard) account.  Please "
                           "re-run Setup from within an actual Administrator account.  "
                           "(Impersonate error: %1)")
                .arg(ENOENT));
    }
    // Any setting other than 0 and 2 gives AllUsers, for example 1 or 3.
    return setting == 2 ? ProfileUsed::Administrator : ProfileUsed::AllUsers;
}

} // namespace

QString AdminState::logName() const {
    if (mode == InstallMode::StandardUser) {
        return treatedAsStandard ? QStringLiteral("NON-ADMIN INSTALL (admin treated as non-admin)")
                                 : QStringLiteral("NON-ADMIN INSTALL");
    }
    // byStandardUser is only set for an administrator run with a logged-on user, so its absence
    // means a plain administrator install.
    if (!byStandardUser)
        return QStringLiteral("Admin/Normal install");
    switch (*byStandardUser) {
    case ProfileUsed::LoggedOnUser:
        return QStringLiteral("Admin install by non-admin; non-admin profile used");
    case ProfileUsed::Administrator:
        return QStringLiteral("Admin install by non-admin; admin/provided profile used");
    case ProfileUsed::AllUsers:
        return QStringLiteral("Admin install by non-admin; shortcuts for all users");
    }
    return {};
}

AdminState decideAdminState(const OsRecord& os, const UserFacts& user,
                            const Prerequisites& prerequisites) {
    AdminState state;
    state.administrator = hasAdministratorRights(os, user);
    // Only an administrator can be demoted, so a real standard user's log line never carries the
    // "admin treated as non-admin" note.
    state.treatedAsStandard = state.administrator && prerequisites.treatAdminAsNonAdmin;
    state.mode = state.administrator && !state.treatedAsStandard ? InstallMode::Administrator
                                                                 : InstallMode::StandardUser;
    // Standard-user runs, and administrator runs with no logged-on user, return with
    // byStandardUser and actingFor empty.
    if (state.mode != InstallMode::Administrator || !user.loggedOn)
        return state;

    ProfileUsed profile = chosenProfile(prerequisites.adminByNonAdmin);
    // backupProfile never returns LoggedOnUser, so after this fallback actingFor stays empty.
    if (profile == ProfileUsed::LoggedOnUser && !QFileInfo(user.loggedOn->home).isDir())
        profile = backupProfile(prerequisites.adminByNonAdminBackup);
    state.byStandardUser = profile;
    if (profile == ProfileUsed::LoggedOnUser)
        state.actingFor = user.loggedOn;
    return state;
}
