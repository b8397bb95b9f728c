/*
 * Runs the whole setup against a fake registry and a written description, and checks the
 * re-install guard. An uninstall entry under the key for 'Tallyhour 1.3', in either the user or
 * the machine hive, ends the run with AlreadyInstalled before any install window opens. It shows a
 * notice, or in silent mode writes an error line to the silent file. A /CLEAR switch lets the run
 * go on, while an entry under 'Tallyhour' alone blocks nothing and is never removed. A PATCH
 * description is not stopped by the entry either.
 */
#include "platform/registry_store.h"
#include "setup/engine/setup_steps.h"
#include "setup/engine/uninstall_entry.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <gtest/gtest.h>

namespace {

struct ReinstallCase {
    const char* name;
    const char* type;
    bool userEntry;
    bool machineEntry;
    // Command switches; /CLEAR matches in any case.
    const char* switches;
    UiMode mode;
    ExitCode exit;
    const char* told; // the notice, or in silent mode the silent error line; empty: none
};

void PrintTo(const ReinstallCase& c, std::ostream* os) {
    *os << c.name;
}

class AlreadyInstalledTest : public SetupRunTest,
                             public testing::WithParamInterface<ReinstallCase> {
protected:
    const QString key_ = uninstallEntryKey(QStringLiteral("Tallyhour 1.3"));
};

TEST_P(AlreadyInstalledTest, EntryOfThisTitleEndsTheRunUnlessCleared) {
    const ReinstallCase& c = GetParam();
    // The UI mode and switches decide between notices and the silent file.
    session_.mode = {c.mode, Switches(QString::fromLatin1(c.switches))};
    if (c.userEntry)
        registry_.createKey(RegistryRoot::CurrentUser, key_);
    if (c.machineEntry)
        registry_.createKey(RegistryRoot::LocalMachine, key_);
    // Another version's entry is no re-install.
    registry_.createKey(RegistryRoot::CurrentUser, uninstallEntryKey(QStringLiteral("Tallyhour")));
    writeDescription("NAME:Tallyhour\nVERSION:1.3\nTYPE:" + QByteArray(c.type));

    // In normal mode, a run that passes the guard ends Cancelled in these cases.
    EXPECT_EQ(runSetup(session_, setupSteps()), c.exit);
    const QString told = QString::fromUtf8(c.told);
    if (c.mode == UiMode::Silent) {
        // Silent mode writes the message plus a newline to the silent file, or nothing at all.
        EXPECT_EQ(readSilentFile(), told.isEmpty() ? QString() : told + u'\n');
    } else {
        ASSERT_EQ(ui_.notices.size(), told.isEmpty() ? 0 : 1);
        if (!told.isEmpty()) {
            EXPECT_EQ(ui_.notices[0].text, told);
        }
    }
    const bool cleared = QString::fromLatin1(c.switches).contains(u"/CLEAR", Qt::CaseInsensitive);
    if (cleared) {
        // This machine install writes its own entry in the machine hive only.
        EXPECT_FALSE(registry_.keyExists(RegistryRoot::CurrentUser, key_));
        if (c.mode == UiMode::Normal) {
            // A normal cleared run also removes the machine entry before the folder screen.
            EXPECT_FALSE(registry_.keyExists(RegistryRoot::LocalMachine, key_));
            EXPECT_EQ(ui_.installWindows, 1); // the folder screen
        }
    }
    if (c.exit == ExitCode::AlreadyInstalled) {
        EXPECT_EQ(ui_.installWindows, 0);
    }
    EXPECT_TRUE(registry_.keyExists(RegistryRoot::CurrentUser,
                                    uninstallEntryKey(QStringLiteral("Tallyhour"))));
}

// MachineEntrySilent also shows the shorter silent wording, and that a type other than APPLICATION
// is blocked too.
INSTANTIATE_TEST_SUITE_P(
    Entries, AlreadyInstalledTest,
    testing::Values(ReinstallCase{"NoEntry", "APPLICATION", false, false, "", UiMode::Normal,
                                  ExitCode::Cancelled, ""},
                    ReinstallCase{
                        "UserEntry", "APPLICATION", true, false, "", UiMode::Normal,
                        ExitCode::AlreadyInstalled,
                        "This program appears to already have been installed on your computer.  "
                        "You must first uninstall the program before you can re-install it."},
                    ReinstallCase{"MachineEntrySilent", "APPWITHUPGRADE", false, true, "/SILENT",
                                  UiMode::Silent, ExitCode::AlreadyInstalled,
                                  "This appears to already have been installed on your computer."},
                    ReinstallCase{"ClearedReachesFolderScreen", "APPLICATION", true, true, "/clear",
                                  UiMode::Normal, ExitCode::Cancelled, ""},
                    ReinstallCase{"ClearedSilentInstalls", "APPLICATION", true, true,
                                  "/SILENT /CLEAR", UiMode::Silent, ExitCode::Success, ""}),
    [](const testing::TestParamInfo<ReinstallCase>& info) { return info.param.name; });

// A patch's own entry is the patch window's concern.
TEST_F(SetupRunTest, PatchIsNoReinstall) {
    // The entry for 1.3 exists, yet a PATCH of 1.2 still runs past the re-install check.
    registry_.createKey(RegistryRoot::CurrentUser,
                        uninstallEntryKey(QStringLiteral("Tallyhour 1.3")));
    makeSilent();
    writeDescription("NAME:Tallyhour\nVERSION:1.3\nTYPE:PATCH\nPATCHTHIS:Tallyhour 1.2");
    EXPECT_NE(runSetup(session_, setupSteps()), ExitCode::AlreadyInstalled);
}

} // namespace
