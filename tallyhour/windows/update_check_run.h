#pragma once

#include "tallyhour/assistants/update_check.h"

class ProgramCore;

// Runs the update check for the program's windows: the program's own folders, version, message
// table and prompts, the desktop's browser for the product page, and a busy cursor while it runs.
void runUpdateCheck(ProgramCore& core, const UpdateAddresses& addresses,
                    UpdateCheck::Variant variant);
