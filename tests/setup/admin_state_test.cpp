/*
 * Checks decideAdminState, which uses the OS record, the user facts and the prerequisites to pick
 * the install mode, the label written to the log, and whether the run acts for the session user
 * 'ann' rather than root. Each case varies elevation, the setting that treats an admin as a
 * standard user, whether 'ann' is the logged-on account and whether her home exists, and her
 * choice of folders with its backup. With her home missing and a backup of 0, the decision stops
 * the run with an InstallerStop instead of returning.
 */
#include "setup/engine/admin_state.h"

#include "setup/engine/installer_stop.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// One 64-bit x86_64 record with major 6, shared by all cases.
OsRecord linuxRecord() {
    OsRecord os;
    os.major = 6;
    os.architecture = QStringLiteral("x86_64");
    os.is64Bit = true;
    return os;
}

struct ModeCase {
    const char* name;
    bool elevated;
    bool treatAsStandard;
    bool fromUserSession; // started by sudo from ann's session
    bool homeExists;
    // 1 uses her folders, 2 uses root's and 3 makes shortcuts for all users, as the cases show.
    int adminByNonAdmin;
    // Choice used instead when her home is missing: 3 means all users and 2 means root's profile.
    int backup;
    InstallMode mode;
    QString logName;
    bool actsForAnn;
};

class AdminStateTest : public testing::TestWithParam<ModeCase> {
protected:
    QTemporaryDir home_;
};

TEST_P(AdminStateTest, DecidesTheInstallModeAndWhoseFoldersAreUsed) {
    ASSERT_TRUE(home_.isValid());
    const ModeCase& c = GetParam();
    // Both flags follow elevated. The non-elevated user is renamed 'ann', and only a sudo case
    // gets a logged-on account.
    UserFacts user{QStringLiteral("root"), c.elevated, c.elevated, std::nullopt};
    if (!c.elevated)
        user.name = QStringLiteral("ann");
    if (c.fromUserSession) {
        // Her home is either the temporary folder or a 'gone' path inside it that never exists.
        user.loggedOn = Account{QStringLiteral("ann"), 1000, 1000,
                                c.homeExists ? home_.path() : home_.filePath("gone")};
    }
    Prerequisites prerequisites;
    prerequisites.treatAdminAsNonAdmin = c.treatAsStandard;
    prerequisites.adminByNonAdmin = c.adminByNonAdmin;
    prerequisites.adminByNonAdminBackup = c.backup;

    const AdminState state = decideAdminState(linuxRecord(), user, prerequisites);
    EXPECT_EQ(state.mode, c.mode);
    EXPECT_EQ(state.logName(), c.logName);
    EXPECT_EQ(state.actingFor.has_value(), c.actsForAnn);
    // Acting for her must carry her name and uid 1000.
    if (c.actsForAnn) {
        EXPECT_EQ(state.actingFor->name, QStringLiteral("ann"));
        EXPECT_EQ(state.actingFor->uid, 1000u);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Modes, AdminStateTest,
    testing::Values(
        ModeCase{"RootLoggedInAsRoot", true, false, false, true, 1, 3, InstallMode::Administrator,
                 QStringLiteral("Admin/Normal install"), false},
        ModeCase{"StandardUser", false, false, false, true, 1, 3, InstallMode::StandardUser,
                 QStringLiteral("NON-ADMIN INSTALL"), false},
        ModeCase{"RootTreatedAsStandard", true, true, false, true, 1, 3, InstallMode::StandardUser,
                 QStringLiteral("NON-ADMIN INSTALL (admin treated as non-admin)"), false},
        ModeCase{"SudoFromAnnUsesHerFolders", true, false, true, true, 1, 3,
                 InstallMode::Administrator,
                 QStringLiteral("Admin install by non-admin; non-admin profile used"), true},
        ModeCase{"SudoAskedForRootsFolders", true, false, true, true, 2, 3,
                 InstallMode::Administrator,
                 QStringLiteral("Admin install by non-admin; admin/provided profile used"), false},
        ModeCase{"SudoAskedForAllUsers", true, false, true, true, 3, 3, InstallMode::Administrator,
                 QStringLiteral("Admin install by non-admin; shortcuts for all users"), false},
        ModeCase{"WithoutHerHomeBackupAllUsers", true, false, true, false, 1, 3,
                 InstallMode::Administrator,
                 QStringLiteral("Admin install by non-admin; shortcuts for all users"), false},
        ModeCase{"WithoutHerHomeBackupRoot", true, false, true, false, 1, 2,
                 InstallMode::Administrator,
                 QStringLiteral("Admin install by non-admin; admin/provided profile used"), false}),
    [](const testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

TEST(AdminStateFallback, WithoutAFallbackTheRunEndsWithTheImpersonateError) {
    // Her home path does not exist and the backup is 0, so no choice remains.
    UserFacts user{QStringLiteral("root"), true, true,
                   Account{QStringLiteral("ann"), 1000, 1000, QStringLiteral("/nonexistent/ann")}};
    Prerequisites prerequisites;
    prerequisites.adminByNonAdminBackup = 0;
    try {
        decideAdminState(linuxRecord(), user, prerequisites);
        FAIL() << "the run went on";
    } catch (const InstallerStop& stop) {
        EXPECT_EQ(stop.code(), ExitCode::AdministratorRequired);
        EXPECT_TRUE(stop.message().startsWith(
            QStringLiteral("ERROR: An unexpected error occurred trying to install as an "
                           "Administrator under your Non-Admin (i.e. Standard) account.")));
        EXPECT_TRUE(stop.message().contains(QStringLiteral("(Impersonate error: ")));
    }
}

} // namespace
