/*
 * Applies the description's user-rights changes to a RightsPolicy, records those that really
 * changed, and takes them back at uninstall. modifyUserRights picks the logged-on account name,
 * runs applyRightsChanges, and stores each ChangedRight as a line in the InstallRecord. At
 * uninstall, reverseRecordedRights parses those lines back with fromLine and hands them to
 * reverseRightsChanges. Only changes that altered the policy are recorded, so uninstall undoes
 * nothing that was already as wanted.
 */
#include "setup/engine/rights_changes.h"

#include "platform/error.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_session.h"
#include "setup/engine/rights_policy.h"
#include "setup/engine/setup_description.h"
#include "setup/engine/user_rights.h"

namespace {

// Markers placed between account and right in a recorded line; fromLine searches for them in any
// letter case.
const QString kAdded = QStringLiteral("<TYPE>ADD<RIGHT>");
const QString kRemoved = QStringLiteral("<TYPE>REMOVE<RIGHT>");

// changed tells whether grant or revoke altered the policy, and it picks the wording.
QString logText(const ChangedRight& change, bool changed) {
    if (change.added)
        return changed ? QStringLiteral("MODIFYRIGHTS: ") + change.right +
                             QStringLiteral(" added for ") + change.account
                       : QStringLiteral("MODIFYRIGHTS: ") + change.account +
                             QStringLiteral(" already has ") + change.right +
                             QStringLiteral(" (left alone)");
    return changed ? QStringLiteral("MODIFYRIGHTS: ") + change.right +
                         QStringLiteral(" removed from ") + change.account
                   : QStringLiteral("MODIFYRIGHTS: ") + change.account +
                         QStringLiteral(" does not have ") + change.right +
                         QStringLiteral(" (left alone)");
}

// Applies one change; true when the policy changed.
bool apply(const ChangedRight& change, RightsPolicy& policy) {
    // Returns the policy's own answer, so a right already present or already absent yields false.
    return change.added ? policy.grant(change.account, change.right)
                        : policy.revoke(change.account, change.right);
}

} // namespace

QString ChangedRight::line() const {
    return account + (added ? kAdded : kRemoved) + right;
}

std::optional<ChangedRight> ChangedRight::fromLine(const QString& line) {
    // Only the first marker found is used, and ADD is tried before REMOVE.
    for (const QString& type : {kAdded, kRemoved}) {
        const qsizetype at = line.indexOf(type, 0, Qt::CaseInsensitive);
        // A marker at position 0, or none at all, means no account, and the line is not taken.
        // "Users<TYPE>ADD<RIGHT>R" gives account "Users", added, right "R".
        if (at > 0) {
            const QString right = line.mid(at + type.size()).trimmed();
            if (right.isEmpty())
                return std::nullopt;
            return ChangedRight{line.left(at).trimmed(), type == kAdded, right};
        }
    }
    return std::nullopt;
}

RightsOutcome applyRightsChanges(const QList<RightsChange>& changes, RightsPolicy& policy,
                                 const QString& loggedOnUser) {
    RightsOutcome outcome;
    for (const RightsChange& statement : changes) {
        const QString account = rightsAccount(statement.account, loggedOnUser);
        for (const QString& right : statement.rights) {
            // An account that rightsAccount cannot name logs one error per right, and nothing is
            // applied for it.
            if (account.isEmpty()) {
                outcome.log << QStringLiteral("MODIFYRIGHTS ERROR: There is no user or group '") +
                                   statement.account.trimmed() +
                                   QStringLiteral("' on this system; ") + right +
                                   QStringLiteral(" not changed");
                continue;
            }
            const ChangedRight change{account, statement.add, right};
            try {
                const bool changed = apply(change, policy);
                outcome.log << logText(change, changed);
                // Only real changes are kept, so uninstall never removes a right the account
                // already had.
                if (changed)
                    outcome.changed << change;
            } catch (const Error& error) {
                outcome.log << QStringLiteral("MODIFYRIGHTS ERROR: ") + right +
                                   QStringLiteral(" not changed for ") + account +
                                   QStringLiteral(" (") + QString::fromUtf8(error.what()) +
                                   QLatin1Char(')');
            }
        }
    }
    return outcome;
}

QStringList reverseRightsChanges(const QList<ChangedRight>& changes, RightsPolicy& policy) {
    QStringList failed;
    // Last first: an account whose right was added and then removed again ends as it was.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        try {
            // The opposite of each change is applied. Its result is not used, and only a thrown
            // Error lands in the returned list.
            apply({change->account, !change->added, change->right}, policy);
        } catch (const Error& error) {
            failed << change->line() + QStringLiteral(" (") + QString::fromUtf8(error.what()) +
                          QLatin1Char(')');
        }
    }
    return failed;
}

QStringList reverseRecordedRights(const QStringList& lines, RightsPolicy& policy) {
    QList<ChangedRight> changes;
    // Lines that fromLine rejects are dropped without a log line.
    for (const QString& line : lines) {
        if (const std::optional<ChangedRight> change = ChangedRight::fromLine(line))
            changes << *change;
    }
    return reverseRightsChanges(changes, policy);
}

QStringList modifyUserRights(const InstallSession& session, InstallRecord& record) {
    const QList<RightsChange>& changes = session.description.misc.rightsChanges;
    if (changes.isEmpty())
        return {};
    const UserFacts user = session.host().user();
    // The name used for "CURRENT USER" is the user the run acts for, else the logged-on user the
    // host reports, else the host's user name.
    const QString loggedOn = session.system.admin.actingFor ? session.system.admin.actingFor->name
                             : user.loggedOn                ? user.loggedOn->name
                                                            : user.name;
    // The policy works on the session's registry store.
    RightsPolicy policy(session.registry());
    const RightsOutcome outcome = applyRightsChanges(changes, policy, loggedOn);
    for (const ChangedRight& change : outcome.changed)
        record.changedRights << change.line();
    return outcome.log;
}
