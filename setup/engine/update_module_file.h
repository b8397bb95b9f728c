#pragma once

#include "setup/engine/file_list.h"

#include <optional>

class InstallLog;
class InstallSession;

// When the install window loads: the update module from the setup program's payload is written
// to the temp folder as "OstrelIU.exe" (replacing an older copy); a setup program without it
// deletes such a copy and copies "OstrelInternetUpdater.exe" from the source folder there
// instead, when there is one. The copy is runnable by everyone, as the installed module must be,
// and is one of the run's own helper files: the end of the run deletes it. Only when INSTALLIU is
// on and "/PS" absent: nothing else uses it. Failures leave no copy.
void writeUpdateModuleCopy(InstallSession& session);

// The copy this run wrote, to be installed as "OstrelInternetUpdater.exe" in the program folder
// (logged); nothing when there is none. A file of that name that this run did not write is never
// installed.
std::optional<CopyEntry> updateModuleEntry(const InstallSession& session, InstallLog& log);
