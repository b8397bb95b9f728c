#pragma once

#include <QString>

// A folder at a fixed name in a shared place such as /tmp is only trusted when this user made
// it: any other user could have put it there, with contents that point our writes elsewhere.

// The path is a folder itself (no link to one), owned by this process's user, that no other user
// may read, write or enter.
bool isPrivateFolder(const QString& path);
// The same for the user `owner`.
bool isPrivateFolder(const QString& path, unsigned owner);

// Creates the folder with only this user allowed in (0700). Throws InOutError when anything is at
// the path already or it cannot be made.
void createPrivateFolder(const QString& path);
