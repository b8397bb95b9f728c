// Ostrel-SetACL.exe: the permission tool that the install run writes to the temp folder and runs
// for each ACLITEM (setup/engine/permission_tool.h has its command line and exit codes). After a
// change it prints "RESTORE:" and the object's ACL before it, for the uninstaller to put back.
#include "setup/engine/permission_tool.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    const std::optional<PermissionRequest> request =
        permissionRequest(QCoreApplication::arguments().mid(1));
    QTextStream err(stderr);
    if (!request) {
        err << "usage: Ostrel-SetACL.exe /OBJECT:<path> (/WHO:<account> /PERMISSION:<permission> "
               "/MODE:<mode> | /RESTORE:<acl>)\n";
        return static_cast<int>(PermissionExit::WrongCommandLine);
    }
    const PermissionOutcome outcome = changePermissions(*request);
    const int code = static_cast<int>(outcome.exit);
    if (outcome.exit == PermissionExit::Done) {
        QTextStream(stdout) << "RESTORE:" << outcome.previous << '\n';
    } else {
        err << permissionToolMeaning(code);
        if (!outcome.detail.isEmpty())
            err << ": " << outcome.detail;
        err << '\n';
    }
    return code;
}
