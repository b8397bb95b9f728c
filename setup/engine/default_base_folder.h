#pragma once

#include <QString>

class InstallSession;

// Whether setup may write in the folder: it creates a folder "1928283Test" in it and removes it.
bool canWriteIn(const QString& folder);

// The base folder of the default program folder: INITIALBASEPATH (folder tokens resolved, a
// Windows-style path made a Linux one) when it names an absolute folder; else in an
// administrator install the Program Files folder; in a standard-user install the Program Files
// folder when the user can write in it, else the user's application-data folder. A standard user
// who cannot write in the base folder (or, while it does not exist, in its deepest existing
// level) ends the run (ExitCode::AdministratorRequired). Empty when there is no folder at all.
QString decideDefaultBase(InstallSession& session);
