#pragma once

#include <QString>

// The user rights and privileges that a MODIFYRIGHTS statement may add or remove, by their
// policy names ("SeServiceLogonRight", "SeBackupPrivilege", ...). Returns the name in its
// canonical spelling, or an empty text for a name that is not a right.
QString knownUserRight(const QString& name);
