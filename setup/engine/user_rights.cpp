/*
 * Maps the names in MODIFYRIGHTS statements to what the rights policy uses. knownUserRight checks
 * a right or privilege name against a fixed table and returns its canonical spelling.
 * rightsAccount turns an account name into a well-known group identifier, the logged-on user, or
 * the name itself when this machine knows it as a user or group. Both compare names without regard
 * to letter case and return an empty string for anything they do not recognise.
 */
#include "setup/engine/user_rights.h"

#include "platform/logged_on_user.h"
#include "platform/system_groups.h"

#include <QStringList>

#include <utility>

namespace {

// The canonical spellings: knownUserRight returns an entry from here, so the statement's own
// letter case never reaches the policy.
const QStringList kRights{
    QStringLiteral("SeAssignPrimaryTokenPrivilege"),
    QStringLiteral("SeAuditPrivilege"),
    QStringLiteral("SeBackupPrivilege"),
    QStringLiteral("SeBatchLogonRight"),
    QStringLiteral("SeChangeNotifyPrivilege"),
    QStringLiteral("SeCreateGlobalPrivilege"),
    QStringLiteral("SeCreatePagefilePrivilege"),
    QStringLiteral("SeCreatePermanentPrivilege"),
    QStringLiteral("SeCreateSymbolicLinkPrivilege"),
    QStringLiteral("SeCreateTokenPrivilege"),
    QStringLiteral("SeDebugPrivilege"),
    QStringLiteral("SeDenyBatchLogonRight"),
    QStringLiteral("SeDenyInteractiveLogonRight"),
    QStringLiteral("SeDenyNetworkLogonRight"),
    QStringLiteral("SeDenyRemoteInteractiveLogonRight"),
    QStringLiteral("SeDenyServiceLogonRight"),
    QStringLiteral("SeEnableDelegationPrivilege"),
    QStringLiteral("SeImpersonatePrivilege"),
    QStringLiteral("SeIncreaseBasePriorityPrivilege"),
    QStringLiteral("SeIncreaseQuotaPrivilege"),
    QStringLiteral("SeIncreaseWorkingSetPrivilege"),
    QStringLiteral("SeInteractiveLogonRight"),
    QStringLiteral("SeLoadDriverPrivilege"),
    QStringLiteral("SeLockMemoryPrivilege"),
    QStringLiteral("SeMachineAccountPrivilege"),
    QStringLiteral("SeManageVolumePrivilege"),
    QStringLiteral("SeNetworkLogonRight"),
    QStringLiteral("SeProfileSingleProcessPrivilege"),
    QStringLiteral("SeRelabelPrivilege"),
    QStringLiteral("SeRemoteInteractiveLogonRight"),
    QStringLiteral("SeRemoteShutdownPrivilege"),
    QStringLiteral("SeRestorePrivilege"),
    QStringLiteral("SeSecurityPrivilege"),
    QStringLiteral("SeServiceLogonRight"),
    QStringLiteral("SeShutdownPrivilege"),
    QStringLiteral("SeSyncAgentPrivilege"),
    QStringLiteral("SeSystemEnvironmentPrivilege"),
    QStringLiteral("SeSystemProfilePrivilege"),
    QStringLiteral("SeSystemtimePrivilege"),
    QStringLiteral("SeTakeOwnershipPrivilege"),
    QStringLiteral("SeTcbPrivilege"),
    QStringLiteral("SeTimeZonePrivilege"),
    QStringLiteral("SeTrustedCredManAccessPrivilege"),
    QStringLiteral("SeUndockPrivilege"),
    QStringLiteral("SeUnsolicitedInputPrivilege"),
};

// Checked before "CURRENT USER" and the machine lookup, so a name such as "users" maps to its
// identifier without any lookup.
const std::pair<const char*, const char*> kWellKnownAccounts[] = {
    {"ADMINISTRATORS", "S-1-5-32-544"},  {"USERS", "S-1-5-32-545"},
    {"GUESTS", "S-1-5-32-546"},          {"POWER USERS", "S-1-5-32-547"},
    {"AUTHENTICATED USERS", "S-1-5-11"}, {"EVERYONE", "S-1-1-0"},
};

} // namespace

QString knownUserRight(const QString& name) {
    for (const QString& right : kRights) {
        // Example: "sebackupprivilege" returns "SeBackupPrivilege". The name is not trimmed here,
        // so blanks around it give an empty result.
        if (right.compare(name, Qt::CaseInsensitive) == 0)
            return right;
    }
    return {};
}

QString rightsAccount(const QString& name, const QString& loggedOnUser) {
    // Trimmed once, then used for every comparison and returned, so an accepted name comes back
    // without surrounding blanks.
    const QString trimmed = name.trimmed();
    for (const auto& [wellKnown, identifier] : kWellKnownAccounts) {
        if (trimmed.compare(QLatin1String(wellKnown), Qt::CaseInsensitive) == 0)
            return QLatin1String(identifier);
    }
    // loggedOnUser is returned as given, unchecked; if it is empty, the result cannot be told
    // apart from an unknown name.
    if (trimmed.compare(QLatin1String("CURRENT USER"), Qt::CaseInsensitive) == 0)
        return loggedOnUser;
    // Either a user or a group is enough; the name is returned as written, not in the machine's
    // own spelling.
    if (accountByName(trimmed) || groupExists(trimmed))
        return trimmed;
    return {};
}
