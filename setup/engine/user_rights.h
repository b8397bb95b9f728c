#pragma once

#include <QString>

// The user rights and privileges that a MODIFYRIGHTS statement may add or remove, by their
// policy names ("SeServiceLogonRight", "SeBackupPrivilege", ...). Returns the name in its
// canonical spelling, or an empty text for a name that is not a right.
QString knownUserRight(const QString& name);

// The account a MODIFYRIGHTS statement names, as the rights policy keeps it: a well-known group
// by its identifier ("ADMINISTRATORS" S-1-5-32-544, "USERS" S-1-5-32-545, "GUESTS" S-1-5-32-546,
// "POWER USERS" S-1-5-32-547, "AUTHENTICATED USERS" S-1-5-11, "EVERYONE" S-1-1-0), "CURRENT
// USER" as loggedOnUser, any other name as written when it is a user or group of this machine.
// Names are compared without regard to letter case and blanks around them. Empty for a name that
// is none of these.
QString rightsAccount(const QString& name, const QString& loggedOnUser);
