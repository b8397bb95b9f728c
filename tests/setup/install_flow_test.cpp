/*
 * Drives whole setup runs through runSetup and setupSteps against the fixture's fake user
 * interface, host and launcher, inside a temporary folder that holds the program-files tree, the
 * description and the log. Each test writes a product description and may set the run's mode and
 * switches. It can then steer the wizard through ui_.onInstallWindow, which receives the
 * InstallForm while runSetup is still running. Results are read back afterwards from the exit
 * code, from ui_'s records of notices, questions, splashes, picker starts and windows, from
 * session_ fields, and from files on disk. entriesNamed and toldTexts condense the sandbox tree
 * and the notices for comparison.
 */
#include "setup/engine/install_form.h"
#include "setup/engine/setup_steps.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <QDirIterator>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

class InstallFlowTest : public SetupRunTest {
protected:
    // The default install folder is the product name and version below opt, as defaultFolder
    // builds it.
    QString programFiles() const { return folder_.filePath(QStringLiteral("opt")); }
    QString defaultFolder() const { return programFiles() + QStringLiteral("/Tallyhour 1.3"); }
    // NAME and VERSION are fixed; more adds further sections after the program information.
    void writeProduct(const QByteArray& more = {}) {
        writeDescription("NAME:Tallyhour\nVERSION:1.3", more);
    }
    // Every file and folder below the sandbox whose name contains the text.
    QStringList entriesNamed(const QString& text) const {
        QStringList found;
        QDirIterator entries(folder_.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                             QDirIterator::Subdirectories);
        while (entries.hasNext()) {
            const QString path = entries.next();
            if (entries.fileName().contains(text, Qt::CaseInsensitive))
                found << path;
        }
        return found;
    }
    // Only the notice texts, in the order shown, so tests compare what the user was told and
    // ignore titles.
    QStringList toldTexts() const {
        QStringList told;
        for (const NoticeContent& notice : ui_.notices)
            told << notice.text;
        return told;
    }
};

// No window callback is set, so the window does nothing and the run ends Cancelled; no log is left
// anywhere and the default folder is never made.
TEST_F(InstallFlowTest, CancelOnTheFirstScreenEnds22WithoutALog) {
    writeProduct();
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Cancelled);
    EXPECT_EQ(ui_.installWindows, 1);
    EXPECT_TRUE(ui_.notices.isEmpty());
    EXPECT_TRUE(entriesNamed(QStringLiteral("Install Log")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(defaultFolder()));
}

TEST_F(InstallFlowTest, SilentRunInstallsIntoTheDefaultFolderWithoutAWord) {
    makeSilent();
    writeProduct();
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success);
    // An empty silent file: a successful silent run reports no text.
    EXPECT_EQ(readSilentFile(), QString());
    EXPECT_EQ(session_.program.path, defaultFolder());
    EXPECT_TRUE(session_.program.made);
    EXPECT_TRUE(QFileInfo::exists(defaultFolder() + QStringLiteral("/app")));
    EXPECT_EQ(ui_.installWindows, 0);
}

TEST_F(InstallFlowTest, DefaultFolderComesFromTheSwitch) {
    makeSilent();
    // /D= with the path in quotes sets the install folder for a silent run.
    session_.mode.switches = Switches(QStringLiteral("/SILENT /D=\"") + folder_.path() +
                                      QStringLiteral("/custom/place\""));
    writeProduct();
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success);
    // A silent run answers the CreateDir question with Yes.
    EXPECT_EQ(session_.program.path, folder_.filePath(QStringLiteral("custom/place")));
    // Both levels that were missing are recorded, deepest first.
    EXPECT_EQ(session_.program.createdFolders,
              QStringList({folder_.filePath(QStringLiteral("custom/place")),
                           folder_.filePath(QStringLiteral("custom"))}));
    EXPECT_TRUE(QFileInfo::exists(folder_.filePath(QStringLiteral("custom/place/app"))));
}

