#pragma once

#include <QProcessEnvironment>

class InstallLog;
class InstallSession;
struct InstallRecord;

// The <LINKS> lines as desktop entries ("<name>.desktop"; Type=Link for a web address) in the
// places of shortcut_places.h, as the check boxes, the all-users box, "/ALLUSERS" and
// "/CURRENTUSER" allow. An existing entry of that name is kept; a program that does not exist
// is not linked. Each entry written is recorded with the folders made for it. Failures are
// logged and told once at the end; they never end the install.
void createShortcuts(InstallSession& session, InstallRecord& record, InstallLog& log,
                     const QProcessEnvironment& environment);
