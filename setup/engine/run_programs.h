#pragma once

class InstallLog;
class InstallSession;

// The <RUNPROGRAMS> lines at the end of the install, in order, each with its folder tokens
// resolved. A program file that may be executed - named with its path, or found on the search
// path by its bare name - starts with its arguments as they are (no shell sees them) in its own
// folder, and the run waits for its end unless "<NOWAIT>"; any other existing file is opened with
// the desktop's opener. Logged as " - RUN PROGRAM: " or " - RUN PROGRAM (NO WAIT): " + command,
// then " - RUN PROGRAM SUCCESSFUL" or " - RUN PROGRAM FAILED!"; a failure never ends the install.
void runInstallPrograms(InstallSession& session, InstallLog& log);