// Root installing for the user at the desktop puts her shortcuts in her home, not in root's, and
// gives them to her.
TEST_F(InstallFlowTest, ShortcutsOfAnInstallForTheLoggedOnUserLandInHerHome) {
    const QString annHome = folder_.filePath(QStringLiteral("home/ann"));
    const QString rootHome = folder_.filePath(QStringLiteral("root"));
    ASSERT_TRUE(QDir().mkpath(annHome + QStringLiteral("/Desktop")));
    ASSERT_TRUE(QDir().mkpath(rootHome + QStringLiteral("/Desktop")));
    // Ann, with uid and gid 1000, is the logged-on user, while HOME points at root's home, so the
    // check shows which home the DESKTOPUSER shortcut used.
    host_.userFacts.loggedOn = Account{QStringLiteral("ann"), 1000, 1000, annHome};
    host_.variables.insert(QStringLiteral("HOME"), rootHome);
    makeSilent();
    writeProduct("<LINKS>\n<PROGRAMFOLDER>\\app <LOCATION> DESKTOPUSER <NAME> App\n</LINKS>\n");
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success)
        << readSilentFile().toStdString();
    const QFileInfo entry(annHome + QStringLiteral("/Desktop/App.desktop"));
    EXPECT_TRUE(entry.exists());
    EXPECT_FALSE(QFileInfo::exists(rootHome + QStringLiteral("/Desktop/App.desktop")));
    // Changing a file's owner needs root, so under any other user only the shortcut's location is
    // checked.
    if (::geteuid() == 0) { // only root can give a file away
        EXPECT_EQ(entry.ownerId(), 1000u);
    }
}

TEST_F(InstallFlowTest, WizardMovesThroughItsScreensAndLocksNextUntilAgreement) {
    writeProduct("<DISCLAIMER>\nUse at your own risk.\n</DISCLAIMER>\n");
    std::vector<WizardScreen> screens;
    ui_.onInstallWindow = [&](InstallForm& form) {
        EXPECT_EQ(form.guiType(), GuiType::Wizard3);
        // The disclaimer's line is shown with a CRLF ending.
        EXPECT_EQ(form.licence(), QStringLiteral("Use at your own risk.\r\n"));
        EXPECT_EQ(form.choices().folder, defaultFolder());
        screens.push_back(form.screen());
        EXPECT_FALSE(form.canGoBack());
        form.next();
        screens.push_back(form.screen());
        EXPECT_FALSE(form.canGoNext());
        // On the information screen Next stays locked until setAgreed(true).
        form.next(); // locked: stays
        screens.push_back(form.screen());
        form.back();
        screens.push_back(form.screen());
        form.next();
        form.setAgreed(true);
        EXPECT_TRUE(form.canGoNext());
        form.next();
        screens.push_back(form.screen());
        // The form has not ended before install(); afterwards it is in its finish state.
        EXPECT_FALSE(form.ended());
        form.install();
        EXPECT_TRUE(form.finished());
    };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success);
    EXPECT_EQ(screens, (std::vector<WizardScreen>{WizardScreen::Folder, WizardScreen::Information,
                                                  WizardScreen::Information, WizardScreen::Folder,
                                                  WizardScreen::Install}));
    // The default folder is created without the CreateDir question.
    EXPECT_TRUE(ui_.questions.isEmpty());
    EXPECT_TRUE(ui_.notices.isEmpty());
}

TEST_F(InstallFlowTest, RefusedFolderReturnsToTheFirstScreen) {
    writeProduct();
    // Refuses the CreateDir question that a folder which does not exist yet raises.
    ui_.answerYes = false;
    const QString elsewhere = folder_.filePath(QStringLiteral("elsewhere/deeper"));
    WizardScreen afterRefusal = WizardScreen::Install;
    ui_.onInstallWindow = [&](InstallForm& form) {
        form.choices().folder = elsewhere;
        form.next();
        form.install();
        // The refusal returns to the folder screen and the form stays open for another try.
        afterRefusal = form.screen();
        EXPECT_FALSE(form.ended());
        // An empty folder makes the second install fail with the "not selected" notice, and the
        // run ends Cancelled.
        form.choices().folder.clear();
        form.next();
        form.install();
    };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Cancelled);
    EXPECT_EQ(afterRefusal, WizardScreen::Folder);
    ASSERT_EQ(ui_.questions.size(), 1);
    EXPECT_EQ(ui_.questions[0].kind, QuestionKind::CreateDir);
    // Nothing is created for the refused folder, not even its missing parent.
    EXPECT_FALSE(QFileInfo::exists(folder_.filePath(QStringLiteral("elsewhere"))));
    EXPECT_EQ(toldTexts(),
              QStringList{QStringLiteral("Error: You have not selected a folder to install to.")});
}

