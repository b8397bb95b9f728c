#pragma once

#include "setup/engine/file_list.h"

#include <QList>

class InstallLog;
class InstallSession;

// The setup program's own copy, so that the installed program keeps its installer: each of
// "Setup.exe", "ZSet1.exe", "ZSet2.exe", "SetupProgram.exe" and "setup" (the name our build gives
// the installer) in the source folder that is larger than 100 KB - and "Setup.exe" and "setup" in
// the installer's own folder when the source folder is another - to be installed as
// "ostrelexec.dat" in the program folder. Names match exactly: Linux file names keep their
// letter case. Nothing for a patch.
QList<CopyEntry> ownCopyEntries(const InstallSession& session);
