#pragma once

#include <functional>

class Prompts;

// Runs a window's command; an error it throws is shown in the default error box (the bare
// message) instead of ending the program. False when it threw.
bool runShowingError(Prompts& prompts, const std::function<void()>& command);