TEST_F(InstallFlowTest, ChangeTellsItsMessageAndTakesThePickedFolder) {
    writeProduct("<GUI>\nMSGONFOLDERCHANGE:Choose with care.\n</GUI>\n");
    QStringList folders;
    ui_.onInstallWindow = [&](InstallForm& form) {
        // pickedFolder is still unset, so the picker returns nothing and the folder is unchanged.
        form.changeFolder(); // cancelled picker
        folders << form.choices().folder;
        // The trailing slash is dropped when the pick is taken, as the expected "picked" shows.
        ui_.pickedFolder = folder_.filePath(QStringLiteral("picked/"));
        form.changeFolder();
        folders << form.choices().folder;
        ui_.pickedFolder = QString();
        form.changeFolder(); // an empty choice restores the initial folder
        folders << form.choices().folder;
    };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Cancelled);
    EXPECT_EQ(folders, QStringList({defaultFolder(), folder_.filePath(QStringLiteral("picked")),
                                    defaultFolder()}));
    // Each picker opens at the folder current at that moment: the default twice, then the picked
    // one.
    EXPECT_EQ(ui_.pickerStarts, QStringList({defaultFolder(), defaultFolder(),
                                             folder_.filePath(QStringLiteral("picked"))}));
    // The MSGONFOLDERCHANGE text is shown before each of the three picker starts, the cancelled
    // one included.
    EXPECT_EQ(toldTexts(), QStringList(3, QStringLiteral("Choose with care.")));
}

TEST_F(InstallFlowTest, HiddenKeyKeepsTheLogAndOpensItAtTheEnd) {
    writeProduct();
    // keepLog is the only action, so the window then closes and the run ends Cancelled; the log is
    // still kept, and a notice names it and the temp folder.
    ui_.onInstallWindow = [](InstallForm& form) { form.keepLog(); };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Cancelled);
    EXPECT_TRUE(session_.files.showLogAtEnd);
    ASSERT_EQ(ui_.notices.size(), 1);
    EXPECT_EQ(ui_.notices[0].title, QStringLiteral("Information"));
    EXPECT_TRUE(ui_.notices[0].text.contains(QStringLiteral("'Install Log-Tallyhour.txt'")));
    EXPECT_TRUE(ui_.notices[0].text.contains(QStringLiteral("Your temp folder is '") +
                                             folder_.path() + QLatin1Char('\'')));
}

// told holds the expected notice texts, or in silent mode the trimmed silent-file text; splashes
// and installWindows are the expected counts.
struct StartCase {
    const char* name;
    const char* programInfo;
    UiMode mode;
    const char* switches;
    QByteArray more;
    ExitCode exitCode;
    QStringList told;
    int splashes;
    int installWindows;
};

void PrintTo(const StartCase& c, std::ostream* os) {
    *os << c.name;
}

class StartTest : public InstallFlowTest, public testing::WithParamInterface<StartCase> {};

TEST_P(StartTest, ShowsWhatTheModeAndDescriptionAskFor) {
    const StartCase& c = GetParam();
    session_.mode = {c.mode, Switches(QString::fromLatin1(c.switches))};
    writeDescription(c.programInfo, c.more);
    EXPECT_EQ(runSetup(session_, setupSteps()), c.exitCode);
    QStringList told = toldTexts();
    // Silent runs report in a file rather than in notices, so its text replaces told; an empty
    // file gives one empty string, as the SilentInstallsAtOnce row expects.
    if (c.mode == UiMode::Silent)
        told = {readSilentFile().trimmed()};
    EXPECT_EQ(told, c.told);
    EXPECT_EQ(ui_.splashes.size(), c.splashes);
    EXPECT_EQ(ui_.installWindows, c.installWindows);
}

const char* const kProduct = "NAME:Tallyhour\nVERSION:1.3";
// Asks for the welcome splash and a startup message, so rows show whether each mode shows them.
const QByteArray kWelcome = "<GUI>\nSHOWWELCOME:1\nMSGONSTARTUP:Hello.\n</GUI>\n";

