#pragma once

#include <QString>

// Name of the user running the program.
QString currentUserName();
// True for root and for members of the groups that may administer the machine (sudo, wheel, admin).
bool isAdministrator();
