#pragma once

#include <QString>

class InstallSession;

// An upgrade that keeps the old version (UPGRADELEAVEOLD) may not install into the old
// version's folder: the new files would mix with the old ones the old uninstaller still lists.
// Returns false when a normal run must choose another folder (the user has been told); ends a
// passive or silent run (ExitCode::VersionInChosenFolder). True for every other run and folder.
bool acceptUpgradeFolder(InstallSession& session, const QString& folder);