// Normal shows the message, splash and wizard and ends Cancelled, while passive and silent skip
// all three and install. A patch with nothing to patch and an upgrade with no earlier version end
// at once with their own codes. /DIAG shows the message and splash but no wizard.
INSTANTIATE_TEST_SUITE_P(
    Runs, StartTest,
    testing::Values(
        StartCase{"NormalShowsStartupMessageSplashAndWizard",
                  kProduct,
                  UiMode::Normal,
                  "",
                  kWelcome,
                  ExitCode::Cancelled,
                  {QStringLiteral("Hello.")},
                  1,
                  1},
        StartCase{"PassiveInstallsAtOnce",
                  kProduct,
                  UiMode::Passive,
                  "/PASSIVE",
                  kWelcome,
                  ExitCode::Success,
                  {},
                  0,
                  0},
        StartCase{"SilentInstallsAtOnce",
                  kProduct,
                  UiMode::Silent,
                  "/SILENT",
                  kWelcome,
                  ExitCode::Success,
                  {QString()},
                  0,
                  0},
        StartCase{"SilentPatchWithNothingToPatch",
                  "NAME:Fix\nTYPE:PATCH\nPATCHTHIS:Tallyhour 1.2",
                  UiMode::Silent,
                  "/SILENT",
                  {},
                  ExitCode::NothingToPatch,
                  {QStringLiteral("Nothing found to update/patch.")},
                  0,
                  0},
        StartCase{"UpgradeOnlyWithoutPreviousVersion",
                  "NAME:Tallyhour\nTYPE:UPGRADEONLY\nUPGRADETHIS:Tallyhour 1.2",
                  UiMode::Normal,
                  "",
                  {},
                  ExitCode::NoPreviousVersion,
                  {QStringLiteral("Error: No previous installation could be found to upgrade.  "
                                  "This installation is an upgrade for prior versions.  One of "
                                  "these prior versions could not be found on your computer and "
                                  "so thus there is nothing to upgrade.")},
                  0,
                  0},
        StartCase{"DiagnosticRunEndsAfterItsLog",
                  kProduct,
                  UiMode::Normal,
                  "/DIAG",
                  kWelcome,
                  ExitCode::Success,
                  {QStringLiteral("Hello.")},
                  1,
                  0}),
    [](const auto& info) { return std::string(info.param.name); });

// "/DIAG" alone writes the log's header with the loaded libraries, keeps it and opens it at the
// end; nothing is installed.
TEST_F(InstallFlowTest, DiagnosticRunWritesItsLogAndOpensIt) {
    // /DIAG is given alone, with no silent or passive switch.
    session_.mode.switches = Switches(QStringLiteral("/DIAG"));
    writeProduct();
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success);
    const QString path = folder_.filePath(QStringLiteral("Install Log-Tallyhour.txt"));
    // The kept log is opened as a document once the run ends.
    EXPECT_EQ(ui_.openedDocuments, QStringList{path});
    QFile log(path);
    ASSERT_TRUE(log.open(QIODevice::ReadOnly | QIODevice::Text));
    QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    // Trailing empty lines from the final newline are dropped, so last() is the final text line.
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_TRUE(lines.first().startsWith(QStringLiteral("INSTALLATION LOG FILE FOR Tallyhour")));
    EXPECT_EQ(lines[1], QStringLiteral("***DIAGNOSTIC MODE***"));
    EXPECT_TRUE(lines.contains(QStringLiteral("**HARDWARE INFO**")));
    const qsizetype libraries = lines.indexOf(QStringLiteral("*DLL INFORMATION*"));
    ASSERT_GE(libraries, 0);
    // The line after the library heading names a loaded library by an absolute path, behind " - ".
    EXPECT_TRUE(lines[libraries + 1].startsWith(QStringLiteral(" - /")))
        << lines[libraries + 1].toStdString();
    // libQt6Core.so, which this test process loads, is listed exactly once.
    EXPECT_TRUE(lines.filter(QStringLiteral("libQt6Core.so")).size() == 1);
    EXPECT_EQ(lines.last(), QStringLiteral("END DIAGNOSTIC MODE LOG FILE"));
    // No installation section is written, matching the absent default folder below.
    EXPECT_FALSE(lines.contains(QStringLiteral("**PROGRAM INSTALLATION**")));
    EXPECT_FALSE(QFileInfo::exists(defaultFolder()));
}

// A file to install that is not there ends the copy: the folder made for it goes again.
TEST_F(InstallFlowTest, PassiveRunTellsACopyFailureAndRollsBack) {
    session_.mode = {UiMode::Passive, Switches(QStringLiteral("/PASSIVE"))};
    writeProduct();
    // The fixture's app file is removed after the description is written, so copying app fails.
    QFile::remove(folder_.filePath(QStringLiteral("app")));
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::CopyFailed);
    ASSERT_EQ(ui_.notices.size(), 1);
    // A passive run still shows this one error notice.
    EXPECT_EQ(ui_.notices[0].text,
              QStringLiteral("Setup error: An error occurred while trying to install."));
    // The rollback removes the default folder that was made for the copy.
    EXPECT_FALSE(QFileInfo::exists(defaultFolder()));
}

