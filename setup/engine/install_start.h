#pragma once

class InstallSession;
struct InstallChoices;

// Starts the install with the user's choices (wizard Next on its last screen, the classic
// Install button, or at once in passive and silent runs): takes the choices over, checks the
// folder and decides the program folder (program_folder.h), asking before it creates a folder
// other than the default one.
//
// Returns false when a normal run must go back to the first screen (the problem has been told);
// a passive or silent run ends there instead, and so it does when a file to install already
// exists in the folder (install_run.h). Every other outcome ends the run by throwing
// InstallerStop: after a successful install with the current exit code (and, in a normal run,
// the success message unless SHOWSUCCESSFUL is off).
bool startInstall(InstallSession& session, const InstallChoices& choices);

// Fills session.program: the default program folder from INITIALBASEPATH and INITIALFOLDER, and
// whether it can be created. Ends the run (ExitCode::ProgramPathsFailed) when there is no
// folder to install under.
void loadProgramPlace(InstallSession& session);
