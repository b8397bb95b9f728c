#pragma once

#include "platform/logged_on_user.h"

#include <QString>
#include <QStringList>

// Gives the files and folders that lie in the account's home folder to the account, when this
// process runs as root: what root makes in a user's folders on her behalf must be hers to change
// and remove. Paths outside her home are left as they are. False when one could not be given.
bool handOverInHome(const QStringList& paths, const Account& account);
