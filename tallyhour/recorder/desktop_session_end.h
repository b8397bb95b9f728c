#pragma once

#include <QString>

class ProgramCore;

// How storing the running session at the end of the desktop session went.
struct SessionEndOutcome {
    bool saved = true;
    // The error box text ("ClassName: message") when the session could not be saved.
    QString error;
};

// The desktop session ends for good: performs Stop when the session can be stopped, so its
// record is saved. When the save fails, the session stays marked unfinished ("PreSave"), so
// that the next start offers to continue it, and the failure is written to the start log (saved
// at once) and to standard error. Asks nothing and shows nothing: the caller decides whether
// a box may open.
SessionEndOutcome storeAtDesktopSessionEnd(ProgramCore& core);

// A save point of the desktop session, which may still be cancelled by the user: only marks
// the running session unfinished, so that a run killed after it loses nothing, while a logout
// that is cancelled leaves the session counting with no record written. Never throws.
void checkpointForDesktopSession(ProgramCore& core);
