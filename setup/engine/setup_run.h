#pragma once

// One run of setup: an ordered list of steps over the InstallSession, then the end-of-run step.
//
// Adding to the run: put a SetupStep into the list that setupSteps() (setup_steps.cpp) returns,
// where the run needs it. A step reads and writes the session and talks to the user through it
// (session.tell(), session.ask()). To end the run early, a step throws InstallerStop with the exit
// code and the message to tell: runSetup() tells it (notice window, or the silent error file in a
// silent run), sets session.exitCode and ends through endOfRun(). When all steps have run, the
// run ends with session.exitCode as the steps left it. Any other exception escaping a step ends
// the run with ExitCode::StartupFailed and the start-up error message.

#include "setup/engine/exit_code.h"

#include <QString>

#include <functional>
#include <vector>

class InstallSession;

// The message of a run that cannot start (ExitCode::StartupFailed); what: the error.
QString startupFailure(const QString& what);

using SetupStep = std::function<void(InstallSession&)>;

ExitCode runSetup(InstallSession& session, const std::vector<SetupStep>& steps);