TEST_F(InstallFlowTest, SplashTitleAndFontFollowTheDescription) {
    // WELCOMEVERSION:1 puts the version after the name in the splash title; with this title the
    // expected font size is 16.
    writeDescription("NAME:Tallyhour Working Time Log\nVERSION:1.3.9.49",
                     "<GUI>\nSHOWWELCOME:1\nWELCOMEVERSION:1\n</GUI>\n");
    // The exit code is ignored; only the splash is checked.
    runSetup(session_, setupSteps());
    ASSERT_EQ(ui_.splashes.size(), 1);
    EXPECT_EQ(ui_.splashes[0].welcome, QStringLiteral("Welcome to"));
    EXPECT_EQ(ui_.splashes[0].title, QStringLiteral("Tallyhour Working Time Log 1.3.9.49"));
    EXPECT_EQ(ui_.splashes[0].fontPointSize, 16);
}

struct LicenceCase {
    const char* name;
    QByteArray disclaimer;
    ExitCode exitCode;
    QString licence; // shown on the information screen
    QString told;
};

void PrintTo(const LicenceCase& c, std::ostream* os) {
    *os << c.name;
}

class LicenceTest : public InstallFlowTest, public testing::WithParamInterface<LicenceCase> {};

TEST_P(LicenceTest, ComesFromTheLanguageFileTheDefaultFileOrInline) {
    const LicenceCase& c = GetParam();
    // mkpath makes a folder named folder.txt, so the UnreadableFile row points the licence at
    // something that exists but is no readable file.
    QDir(folder_.path()).mkpath(QStringLiteral("docs/folder.txt"));
    QFile german(folder_.filePath(QStringLiteral("docs/de.txt")));
    ASSERT_TRUE(german.open(QIODevice::WriteOnly));
    // The CRLF is kept as written, as the LanguageFileWins row expects.
    german.write("Lizenz\r\nZeile 2");
    german.close();
    QFile general(folder_.filePath(QStringLiteral("docs/all.txt")));
    ASSERT_TRUE(general.open(QIODevice::WriteOnly));
    general.write("Licence for all");
    general.close();
    // An empty disclaimer writes no section at all, which skips the information screen.
    const QByteArray disclaimer = c.disclaimer.isEmpty()
                                      ? QByteArray()
                                      : "<DISCLAIMER>\n" + c.disclaimer + "\n</DISCLAIMER>\n";
    writeProduct("<GUI>\nUSELANGUAGE:GERMAN\n</GUI>\n" + disclaimer);
    // The marker stays when no window opens, which is what the failing rows expect.
    QString licence = QStringLiteral("<no window>");
    ui_.onInstallWindow = [&](InstallForm& form) { licence = form.licence(); };
    EXPECT_EQ(runSetup(session_, setupSteps()), c.exitCode);
    EXPECT_EQ(licence, c.licence);
    QString told = c.told;
    // The full message contains the sandbox path, so the row only marks it and the text is built
    // here.
    if (told == QStringLiteral("<unreadable>")) {
        told = QStringLiteral("The file: ") + folder_.filePath(QStringLiteral("docs/folder.txt")) +
               QStringLiteral(" that contains information about the program cannot be accessed "
                              "or is having trouble being read correctly.  Perhaps it is too "
                              "long?  You cannot install this program.");
    }
    EXPECT_EQ(toldTexts(), told.isEmpty() ? QStringList() : QStringList{told});
}

