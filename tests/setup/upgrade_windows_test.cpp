/*
 * Checks that both install windows, when setup runs as an upgrade, name the old version and
 * propose its folder. The fixture lays down version 1.2's files and a current-user uninstall entry
 * that points into the old folder, writes a 1.3 APPWITHUPGRADE description, runs the startup
 * steps, loads the program place and resolves the upgrade. Each test then builds an InstallForm
 * over that session, shows a wizard or classic window, and reads its widgets by object name.
 */
#include "platform/registry_store.h"
#include "setup/engine/install_form.h"
#include "setup/engine/install_start.h"
#include "setup/engine/previous_version.h"
#include "setup/engine/setup_steps.h"
#include "setup/engine/uninstall_entry.h"
#include "setup/windows/classic_window.h"
#include "setup/windows/wizard_window.h"
#include "tests/setup/old_version_files.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Both window kinds must show this exact text; it names the version given in the description's
// UPGRADETHIS line.
const QString kUpgradeSentence = QStringLiteral(
    "This wizard found Tallyhour 1.2 on your computer in the following folder. It will be "
    "upgraded.");

// Both install windows of an upgrade from version 1.2, installed for the user.
class UpgradeWindowsTest : public SetupRunTest {
protected:
    QString oldFolder() const { return folder_.filePath(QStringLiteral("home/Tallyhour 1.2")); }

    // The gui argument is the body placed between the <GUI> tags, so it picks which window kind
    // the description asks for.
    void startUpgrade(const QByteArray& gui) {
        ASSERT_TRUE(QDir().mkpath(oldFolder()));
        writeOldVersionFiles(oldFolder(), QStringLiteral("Ostrelun.dat"));
        // The entry's UninstallString names the uninstaller and its data file inside oldFolder(),
        // the folder both tests expect the windows to propose.
        registry_.setValue(RegistryRoot::CurrentUser,
                           uninstallEntryKey(QStringLiteral("Tallyhour 1.2")),
                           QStringLiteral("UninstallString"),
                           RegistryValue::string(commandLineText(
                               {oldFolder() + QStringLiteral("/Uninstall Tallyhour"),
                                oldFolder() + QStringLiteral("/Ostrelun.dat")})));
        writeDescription("NAME:Tallyhour\nVERSION:1.3\nTYPE:APPWITHUPGRADE\n"
                         "UPGRADETHIS:Tallyhour 1.2",
                         "<GUI>\n" + gui + "\n</GUI>\n");
        // Order matters: the startup steps run first, then the program place is loaded, and only
        // then is the upgrade resolved. The isUpgrade check confirms the old entry was found
        // before any window reads the session.
        ASSERT_EQ(runSetup(session_, startupSteps()), ExitCode::Success);
        loadProgramPlace(session_);
        resolveUpgrade(session_);
        ASSERT_TRUE(isUpgrade(session_));
    }
};

TEST_F(UpgradeWindowsTest, WizardNamesTheOldVersionAndProposesItsFolder) {
    startUpgrade("GUITYPE:WIZARD3");
    InstallForm form(session_);
    WizardWindow window(form);
    window.show();
    auto* instruction = window.findChild<QLabel*>(QStringLiteral("lblInstructions"));
    ASSERT_NE(instruction, nullptr);
    EXPECT_EQ(instruction->text(), kUpgradeSentence);
    auto* folder = window.findChild<QLabel*>(QStringLiteral("lblInstallPath"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text(), oldFolder());
}

TEST_F(UpgradeWindowsTest, ClassicWindowNamesTheOldVersionAndProposesItsFolder) {
    startUpgrade("GUITYPE:CLASSIC");
    InstallForm form(session_);
    ClassicWindow window(form);
    window.show();
    auto* instruction = window.findChild<QLabel*>(QStringLiteral("lblInstructions"));
    ASSERT_NE(instruction, nullptr);
    EXPECT_EQ(instruction->text(), kUpgradeSentence);
    // The classic window proposes the folder in an editable line, not in a label as the wizard
    // does.
    auto* folder = window.findChild<QLineEdit*>(QStringLiteral("Text1"));
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->text(), oldFolder());
}

} // namespace
