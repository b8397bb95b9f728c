#pragma once

#include "setup/engine/file_list.h"

#include <QString>

#include <optional>

class InstallLog;
class InstallSession;
struct SetupDescription;

// "Uninstall-" + the file-safe product name + ".exe": the uninstaller's name in the program
// folder. The extension stays so that the uninstall entry and the file name the same program on
// every system the description is built for.
QString uninstallerName(const SetupDescription& description);

// The uninstaller this run installs into the program folder: a patch shares the patched
// program's, whose name the program's uninstall entry gives.
QString installedUninstallerName(const InstallSession& session);

// The uninstaller as the first file to install: written to the temp folder as "S-" + its name
// (replacing an older copy, deleted at the end of the run) from the setup program's payload, or
// copied from "OstrelUninstaller.exe" in the source folder when there is one (test mode). The
// target is the program folder. Nothing, logged, when the package carries no uninstaller or the
// copy cannot be made; nothing, unlogged, for a patch without one, which uses its program's.
std::optional<CopyEntry> uninstallerEntry(InstallSession& session, InstallLog& log);
