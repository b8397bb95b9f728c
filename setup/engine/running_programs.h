#pragma once

#include "platform/running_processes.h"
#include "setup/engine/file_list.h"

#include <QList>

#include <chrono>

class InstallLog;
class InstallSession;

// How long a program asked to end gets before it is killed, and again after.
inline constexpr std::chrono::milliseconds kProgramEndGrace(5000);

// Step 3 of an upgrade's or a patch's install run: programs that run from the program folder or
// from the old version's (the patched program's) folder, or that are a file the list replaces
// elsewhere, would have their files replaced or removed under them. Lists every process in the log,
// and when any of those runs (never this process or its parents) asks whether setup may end them.
// Yes ends them (process_end.h); one that cannot be ended is told in a normal run, which goes on,
// and ends a passive or silent run (ExitCode::ProgramsNotClosed). No leaves them running, except in
// an upgrade into the old version's own folder, which then ends (ExitCode::ProgramsNotClosed).
// Nothing for other runs.
void closeRunningPrograms(InstallSession& session, const QList<CopyEntry>& entries, InstallLog& log,
                          const ProcessTable& table = ProcessTable());
