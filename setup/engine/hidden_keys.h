#pragma once

class InstallSession;

// What the hidden keys of the install and patch windows do for the run.

// Alt+F12: the install log is kept and opened when the installer closes; tells where to find it.
void keepInstallLog(InstallSession& session);

// Alt+F11: a restore point before the install; this system has none, and the user is told so.
void askForRestorePoint(InstallSession& session);
