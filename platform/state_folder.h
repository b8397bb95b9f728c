#pragma once

#include <QProcessEnvironment>
#include <QString>

// The folder where a user's programs keep what must outlive them and a reboot, on disk, in a
// place no other user can write to. It may not exist yet.
//
// Root's is ".local/state" in its home as the password database names it (under the system
// root, see system_root.h): a process run through sudo may carry the HOME and XDG variables of
// whoever called it, and they differ between runs, so root would look for what an earlier run
// left in another place each time, in a folder that user can change. Every other user's follows
// the environment: XDG_STATE_HOME when it is an absolute path, else "$HOME/.local/state", else
// ".local/state" in the home the password database names. Empty when the account is unknown and
// nothing else names a folder.
QString stateFolder(unsigned uid, const QProcessEnvironment& environment);

// The state folder of this process's user.
QString stateFolder(const QProcessEnvironment& environment);
