// MODIFYRIGHTS on our rights policy: the accounts a statement may name, the changes with their
// log lines, and the uninstaller's way back.
#include "platform/registry_store.h"
#include "setup/engine/rights_changes.h"
#include "setup/engine/rights_policy.h"
#include "setup/engine/setup_description.h"
#include "setup/engine/user_rights.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One parameter row: name becomes the test-name suffix, and given is the account text a statement
// would carry.
struct AccountCase {
    const char* name;
    const char* given;
    const char* expected; // empty: no such account
};

class RightsAccounts : public testing::TestWithParam<AccountCase> {};

// The current user is given as "ann". Well-known group names map to their identifiers, matched
// regardless of case and surrounding spaces ("ADMINISTRATORS", " users "). "Current User" maps to
// that user, an existing account maps to itself, and an unknown or empty name yields an empty
// string.
TEST_P(RightsAccounts, NameWellKnownGroupsByIdentifierAndCheckOthersExist) {
    EXPECT_EQ(rightsAccount(QString::fromLatin1(GetParam().given), QStringLiteral("ann")),
              QString::fromLatin1(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Names, RightsAccounts,
    testing::Values(AccountCase{"Administrators", "ADMINISTRATORS", "S-1-5-32-544"},
                    AccountCase{"UsersAnyCase", " users ", "S-1-5-32-545"},
                    AccountCase{"Guests", "Guests", "S-1-5-32-546"},
                    AccountCase{"PowerUsers", "POWER USERS", "S-1-5-32-547"},
                    AccountCase{"AuthenticatedUsers", "Authenticated Users", "S-1-5-11"},
                    AccountCase{"Everyone", "everyone", "S-1-1-0"},
                    AccountCase{"CurrentUser", "Current User", "ann"},
                    AccountCase{"ExistingUser", "root", "root"},
                    AccountCase{"Unknown", "no-such-account-here", ""},
                    AccountCase{"Empty", "", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A policy in a machine hive of the test's own.
class RightsChangesTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }

    QTemporaryDir dir_;
    // dir_ is declared before store_ and policy_, so the temporary directory exists when their
    // initializers take its paths; the policy is stored only in these three hive files.
    RegistryStore store_{RegistryHivePaths{dir_.filePath(QStringLiteral("machine.reg")),
                                           dir_.filePath(QStringLiteral("users.reg")),
                                           dir_.filePath(QStringLiteral("user.reg"))}};
    RightsPolicy policy_{store_};
};

// Builds one MODIFYRIGHTS statement from an account, whether the rights are added or removed, and
// the rights it names.
RightsChange statement(const char* account, bool add, QStringList rights) {
    return {QString::fromLatin1(account), add, std::move(rights)};
}

// Only what changed is recorded; a right already as wanted is left alone, an account that does
// not exist is logged and the rest goes on. The uninstaller's reversal leaves the policy as it
// was before the install.
TEST_F(RightsChangesTest, ChangesOnlyWhatDiffersAndTheUninstallerTakesItBack) {
    // Root holds SeBackupPrivilege in advance, so the add below is left alone while the remove
    // after it is a real change.
    policy_.grant(QStringLiteral("root"), QStringLiteral("SeBackupPrivilege"));
    // The last argument is the current user, so the "current user" statement resolves to root.
    const RightsOutcome outcome = applyRightsChanges(
        {statement("EVERYONE", true, {"SeServiceLogonRight", "SeBatchLogonRight"}),
         statement("root", true, {"SeBackupPrivilege"}),
         statement("root", false, {"SeBackupPrivilege", "SeDebugPrivilege"}),
         statement("nobody-here-at-all", true, {"SeShutdownPrivilege"}),
         statement("current user", true, {"SeShutdownPrivilege"})},
        policy_, QStringLiteral("root"));
    // There is one log line per named right, in statement order. The unknown account produces a
    // single error line, and the statements after it are still applied.
    EXPECT_EQ(outcome.log,
              QStringList({"MODIFYRIGHTS: SeServiceLogonRight added for S-1-1-0",
                           "MODIFYRIGHTS: SeBatchLogonRight added for S-1-1-0",
                           "MODIFYRIGHTS: root already has SeBackupPrivilege (left alone)",
                           "MODIFYRIGHTS: SeBackupPrivilege removed from root",
                           "MODIFYRIGHTS: root does not have SeDebugPrivilege (left alone)",
                           "MODIFYRIGHTS ERROR: There is no user or group 'nobody-here-at-all' on "
                           "this system; SeShutdownPrivilege not changed",
                           "MODIFYRIGHTS: SeShutdownPrivilege added for root"}));
    // Only the four real changes are recorded. Each one's text form is account, <TYPE>, ADD or
    // REMOVE, <RIGHT>, then the right.
    QStringList lines;
    for (const ChangedRight& change : outcome.changed)
        lines << change.line();
    EXPECT_EQ(lines, QStringList({"S-1-1-0<TYPE>ADD<RIGHT>SeServiceLogonRight",
                                  "S-1-1-0<TYPE>ADD<RIGHT>SeBatchLogonRight",
                                  "root<TYPE>REMOVE<RIGHT>SeBackupPrivilege",
                                  "root<TYPE>ADD<RIGHT>SeShutdownPrivilege"}));
    EXPECT_TRUE(policy_.holds(QStringLiteral("S-1-1-0"), QStringLiteral("SeBatchLogonRight")));
    EXPECT_FALSE(policy_.holds(QStringLiteral("root"), QStringLiteral("SeBackupPrivilege")));

    // The changes are parsed back from their text form before reversing, so the reversal works
    // only from what fromLine recovers.
    QList<ChangedRight> recorded;
    for (const QString& line : std::as_const(lines))
        recorded << *ChangedRight::fromLine(line);
    // An empty result means every change was taken back. Afterwards root holds SeBackupPrivilege
    // again, and the rights key has only that one subkey left, so the rights added for S-1-1-0 and
    // root leave nothing behind.
    EXPECT_TRUE(reverseRightsChanges(recorded, policy_).isEmpty());
    EXPECT_TRUE(policy_.holds(QStringLiteral("root"), QStringLiteral("SeBackupPrivilege")));
    EXPECT_EQ(
        store_.subKeyNames(RegistryRoot::LocalMachine, QStringLiteral("SECURITY\\Policy\\Rights")),
        QStringList{QStringLiteral("SeBackupPrivilege")});
}

// Taken back last first: a right added and removed again by one install stays as it was.
TEST_F(RightsChangesTest, ChangesOfOneRightAreTakenBackLastFirst) {
    // Adding and then removing the same right records two changes, even though the policy ends as
    // it started.
    const RightsOutcome outcome =
        applyRightsChanges({statement("root", true, {"SeDebugPrivilege"}),
                            statement("root", false, {"SeDebugPrivilege"})},
                           policy_, QStringLiteral("root"));
    ASSERT_EQ(outcome.changed.size(), 2);
    // Undoing the remove first re-adds the right, and undoing the add then drops it, so root ends
    // without SeDebugPrivilege. Taking the changes back in recorded order would leave the right
    // granted.
    EXPECT_TRUE(reverseRightsChanges(outcome.changed, policy_).isEmpty());
    EXPECT_FALSE(policy_.holds(QStringLiteral("root"), QStringLiteral("SeDebugPrivilege")));
}

// A policy that cannot be read is logged per right, and the install goes on.
TEST_F(RightsChangesTest, UnreadablePolicyIsLogged) {
    // Overwrites the machine hive with bytes that are not a hive, so reading the policy fails.
    QFile hive(dir_.filePath(QStringLiteral("machine.reg")));
    ASSERT_TRUE(hive.open(QIODevice::WriteOnly));
    hive.write("not a registry file");
    hive.close();
    // The current user is empty here; the statement names EVERYONE, so it is not needed.
    const RightsOutcome outcome = applyRightsChanges(
        {statement("EVERYONE", true, {"SeServiceLogonRight"})}, policy_, QString());
    // The single error line names the right and the resolved identifier, followed by the reason in
    // parentheses; the reason's wording is not checked.
    ASSERT_EQ(outcome.log.size(), 1);
    EXPECT_TRUE(outcome.log[0].startsWith(
        QStringLiteral("MODIFYRIGHTS ERROR: SeServiceLogonRight not changed for S-1-1-0 (")))
        << outcome.log[0].toStdString();
    EXPECT_TRUE(outcome.changed.isEmpty());
    // Reversing against the broken hive returns one entry for the one change it could not take
    // back.
    EXPECT_EQ(
        reverseRightsChanges(
            {{QStringLiteral("S-1-1-0"), true, QStringLiteral("SeServiceLogonRight")}}, policy_)
            .size(),
        1);
}

// The <type> and <right> markers and the ADD/REMOVE word are matched regardless of case, and an
// account containing a space is kept whole. An unknown type word, an empty account or right, or
// missing markers give no value.
TEST(ChangedRightLine, ReadsBothTypesAndRefusesOtherForms) {
    const std::optional<ChangedRight> removed =
        ChangedRight::fromLine(QStringLiteral("POWER USERS<type>remove<right>SeTcbPrivilege"));
    ASSERT_TRUE(removed);
    EXPECT_EQ(removed->account, QStringLiteral("POWER USERS"));
    EXPECT_FALSE(removed->added);
    EXPECT_EQ(removed->right, QStringLiteral("SeTcbPrivilege"));
    for (const char* broken : {"ann<TYPE>REM<RIGHT>SeTcbPrivilege", "<TYPE>ADD<RIGHT>SeTcb",
                               "ann<TYPE>ADD<RIGHT>", "ann"})
        EXPECT_FALSE(ChangedRight::fromLine(QString::fromLatin1(broken))) << broken;
}

} // namespace
