#pragma once

#include <QString>

class InstallLog;
class InstallSession;
struct InstallRecord;

// Takes a partial install back, as its uninstaller would: sets the permissions it changed back,
// deletes the tasks it made, takes back the user rights it changed and removes its uninstall
// entry; deletes the files it wrote (and takes their file types out of the list of defaults and
// the MIME database), puts the replaced system files and other files back from their backups
// (removing the backups), deletes the registry hives it made and left empty, and removes the
// folders it created, deepest first, when they are empty, and puts the data an upgrade carried
// over back to its original places. Steps that fail are logged and the rest goes on.
void rollBack(const InstallSession& session, const InstallRecord& record, InstallLog& log);
