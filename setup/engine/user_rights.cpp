#include "setup/engine/user_rights.h"

#include <QStringList>

namespace {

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

} // namespace

QString knownUserRight(const QString& name) {
    for (const QString& right : kRights) {
        if (right.compare(name, Qt::CaseInsensitive) == 0)
            return right;
    }
    return {};
}
