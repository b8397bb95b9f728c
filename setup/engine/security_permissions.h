#pragma once

#include "platform/error.h"
#include "setup/engine/permission_tool.h"

#include <QString>
#include <QStringList>

class InstallLog;
class InstallSession;
struct AclItem;
struct InstallRecord;
struct TokenFolders;

// An ACLITEM the permission tool cannot take.
TALLYHOUR_ERROR_CLASS(PermissionItemError);

// The permission tool's request for one ACLITEM (permission_tool.h): its ACLCUSTOMLINE split
// like a command line (no shell), else ACLOBJECT, ACLAPPLIESTO (the account), ACLPERMISSION and
// ACLMODE. The object's folder tokens are resolved; well-known accounts become this system's:
// EVERYONE, USERS and AUTHENTICATED USERS the other class, ADMINISTRATORS the first group of
// sudo, wheel and admin that exists, CURRENT USER loggedOnUser. Throws PermissionItemError for a
// line the tool does not read, FileListError for an object whose folder is unknown here.
PermissionRequest permissionItem(const AclItem& item, const TokenFolders& folders,
                                 const QString& loggedOnUser);

// Step 18: runs the permission tool for every ACLITEM of the install (ACLWHEN other than
// UNINSTALL): written from the setup program's payload to the temp folder as
// "Ostrel-SetACL.exe" (deleted at the end of the run) and started with an argument list. Each
// return code is logged with its meaning; a failure shows "Notice: There was a problem setting
// security permissions ..." once, and the install goes on. The record gets the uninstaller's
// "ACLCUSTOMLINE:" lines: the restoring line of every change, last first (none with
// ACLNOAUTORESTORE), then the lines of the items marked UNINSTALL.
void applySecurityPermissions(InstallSession& session, InstallRecord& record, InstallLog& log);

// The uninstaller's side: the "ACLCUSTOMLINE:" lines in order, each the permission tool's work
// done in this process. Returns the lines that failed, each with the meaning of its code.
QStringList applyPermissionLines(const QStringList& lines);
