#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The permission tool "Ostrel-SetACL.exe": a program of ours that the install run writes to the
// temp folder and runs once per ACLITEM, and whose work the uninstaller does in-process for the
// "ACLCUSTOMLINE:" lines. It changes the POSIX ACL of a file or folder with getfacl and setfacl
// (package acl), always as argument lists. Its command line:
//   /OBJECT:<path> /WHO:<account> /PERMISSION:<permission> /MODE:<mode>
//   /OBJECT:<path> /RESTORE:<acl>      (an ACL in setfacl's short form, as getfacl gave it)
// Accounts: a user or group of this machine (a user first), or EVERYONE for the "other" class.
// Permissions: FULL rwx; READ r (r-x on a folder); READ & EXECUTE r-x; WRITE w (-wx on a
// folder); CHANGE rwx; LIST FOLDER r-x; PROFILE has no POSIX form. Modes: SET (REPLACE WITH)
// gives the account exactly the permission, GRANT (ADD TO) adds it to what the account has,
// DENY takes it away (POSIX ACLs have no deny entries: the account's own entry loses the bits,
// which for a user outweighs his groups and the other class), REVOKE removes the account's
// entry (EVERYONE: the other class gets nothing). Only the object itself changes: files made
// later in a folder do not inherit the entry.
struct PermissionRequest {
    QString object;
    QString who;
    QString permission;
    QString mode;
    std::optional<QString> restore; // /RESTORE: the whole ACL to put back
};

// The tool's exit codes; the install log gives each with permissionToolMeaning().
enum class PermissionExit : int {
    Done = 0,
    WrongCommandLine = 2,
    ObjectMissing = 3,
    UnknownAccount = 4,
    UnknownPermission = 5,
    PermissionWithoutForm = 6,
    UnknownMode = 7,
    RegistryObject = 8,
    ToolsMissing = 9,
    ChangeFailed = 10,
};

QString permissionToolMeaning(int exitCode);

// The arguments in any order and letter case of their names; none when one is unknown, given
// twice, or /OBJECT or the rest of a change is missing.
std::optional<PermissionRequest> permissionRequest(const QStringList& arguments);
QStringList permissionArguments(const PermissionRequest& request);

struct PermissionOutcome {
    PermissionExit exit = PermissionExit::Done;
    // The object's ACL before the change (setfacl's short form), for a /RESTORE line.
    QString previous;
    QString detail; // what setfacl said when it failed
};

PermissionOutcome changePermissions(const PermissionRequest& request);
