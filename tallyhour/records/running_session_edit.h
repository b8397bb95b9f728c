#pragma once

#include <QString>

class ProgramCore;

// "Edit Data" OK on the running session: newTime becomes its start or restart time, comment its
// comment, changed its Modified mark; "PreSave" follows the restart time and the expected end of
// work is recomputed when shown. The texts go in as typed: the recorder parses them when it next
// computes with them.
void editRunningSession(ProgramCore& core, const QString& newTime, const QString& comment,
                        bool changed);
