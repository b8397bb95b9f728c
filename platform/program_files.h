#pragma once

#include <QProcessEnvironment>
#include <QString>

// Whom an install serves: every user of the machine (needs root) or only the user running it.
enum class InstallScope { Machine, User };

// Machine for a process running as root, else User: an administrator who did not elevate cannot
// write the machine's folders, so his install is a user install.
InstallScope installScopeOfThisProcess();

// The folder programs are installed under: /opt (under the system root) for a machine install,
// the user's data folder ($XDG_DATA_HOME, else ~/.local/share) for a user install. Empty for a
// user install when neither names an absolute folder.
QString programFilesFolder(InstallScope scope, const QProcessEnvironment& environment);
