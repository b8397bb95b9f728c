#pragma once

class InstallSession;

// The one step every ending of a run passes through, once: deletes the helper files the run put
// into the temp folder and opens the install log when "/SHOWLOG" asks for it or the run marked
// it to be shown (and it exists). The process then ends with session.exitCode.
void endOfRun(InstallSession& session);
