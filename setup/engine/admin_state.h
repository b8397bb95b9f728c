#pragma once

#include "platform/logged_on_user.h"
#include "setup/engine/host_facts.h"
#include "setup/engine/setup_description.h"

#include <QString>

#include <optional>

// USEDINSTALLMODE of the uninstall information: 1 installs for the machine (system folders,
// machine registry hive), 2 for the user running setup (his own folders and hive).
enum class InstallMode { Administrator = 1, StandardUser = 2 };

// Whose folders an administrator install started from a user's session (sudo, pkexec) uses for
// the per-user things: ADMINBYNONADMIN 1 (and any value but 2 and 3) the logged-on user's,
// 2 root's own, 3 none (every shortcut for all users). When the logged-on user's home cannot be
// used, ADMINBYNONADMINBACKUP chooses: 2 root's, 3 all users, 0 none (the run ends).
enum class ProfileUsed { LoggedOnUser, Administrator, AllUsers };

struct AdminState {
    bool administrator = false;     // may install for the machine
    bool treatedAsStandard = false; // TREATADMINASNONADMIN made an administrator a standard user
    InstallMode mode = InstallMode::StandardUser;
    // An administrator install made for the user at the desktop.
    std::optional<ProfileUsed> byStandardUser;
    // Whose per-user folders the install uses and who owns what it puts there.
    std::optional<Account> actingFor;

    // "Admin/Normal install", "NON-ADMIN INSTALL", ...
    QString logName() const;
};

// The administrator state of a run. Throws InstallerStop (ExitCode::AdministratorRequired, the
// impersonate error) when the logged-on user's profile fails and ADMINBYNONADMINBACKUP is 0.
AdminState decideAdminState(const OsRecord& os, const UserFacts& user,
                            const Prerequisites& prerequisites);
