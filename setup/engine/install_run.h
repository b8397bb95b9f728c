#pragma once

class InstallLog;
class InstallSession;
struct InstallRecord;

// The install run into the decided program folder (session.program): opens the log, writes the
// file list, copies with its backups, and records in `record` what it changed. Returns true when
// the program was installed, with the log still open: the caller closes it once the progress has
// had its minimum time, and a cancel meanwhile takes the install back through `record`. Returns
// false when a file to install already exists in the program folder and a normal run must choose
// another folder (exit code 35 set, the problem told, the folders made for it removed again, the
// log closed). Ends the run by throwing InstallerStop otherwise: a passive or silent run on that
// problem (35), a cancel (22), and a copy that cannot go on (ExitCode::CopyFailed) after the
// partial install was rolled back.
bool runInstall(InstallSession& session, InstallLog& log, InstallRecord& record);
