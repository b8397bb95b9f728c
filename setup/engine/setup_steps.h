#pragma once

#include "setup/engine/setup_run.h"

#include <QString>

// The steps of a setup run, in order. See setup_run.h for how steps end a run.
std::vector<SetupStep> setupSteps();

// The start-up steps alone: the run's steps up to the install window, which ends every run.
std::vector<SetupStep> startupSteps();

// The steps of a normal or passive run that cannot show windows: the run ends at once as one
// that cannot start (ExitCode::StartupFailed), with the problem in its message; only the help is
// still given, on standard output, with the problem on standard error.
std::vector<SetupStep> stepsWithoutDisplay(const QString& problem);
