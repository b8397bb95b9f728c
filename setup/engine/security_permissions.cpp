/*
 * Applies the description's ACL items with a permission tool carried in the setup program's
 * payload, and records how to undo them. applySecurityPermissions turns each item into a
 * PermissionRequest through permissionItem and sets UNINSTALL items aside as command lines. It
 * runs the rest through the tool, which is written to the temp folder the first time it is needed.
 * The tool's RESTORE output becomes an undo command kept in the record, newest first.
 * applyPermissionLines later replays such lines through changePermissions and returns the ones
 * that failed.
 */
#include "setup/engine/security_permissions.h"

#include "platform/atomic_file.h"
#include "platform/system_groups.h"
#include "setup/engine/file_list.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_session.h"
#include "setup/engine/payload_format.h"
#include "setup/engine/permission_tool.h"
#include "setup/engine/uninstall_entry.h"

#include <QProcess>

#include <algorithm>

namespace {

// 120000 ms, so one run of the tool gets two minutes before it is killed and counted as not run.
constexpr int kToolDeadlineMs = 120000;
const QString kProblemNotice = QStringLiteral(
    "Notice: There was a problem setting security permissions on your computer. Install will "
    "continue, but be advised that the program may not be installed correctly or operate as "
    "intended.");
// Prefix of the line in the tool's output that carries the data to undo its change.
const QString kRestorePrefix = QStringLiteral("RESTORE:");

bool forUninstall(const AclItem& item) {
    return item.when.trimmed().compare(QLatin1String("UNINSTALL"), Qt::CaseInsensitive) == 0;
}

// Example: " authenticated  users " simplifies and upper-cases to "AUTHENTICATED USERS" and maps
// to EVERYONE. ADMINISTRATORS becomes the first of sudo, wheel or admin that exists as a group,
// and falls through to the name as written when none does.
QString systemAccount(const QString& name, const QString& loggedOnUser) {
    const QString upper = name.simplified().toUpper();
    if (upper == u"EVERYONE" || upper == u"USERS" || upper == u"AUTHENTICATED USERS")
        return QStringLiteral("EVERYONE");
    if (upper == u"CURRENT USER")
        return loggedOnUser;
    if (upper == u"ADMINISTRATORS") {
        for (const char* group : {"sudo", "wheel", "admin"}) {
            if (groupExists(QLatin1String(group)))
                return QLatin1String(group);
        }
    }
    return name.trimmed();
}

// The acting-for account wins over the logged-on user, and the setup's own user is the last resort
// for CURRENT USER.
QString loggedOnUserOf(const InstallSession& session) {
    const UserFacts user = session.host().user();
    return session.system.admin.actingFor ? session.system.admin.actingFor->name
           : user.loggedOn                ? user.loggedOn->name
                                          : user.name;
}

// The tool from the payload in the temp folder; empty, logged, when it cannot be put there.
QString writeTool(InstallSession& session, InstallLog& log) {
    // The caller keeps the returned path and calls again only while it is empty, so a failed write
    // is tried again by the next item that needs the tool.
    const QString tool = session.places.tempFolder + QStringLiteral("/Ostrel-SetACL.exe");
    try {
        PayloadFile payload(session.places.programFile);
        if (!payload.index().contains(payload_id::permissionTool))
            throw PayloadError("the setup program carries no permission tool");
        writeProgramAtomically(tool, payload.readEntry(payload_id::permissionTool));
    } catch (const Error& error) {
        log.note(QStringLiteral("ERROR: the permission tool cannot be written: ") +
                 QString::fromUtf8(error.what()));
        return {};
    }
    // The file is added to the temporary files only after the write succeeded, so failed attempts
    // are never listed.
    session.files.temporary << tool;
    return tool;
}

// Runs the tool; its exit code (-1 when it did not run) and its restoring line.
std::pair<int, QString> runTool(const QString& tool, const QStringList& arguments) {
    QProcess process;
    process.start(tool, arguments);
    // A tool that does not start, runs past the deadline or crashes is killed, waited for and
    // reported as -1 with no restore data.
    if (!process.waitForStarted() || !process.waitForFinished(kToolDeadlineMs) ||
        process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        return {-1, {}};
    }
    QString restore;
    for (const QString& line :
         QString::fromLocal8Bit(process.readAllStandardOutput()).split(u'\n')) {
        // A later RESTORE line overwrites an earlier one, so only the last one is kept.
        if (line.startsWith(kRestorePrefix))
            restore = line.mid(kRestorePrefix.size()).trimmed();
    }
    return {process.exitCode(), restore};
}

} // namespace

