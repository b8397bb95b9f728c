#pragma once

#include <QString>

class InstallSession;

// The checks that decide whether this machine and this user may receive the program, in order:
// the system's version and the excluded systems, administrator rights, memory, processor speed
// and count, display resolution and colour depth. Fills session.system from session.host();
// the first failing check ends the run (InstallerStop with its message and exit code).
void checkRequirements(InstallSession& session);

// HD: before the install starts: whether the file system of the chosen program folder has the
// space. Returns false when a normal run must go back to the folder choice (the user has been
// told); a passive or silent run ends (ExitCode::NotEnoughDiskSpace).
bool checkDiskSpace(InstallSession& session, const QString& folder);

// A hardware amount as the checks print it: the amount in the unit, "512" and 'M' -> "512MB".
QString sizeText(const QString& number, QChar unit);
