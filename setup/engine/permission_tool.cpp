/*
 * Changes the POSIX ACL of one file or folder on behalf of a permission request, using the getfacl
 * and setfacl programs. permissionRequest turns a command line into a PermissionRequest, and
 * permissionArguments builds a command line back from one. changePermissions first reads the
 * object's current ACL with getfacl and keeps it as the outcome's previous ACL. It then either
 * restores a whole ACL or works out one new entry for the account from the permission, the mode
 * and what the account has now. setfacl applies the change, and each failure maps to a
 * PermissionExit code that permissionToolMeaning turns into log text.
 */
#include "setup/engine/permission_tool.h"

#include "platform/logged_on_user.h"
#include "platform/system_groups.h"

#include <QFileInfo>
#include <QProcess>

#include <utility>

namespace {

// The bit values match one octal digit of POSIX rwx: READ on a folder is 4|1 = 5, shown as "r-x".
constexpr int kRead = 4;
constexpr int kWrite = 2;
constexpr int kExecute = 1;
// One minute for each getfacl or setfacl run; after that the child is killed and the run counts as
// failed.
constexpr int kToolDeadlineMs = 60000;

const QString kObject = QStringLiteral("/OBJECT:");
const QString kWho = QStringLiteral("/WHO:");
const QString kPermission = QStringLiteral("/PERMISSION:");
const QString kMode = QStringLiteral("/MODE:");
const QString kRestore = QStringLiteral("/RESTORE:");

// When started is false the program could not be launched, which callers report as ToolsMissing;
// an exitCode of -1 covers both a crash and a timeout.
struct ToolRun {
    bool started = false;
    int exitCode = -1;
    QString output;
    QString errors;
};

ToolRun runTool(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    ToolRun run;
    run.started = process.waitForStarted();
    if (!run.started)
        return run;
    // After a timeout the child is killed and waited for, and exitCode stays -1, so the caller
    // reports ChangeFailed with empty detail.
    if (!process.waitForFinished(kToolDeadlineMs)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    // A crashed child gets -1 instead of the exit code QProcess would report for it.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    // Only the error text is trimmed, because it becomes PermissionOutcome::detail; the output is
    // split into lines later.
    run.errors = QString::fromLocal8Bit(process.readAllStandardError()).trimmed();
    return run;
}

// The bits of a permission for a file or a folder; none for an unknown name, 0 with
// *withoutForm set for a name that POSIX cannot express.
std::optional<int> permissionBits(const QString& name, bool folder, bool* withoutForm) {
    // simplified() folds runs of inner spaces, so "read   &  execute" still matches "READ &
    // EXECUTE".
    const QString upper = name.simplified().toUpper();
    *withoutForm = false;
    if (upper == u"FULL" || upper == u"CHANGE")
        return kRead | kWrite | kExecute;
    if (upper == u"READ")
        return folder ? kRead | kExecute : kRead;
    if (upper == u"READ & EXECUTE" || upper == u"LIST FOLDER")
        return kRead | kExecute;
    if (upper == u"WRITE")
        return folder ? kWrite | kExecute : kWrite;
    // PROFILE returns 0 rather than none, so the caller can tell PermissionWithoutForm apart from
    // UnknownPermission.
    if (upper == u"PROFILE") {
        *withoutForm = true;
        return 0;
    }
    return std::nullopt;
}

enum class Mode { Set, Grant, Deny, Revoke };

std::optional<Mode> modeOf(const QString& name) {
    const QString upper = name.simplified().toUpper();
    if (upper == u"SET" || upper == u"SET (REPLACE WITH)")
        return Mode::Set;
    if (upper == u"GRANT" || upper == u"GRANT (ADD TO)")
        return Mode::Grant;
    if (upper == u"DENY")
        return Mode::Deny;
    if (upper == u"REVOKE")
        return Mode::Revoke;
    return std::nullopt;
}

QString bitsText(int bits) {
    return QString(bits & kRead ? u'r' : u'-') + (bits & kWrite ? u'w' : u'-') +
           (bits & kExecute ? u'x' : u'-');
}

// Only the letters count, not where they stand: "rw-" gives 4|2 = 6.
int textBits(QStringView text) {
    return (text.contains(u'r') ? kRead : 0) | (text.contains(u'w') ? kWrite : 0) |
           (text.contains(u'x') ? kExecute : 0);
}

// "user:ann" / "group:staff" / "other:": the entry's tag and qualifier as getfacl writes them.
std::optional<QString> entryOf(const QString& who) {
    // A user is looked up before a group, so a name that is both gets a "user:" entry.
    if (who.compare(QLatin1String("EVERYONE"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("other:");
    if (accountByName(who))
        return QStringLiteral("user:") + who;
    if (groupExists(who))
        return QStringLiteral("group:") + who;
    return std::nullopt;
}

PermissionOutcome failed(PermissionExit exit, QString detail = {}) {
    return {exit, {}, std::move(detail)};
}

} // namespace

// The int is cast straight to the enum; any value that is not one of its members skips every case
// and falls through to the text after the switch.
QString permissionToolMeaning(int exitCode) {
    switch (static_cast<PermissionExit>(exitCode)) {
    case PermissionExit::Done:
        return QStringLiteral("Success");
    case PermissionExit::WrongCommandLine:
        return QStringLiteral("The command line is not complete or holds an unknown argument");
    case PermissionExit::ObjectMissing:
        return QStringLiteral("The object does not exist");
    case PermissionExit::UnknownAccount:
        return QStringLiteral("There is no such user or group on this system");
    case PermissionExit::UnknownPermission:
        return QStringLiteral("The permission is not known");
    case PermissionExit::PermissionWithoutForm:
        return QStringLiteral("The permission has no form on this system");
    case PermissionExit::UnknownMode:
        return QStringLiteral("The mode is not known");
    case PermissionExit::RegistryObject:
        return QStringLiteral("Registry keys carry no permissions on this system");
    case PermissionExit::ToolsMissing:
        return QStringLiteral("getfacl or setfacl cannot be run (package acl)");
    case PermissionExit::ChangeFailed:
        return QStringLiteral("The permissions could not be changed (the file system may not "
                              "support ACLs)");
    }
    return QStringLiteral("Unknown return code");
}

std::optional<PermissionRequest> permissionRequest(const QStringList& arguments) {
    PermissionRequest request;
    // Each named argument prefix points at the request field it fills.
    const std::pair<const QString*, QString*> fields[] = {{&kObject, &request.object},
                                                          {&kWho, &request.who},
                                                          {&kPermission, &request.permission},
                                                          {&kMode, &request.mode}};
    for (const QString& argument : arguments) {
        bool known = false;
        for (const auto& [name, field] : fields) {
            // Names match in any letter case, and a second argument with the same name makes the
            // whole line invalid, because its field is already filled.
            if (argument.startsWith(*name, Qt::CaseInsensitive)) {
                if (!field->isEmpty())
                    return std::nullopt;
                *field = argument.mid(name->size()).trimmed();
                known = true;
            }
        }
        // /RESTORE is handled apart from the table because it is optional: even an empty value
        // counts as given.
        if (argument.startsWith(kRestore, Qt::CaseInsensitive)) {
            if (request.restore)
                return std::nullopt;
            request.restore = argument.mid(kRestore.size()).trimmed();
            known = true;
        }
        if (!known)
            return std::nullopt;
    }
    const bool change =
        !request.who.isEmpty() && !request.permission.isEmpty() && !request.mode.isEmpty();
    // With /RESTORE, /WHO must be absent; without it, /WHO, /PERMISSION and /MODE must all be
    // non-empty. So "/OBJECT:/opt/a /RESTORE:user::rwx" is valid, but adding "/WHO:ann" to it is
    // not.
    if (request.object.isEmpty() || (request.restore ? !request.who.isEmpty() : !change))
        return std::nullopt;
    return request;
}

QStringList permissionArguments(const PermissionRequest& request) {
    if (request.restore)
        return {kObject + request.object, kRestore + *request.restore};
    return {kObject + request.object, kWho + request.who, kPermission + request.permission,
            kMode + request.mode};
}

PermissionOutcome changePermissions(const PermissionRequest& request) {
    // Registry paths are refused before the file system is touched.
    if (request.object.startsWith(QLatin1String("HKEY_"), Qt::CaseInsensitive))
        return failed(PermissionExit::RegistryObject);
    const QFileInfo object(request.object);
    if (!object.exists())
        return failed(PermissionExit::ObjectMissing);

    // -c drops the header comments, -p keeps the leading '/' of the path, and -E leaves out the
    // "#effective:" remarks, whose letters would otherwise pollute the rwx text; "--" stops a path
    // that begins with '-' from being read as an option.
    const ToolRun read = runTool(QStringLiteral("getfacl"),
                                 {QStringLiteral("-c"), QStringLiteral("-p"), QStringLiteral("-E"),
                                  QStringLiteral("--"), request.object});
    if (!read.started)
        return failed(PermissionExit::ToolsMissing);
    if (read.exitCode != 0)
        return failed(PermissionExit::ChangeFailed, read.errors);
    QStringList entries = read.output.split(u'\n', Qt::SkipEmptyParts);
    entries.removeIf([](const QString& entry) { return entry.startsWith(u'#'); });
    // The lines joined with commas form setfacl's short form, e.g.
    // "user::rwx,group::r-x,other::r--", which a later /RESTORE can pass to --set.
    const QString previous = entries.join(u',');

    QStringList change;
    if (request.restore) {
        // --set replaces the whole ACL with the saved text.
        change << QStringLiteral("--set=") + *request.restore;
    } else {
        // The checks run in this order (account, permission, mode), so a request with several
        // faults reports the first of them.
        const std::optional<QString> entry = entryOf(request.who);
        if (!entry)
            return failed(PermissionExit::UnknownAccount);
        bool withoutForm = false;
        const std::optional<int> bits =
            permissionBits(request.permission, object.isDir(), &withoutForm);
        if (!bits)
            return failed(PermissionExit::UnknownPermission);
        if (withoutForm)
            return failed(PermissionExit::PermissionWithoutForm);
        const std::optional<Mode> mode = modeOf(request.mode);
        if (!mode)
            return failed(PermissionExit::UnknownMode);
        // What the account has now: its own entry, else what every other account has.
        std::optional<int> own;
        int others = 0;
        // The account's own line begins with its entry plus ':': entry "user:ann" matches
        // "user:ann:rw-" and gives 6. For EVERYONE, the entry "other:" matches "other::" itself.
        for (const QString& line : std::as_const(entries)) {
            if (line.startsWith(*entry + u':'))
                own = textBits(QStringView(line).mid(entry->size() + 1));
            if (line.startsWith(QLatin1String("other::")))
                others = textBits(QStringView(line).mid(7));
        }
        // An account without an entry of its own starts from the other class. Granting WRITE on a
        // file to "user:bob" while other is r-- gives 4|2 = 6, so the new entry is "user:bob:rw-".
        const int current = own.value_or(others);
        const bool other = *entry == u"other:";
        switch (*mode) {
        case Mode::Set:
            change << QStringLiteral("-m") << *entry + u':' + bitsText(*bits);
            break;
        case Mode::Grant:
            change << QStringLiteral("-m") << *entry + u':' + bitsText(current | *bits);
            break;
        case Mode::Deny:
            // Deny clears bits: current rwx (7) denied WRITE on a folder (3) leaves 4, so "r--".
            change << QStringLiteral("-m") << *entry + u':' + bitsText(current & ~*bits);
            break;
        case Mode::Revoke:
            // The other class cannot be removed from an ACL, so it is set to "---"; a user or
            // group entry is removed with -x.
            if (other)
                change << QStringLiteral("-m") << *entry + u':' + bitsText(0);
            else
                change << QStringLiteral("-x") << *entry;
            break;
        }
    }
    const ToolRun write = runTool(QStringLiteral("setfacl"),
                                  change + QStringList{QStringLiteral("--"), request.object});
    if (!write.started)
        return failed(PermissionExit::ToolsMissing);
    if (write.exitCode != 0)
        return failed(PermissionExit::ChangeFailed, write.errors);
    // The previous ACL is only returned after setfacl succeeds.
    return {PermissionExit::Done, previous, {}};
}
