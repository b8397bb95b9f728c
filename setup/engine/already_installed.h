#pragma once

class InstallSession;

// The last check before the install window: a program whose uninstall entry of this very title
// (name + display version) exists in the user's or the machine hive is already installed, and
// the run ends (ExitCode::AlreadyInstalled) unless "/CLEAR" asks for a re-install; "/CLEAR"
// first deletes those entries. Patches are never refused here.
void checkAlreadyInstalled(InstallSession& session);

// Whether the uninstall entry of this very title exists in the user's or the machine hive (a
// hive that cannot be read counts as without it).
bool ownUninstallEntryExists(const InstallSession& session);
