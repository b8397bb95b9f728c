#pragma once

#include "platform/logged_on_user.h"

#include <QString>
#include <QStringList>

// Gives the files and folders that lie in the account's home folder to the account, when this
// process runs as root: what root makes in a user's folders on her behalf must be hers to change
// and remove. Paths outside her home are left as they are. False when one could not be given.
bool handOverInHome(const QStringList& paths, const Account& account);

// The first of the file and its folders up to "/" that a user other than root and the one running
// this process could change or replace: one owned by another user, a file writable by its group
// or others, or a folder writable by them without the sticky bit (in a sticky folder like /tmp
// they cannot replace others' entries). Empty when none; the path itself when it cannot be
// looked at.
QString changeableByOthers(const QString& path);
