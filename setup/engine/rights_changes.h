#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class InstallSession;
class RightsPolicy;
struct InstallRecord;
struct RightsChange;

// A right the install changed for one account, as the uninstall information file's
// "MODIFYRIGHTS:" line records it after its key: account + "<TYPE>ADD<RIGHT>" or
// "<TYPE>REMOVE<RIGHT>" + right.
struct ChangedRight {
    QString account;
    bool added = true;
    QString right;

    QString line() const;
    // None for a line of another form.
    static std::optional<ChangedRight> fromLine(const QString& line);
};

struct RightsOutcome {
    QStringList log; // lines for the install log
    QList<ChangedRight> changed;
};

// Adds or removes every right of the statements for their accounts (rightsAccount() names
// them; "CURRENT USER" is loggedOnUser). A right that is already as wanted is left alone; an
// account that does not exist or a policy that cannot be changed is logged and the next right
// goes on.
RightsOutcome applyRightsChanges(const QList<RightsChange>& changes, RightsPolicy& policy,
                                 const QString& loggedOnUser);

// The uninstaller's side: takes each change back, last first (an added right is removed, a
// removed one given again). Returns what could not be taken back.
QStringList reverseRightsChanges(const QList<ChangedRight>& changes, RightsPolicy& policy);
// The same for the changes as recorded ("MODIFYRIGHTS:" lines after the key); lines of another
// form are skipped.
QStringList reverseRecordedRights(const QStringList& lines, RightsPolicy& policy);

// The run's MODIFYRIGHTS statements on the policy in the session's registry store; the changes
// go to the record for the uninstall information file. Returns the lines for the install log.
QStringList modifyUserRights(const InstallSession& session, InstallRecord& record);
