#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

class InstallLog;
class InstallSession;
struct InstallRecord;
struct SetupDescription;

// With SHOWLINKCHANGEOPTION the all-users box turns every built-in location into the other
// scope, which only makes sense when the <LINKS> lines use the built-in keywords of one scope.
// The message that ends the run when they use both scopes, or none of the keywords; nothing
// when the box is not shown or the locations fit it.
std::optional<QString> linkScopeProblem(const SetupDescription& description);

// The <LINKS> lines as desktop entries ("<name>.desktop"; Type=Link for a web address) in the
// places of shortcut_places.h, as the check boxes, the all-users box, "/ALLUSERS" and
// "/CURRENTUSER" allow. An existing entry of that name is kept; a program that does not exist
// is not linked. Each entry written is recorded with the folders made for it. Failures are
// logged and told once at the end; they never end the install.
void createShortcuts(InstallSession& session, InstallRecord& record, InstallLog& log,
                     const QProcessEnvironment& environment);
