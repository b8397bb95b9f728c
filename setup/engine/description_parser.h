#pragma once

#include "setup/engine/setup_description.h"

#include <QStringList>

// Parses the lines of a setup description (line 1 at index 0). Errors end the run with exit
// code 2 (InstallerStop): each known fault with its own message, any other failure with the
// message that values are missing.
//
// The run parses twice: the first pass during start-up, before the language is final; the
// second after the folders are resolved, keeping the GUI type of the first pass.
SetupDescription parseSetupDescription(const QStringList& lines);
SetupDescription parseSetupDescriptionAgain(const QStringList& lines,
                                            const SetupDescription& firstPass);
