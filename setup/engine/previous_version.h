#pragma once

#include "platform/registry_store.h"
#include "setup/engine/setup_description.h"

#include <QList>
#include <QString>

#include <optional>

class InstallSession;

// An earlier version of the program found on this computer: the one an upgrade replaces or a
// patch changes.
struct PreviousVersion {
    QString title; // the identifier its uninstall entry is named after
    RegistryRoot root = RegistryRoot::CurrentUser; // the hive that holds the entry
    QString folder;                                // its program folder
    QString uninstaller;                           // its uninstaller's file name
    QString uninstallInformation;                  // its uninstall information file
    QString upgradeProgram; // run to upgrade from it (UPGRADETHIS "<RUN>"); may be empty
};

// The first of the targets, in their order, whose uninstall entry exists, whose program folder
// exists and whose uninstall information file exists. The entry's UninstallString names the
// uninstaller, which lies in the program folder, and the uninstall information file, whose name
// holds "OSTRELUN" in any letter case. A machine install looks in the machine hive, then in the
// user's; a user install in the user's hive only.
std::optional<PreviousVersion> findPreviousVersion(const RegistryStore& registry,
                                                   const QList<UpgradeSource>& targets,
                                                   bool machineInstall);

// The session's targets: UPGRADETHIS, or PATCHTHIS for a patch.
std::optional<PreviousVersion> findPreviousVersion(const InstallSession& session);

// For APPWITHUPGRADE and UPGRADEONLY runs: looks for the previous version and keeps it in
// session.previousVersion, which makes the run an upgrade. An UPGRADEONLY run (or APPWITHUPGRADE
// with "/UO") that finds none ends (ExitCode::NoPreviousVersion, row 52); APPWITHUPGRADE goes
// on as a plain install.
void resolveUpgrade(InstallSession& session);

// The install type may replace a previous version (APPWITHUPGRADE, UPGRADEONLY).
bool mayUpgrade(const InstallSession& session);

// The run replaces a previous version.
bool isUpgrade(const InstallSession& session);
