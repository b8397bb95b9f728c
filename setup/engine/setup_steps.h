#pragma once

#include "setup/engine/setup_run.h"

// The steps of a setup run, in order. See setup_run.h for how steps end a run.
std::vector<SetupStep> setupSteps();
