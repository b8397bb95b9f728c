#pragma once

class InstallSession;
struct InstallChoices;

// What a normal run shows after startInstall().
enum class InstallOutcome {
    ChooseAgain, // back to the first screen: the problem has been told
    Finished,    // the finish state (install_finish.h)
};

// Starts the install with the user's choices (wizard Next on its last screen, the classic
// Install button, or at once in passive and silent runs): takes the choices over, checks the
// folder and decides the program folder (program_folder.h), asking before it creates a folder
// other than the default one, and installs.
//
// A passive or silent run ends where a normal run chooses again, and so it does when a file to
// install already exists in the folder (install_run.h). After a successful install a normal run
// shows the finish state unless "/NOINSTSUCCESSMSG" or SHOWSUCCESSFUL 0 end it at once; a
// passive or silent run ends after finishUnattended(). Every ending throws InstallerStop, with
// ExitCode::RestartRequired while a required restart is pending.
InstallOutcome startInstall(InstallSession& session, const InstallChoices& choices);

// Fills session.program: the default program folder from INITIALBASEPATH and INITIALFOLDER, and
// whether it can be created. Ends the run (ExitCode::ProgramPathsFailed) when there is no
// folder to install under.
void loadProgramPlace(InstallSession& session);
