#pragma once

class Clock;
class InstallSession;

// The install run into the decided program folder (session.program): the install log, the file
// list, the copy with its backups. Returns true when the program was installed; false when a file
// to install already exists in the program folder and a normal run must choose another folder
// (exit code 35 set, the problem told, the folders made for it removed again). Ends the run by
// throwing InstallerStop otherwise: a passive or silent run on that problem (35), and a copy
// that cannot go on (ExitCode::CopyFailed) after the partial install was rolled back.
bool runInstall(InstallSession& session, const Clock& clock);