// The language file wins over inline text and DEFAULT, and backslashes and a leading backslash are
// accepted. Inline lines are trimmed and joined with CRLF, ending in one. A missing language file
// ends LicenceUnavailable even though DEFAULT names a file that exists.
INSTANTIATE_TEST_SUITE_P(
    Disclaimers, LicenceTest,
    testing::Values(
        LicenceCase{"LanguageFileWins",
                    "Inline\nGERMAN <USE> docs\\de.txt\nDEFAULT <USE> docs/all.txt",
                    ExitCode::Cancelled,
                    QStringLiteral("Lizenz\r\nZeile 2"),
                    {}},
        LicenceCase{"DefaultFileForOtherLanguages",
                    "FRENCH <USE> nothing.txt\nDEFAULT <USE> \\docs\\all.txt",
                    ExitCode::Cancelled,
                    QStringLiteral("Licence for all"),
                    {}},
        LicenceCase{"InlineText",
                    "First line\n  Second line  ",
                    ExitCode::Cancelled,
                    QStringLiteral("First line\r\nSecond line\r\n"),
                    {}},
        LicenceCase{"NoneSkipsTheScreen", "", ExitCode::Cancelled, QString(), {}},
        LicenceCase{"MissingFile", "GERMAN <USE> docs/gone.txt\nDEFAULT <USE> docs/all.txt",
                    ExitCode::LicenceUnavailable, QStringLiteral("<no window>"),
                    QStringLiteral("The license/disclaimer file specified for this language "
                                   "cannot be found. You cannot install this program.")},
        LicenceCase{"UnreadableFile", "GERMAN <USE> docs/folder.txt", ExitCode::LicenceUnavailable,
                    QStringLiteral("<no window>"), QStringLiteral("<unreadable>")}),
    [](const auto& info) { return std::string(info.param.name); });

// "Change..." warns a standard user whose default folder lies in his own data folder that
// another folder may fail.
struct ChangeWarningCase {
    const char* name;
    bool standardUser;
    const char* prerequisites;
    bool programFilesWritable;
    bool ownBaseFolder; // INITIALBASEPATH names one
    QString warning;
};

void PrintTo(const ChangeWarningCase& c, std::ostream* os) {
    *os << c.name;
}

class ChangeWarningTest : public InstallFlowTest,
                          public testing::WithParamInterface<ChangeWarningCase> {};

TEST_P(ChangeWarningTest, WarnsBeforeThePicker) {
    const ChangeWarningCase& c = GetParam();
    if (c.standardUser)
        host_.makeStandardUser();
    // The user's data folder lies inside the sandbox, as the default may land there when program
    // files cannot be written.
    host_.variables.insert(QStringLiteral("XDG_DATA_HOME"),
                           folder_.filePath(QStringLiteral("data")));
    if (!c.programFilesWritable) {
        // Below a file: not even root can make anything there.
        makeFile(QStringLiteral("blocker"));
        // blocker is a file, so no opt folder can ever be made below it.
        session_.places.programFilesFolder = folder_.filePath(QStringLiteral("blocker/opt"));
    }
    QByteArray programInfo = "NAME:Tallyhour\nVERSION:1.3";
    if (c.ownBaseFolder)
        programInfo += "\nINITIALBASEPATH:" + folder_.filePath(QStringLiteral("apps")).toUtf8();
    writeDescription(programInfo,
                     QByteArray("<PREREQUISITES>\n") + c.prerequisites + "\n</PREREQUISITES>\n");
    // Only Change is pressed; the picker opens once and the window then closes, ending Cancelled.
    ui_.onInstallWindow = [](InstallForm& form) { form.changeFolder(); };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Cancelled);
    EXPECT_EQ(toldTexts(), c.warning.isEmpty() ? QStringList() : QStringList{c.warning});
    // The warning comes before the picker, and the picker still opens.
    EXPECT_EQ(ui_.pickerStarts.size(), 1);
}

const QString kNotAdministrator = QStringLiteral(
    "Because you are not an Administrator user, it is highly suggested that you install to the "
    "default folder.  If you choose a different folder, the installation may fail.");
const QString kTreatedAsNotAdministrator =
    QStringLiteral("Warning: It is highly suggested that you install to the default folder.  If "
                   "you choose a different folder, the installation may fail.");

// The warning appears only when the user is standard or is treated as one through
// TREATADMINASNONADMIN. Program files must also be unwritable, with no INITIALBASEPATH given. The
// two cases use different texts.
INSTANTIATE_TEST_SUITE_P(
    Users, ChangeWarningTest,
    testing::Values(
        ChangeWarningCase{"StandardUserInHisDataFolder", true, "ALLOWNONADMIN:1", false, false,
                          kNotAdministrator},
        ChangeWarningCase{"AdministratorTreatedAsStandardUser", false,
                          "ALLOWNONADMIN:1\nTREATADMINASNONADMIN:1", false, false,
                          kTreatedAsNotAdministrator},
        ChangeWarningCase{
            "StandardUserWhoMayWriteProgramFiles", true, "ALLOWNONADMIN:1", true, false, {}},
        ChangeWarningCase{"Administrator", false, "", false, false, {}},
        ChangeWarningCase{
            "StandardUserWithItsOwnBaseFolder", true, "ALLOWNONADMIN:1", false, true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