PermissionRequest permissionItem(const AclItem& item, const TokenFolders& folders,
                                 const QString& loggedOnUser) {
    std::optional<PermissionRequest> request;
    // A custom line is the tool's own command line and must parse completely. Otherwise the item's
    // separate fields make the request, with no restore data.
    if (!item.customLine.trimmed().isEmpty()) {
        request = permissionRequest(QProcess::splitCommand(item.customLine));
        if (!request)
            throw PermissionItemError("the permission tool cannot read the line " +
                                      item.customLine.toStdString());
    } else {
        request = PermissionRequest{item.object, item.appliesTo, item.permission, item.mode, {}};
    }
    if (request->object.startsWith(QLatin1String("HKEY_"), Qt::CaseInsensitive))
        request->object = request->object.trimmed(); // the tool says it has no permissions
    else
        request->object = installPath(request->object.trimmed(), folders);
    // Only a change names an account, which systemAccount maps to a local user or group; a restore
    // request keeps its fields as they are.
    if (!request->restore)
        request->who = systemAccount(request->who, loggedOnUser);
    return *request;
}

QStringList applyPermissionLines(const QStringList& lines) {
    QStringList failed;
    for (const QString& line : lines) {
        const std::optional<PermissionRequest> request =
            permissionRequest(QProcess::splitCommand(line));
        // A line the parser rejects counts as a wrong command line, so it is reported with that
        // meaning rather than skipped. Only exit 0 counts as success.
        const int code = static_cast<int>(request ? changePermissions(*request).exit
                                                  : PermissionExit::WrongCommandLine);
        if (code != 0)
            failed << line + QStringLiteral(" (") + permissionToolMeaning(code) + u')';
    }
    return failed;
}

void applySecurityPermissions(InstallSession& session, InstallRecord& record, InstallLog& log) {
    const Miscellaneous& misc = session.description.misc;
    if (misc.aclItems.isEmpty())
        return;
    log.begin(QStringLiteral("setting security permissions"));
    const TokenFolders folders = tokenFolders(session);
    const QString loggedOn = loggedOnUserOf(session);
    QString tool;
    bool problem = false;
    QStringList restores;
    QStringList uninstallLines;
    for (const AclItem& item : misc.aclItems) {
        PermissionRequest request;
        try {
            // A failing item is logged and skipped. It raises the end-of-run notice only when it
            // was meant for the install, since an uninstall item has changed nothing yet.
            request = permissionItem(item, folders, loggedOn);
        } catch (const Error& error) {
            log.note(QStringLiteral("ACLITEM ERROR: ") + QString::fromUtf8(error.what()));
            problem = problem || !forUninstall(item);
            continue;
        }
        const QStringList arguments = permissionArguments(request);
        const QString line = commandLineText(arguments);
        // Uninstall items are not run now and need no tool, which is why the tool is written only
        // after this test.
        if (forUninstall(item)) {
            uninstallLines << line;
            log.note(QStringLiteral("ACLITEM for the uninstall: ") + line);
            continue;
        }
        if (tool.isEmpty())
            tool = writeTool(session, log);
        // Without a tool the item is treated like a run that failed to start: code -1, a logged
        // failure and the notice.
        const auto [code, restore] =
            tool.isEmpty() ? std::pair<int, QString>{-1, {}} : runTool(tool, arguments);
        log.note(QStringLiteral("ACLITEM: ") + line);
        log.note(code < 0
                     ? QStringLiteral("The permission tool could not be run")
                     : QStringLiteral("Return code %1: ").arg(code) + permissionToolMeaning(code));
        if (code != 0) {
            problem = true;
            continue;
        }
        // Restore data is kept only after a successful run and only when auto-restore is not
        // turned off. The undo request carries just the object and the restore text.
        if (!misc.aclNoAutoRestore && !restore.isEmpty())
            restores << commandLineText(permissionArguments({request.object, {}, {}, {}, restore}));
    }
    // The restores are reversed so a rollback undoes the last change first; the uninstall lines
    // follow them in the record.
    std::reverse(restores.begin(), restores.end());
    record.permissionLines << restores << uninstallLines;
    log.end(QStringLiteral("setting security permissions"));
    // One notice covers the whole section, after its log section is closed, however many items
    // failed.
    if (problem)
        session.tell(kProblemNotice);
}
