#pragma once

class ProgramCore;

// The desktop session ends for good: performs Stop when the session can be stopped, so its
// record is saved. A Stop whose save fails leaves the session marked unfinished ("PreSave"), so
// that the next start offers to continue it; the failure is written to the start log (saved at
// once) and to standard error. Asks nothing and shows nothing: at the end of the desktop session
// no one may be there to answer. Returns false when the session could not be saved.
bool storeAtDesktopSessionEnd(ProgramCore& core);

// A save point of the desktop session, which may still be cancelled by the user: only marks
// the running session unfinished, so that a run killed after it loses nothing, while a logout
// that is cancelled leaves the session counting with no record written. Never throws.
void checkpointForDesktopSession(ProgramCore& core);
