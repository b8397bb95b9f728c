#pragma once

#include "tallyhour/recorder/message_table.h"
#include "tallyhour/recorder/settings.h"

class Prompts;

// Warns once when the program runs from another folder than at its last start (settings, the
// log's path and the autostart entry may point at the old place), then remembers the folder.
// The comparison is exact, letter case included.
void checkProgramLocation(Settings& settings, const QString& programFolder, Prompts& prompts,
                          const MessageTable& messages);
