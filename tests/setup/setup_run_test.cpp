/*
 * Drives runSetup in process on the SetupRunTest fixture. Some tests use hand-made steps that
 * throw InstallerStop or another error, set an exit code, or count how often they run; others use
 * the real setupSteps and startupSteps. Together they pin how a run ends: a stop's code and silent
 * text, the startup message for any other error, the code left by completed steps, and removal of
 * the run's listed temporary files. They also cover opening the install log, early help, and how
 * the system locale and the description's GUI settings choose the language.
 */
#include "platform/error.h"
#include "platform/registry_store.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/setup_run.h"
#include "setup/engine/setup_steps.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

// In silent mode the error file receives the stop's third argument, not the second, followed by a
// newline. The counting step after the stop never runs.
TEST_F(SetupRunTest, StopTellsItsMessageAndEndsWithItsCode) {
    makeSilent();
    const SetupStep stop = [](InstallSession&) {
        throw InstallerStop(ExitCode::DescriptionInvalid,
                            QStringLiteral("Ostrelset.dat error: You are missing the required NAME "
                                           "statement in the <PROGRAMINFO> section."),
                            QStringLiteral("NAME missing."));
    };
    EXPECT_EQ(runSetup(session_, {stop, countingStep_}), ExitCode::DescriptionInvalid);
    EXPECT_EQ(session_.exitCode, ExitCode::DescriptionInvalid);
    EXPECT_EQ(laterSteps_, 0);
    EXPECT_EQ(readSilentFile(), QStringLiteral("NAME missing.\n"));
}

// A stop that carries only a code shows no notice, yet the run still ends with that code.
TEST_F(SetupRunTest, StopWithoutMessageTellsNothing) {
    const SetupStep cancel = [](InstallSession&) { throw InstallerStop(ExitCode::Cancelled); };
    EXPECT_EQ(runSetup(session_, {cancel}), ExitCode::Cancelled);
    EXPECT_TRUE(ui_.notices.isEmpty());
}

// Any other exception also skips the remaining steps and ends with StartupFailed. Its one notice
// appends the exception's type and message after "Error #:", as in "InOutError: disk gone".
TEST_F(SetupRunTest, UnexpectedErrorEndsWithTheStartupMessage) {
    const SetupStep broken = [](InstallSession&) { throw InOutError("disk gone"); };
    EXPECT_EQ(runSetup(session_, {broken, countingStep_}), ExitCode::StartupFailed);
    EXPECT_EQ(laterSteps_, 0);
    ASSERT_EQ(ui_.notices.size(), 1);
    EXPECT_EQ(ui_.notices[0].text,
              QStringLiteral("ERROR: An unknown serious error occurred which prevents Setup from "
                             "launching.  This program cannot be installed on your computer. "
                             "Error #: InOutError: disk gone."));
}

// Without a stop, every step runs and the result is whatever exitCode the steps left in the
// session, here RestartRequired.
TEST_F(SetupRunTest, CompletedRunEndsWithTheCodeTheStepsLeft) {
    const SetupStep pendingRestart = [](InstallSession& session) {
        session.exitCode = ExitCode::RestartRequired;
    };
    EXPECT_EQ(runSetup(session_, {pendingRestart, countingStep_}), ExitCode::RestartRequired);
    EXPECT_EQ(laterSteps_, 1);
    EXPECT_TRUE(ui_.notices.isEmpty());
}

// Only paths listed in files.temporary are deleted, even when a file named like a helper sits in
// the same folder. A listed path that was never made causes no error, and the list is empty
// afterwards.
TEST_F(SetupRunTest, EndOfRunDeletesTheRunsHelperFiles) {
    const QString helper = makeFile(QStringLiteral("OstrelTEMP.GIF"));
    const QString other = makeFile(QStringLiteral("someone-elses.dat"));
    // The temp folder is shared: a helper of the same name that another run put there stays.
    const QString othersHelper = makeFile(QStringLiteral("OstrelAnimSupport.exe"));
    session_.files.temporary << helper << folder_.filePath(QStringLiteral("never-made.exe"));
    const SetupStep fail = [](InstallSession&) { throw InstallerStop(ExitCode::CopyFailed); };
    EXPECT_EQ(runSetup(session_, {fail}), ExitCode::CopyFailed);
    EXPECT_FALSE(QFile::exists(helper));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(QFile::exists(othersHelper));
    EXPECT_TRUE(session_.files.temporary.isEmpty());
}

// marked sets files.showLogAtEnd. The log is opened when /SHOWLOG (in any case) or the mark asks
// for it, and only if the log file exists.
struct ShowLogCase {
    const char* name;
    const char* switches;
    bool marked;
    bool logExists;
    bool opened;
};

void PrintTo(const ShowLogCase& c, std::ostream* os) {
    *os << c.name;
}

class ShowLogTest : public SetupRunTest, public testing::WithParamInterface<ShowLogCase> {};

TEST_P(ShowLogTest, OpensAnExistingLogWhenAsked) {
    const ShowLogCase& c = GetParam();
    session_.mode.switches = Switches(QString::fromUtf8(c.switches));
    session_.files.showLogAtEnd = c.marked;
    session_.files.installLog = c.logExists ? makeFile(QStringLiteral("Install Log-Tallyhour.txt"))
                                            : folder_.filePath(QStringLiteral("missing.txt"));
    runSetup(session_, {});
    EXPECT_EQ(ui_.openedDocuments,
              c.opened ? QStringList{session_.files.installLog} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Logs, ShowLogTest,
    testing::Values(ShowLogCase{"not_asked", "", false, true, false},
                    ShowLogCase{"switch_any_case", "/showlog", false, true, true},
                    ShowLogCase{"marked_by_hidden_key", "", true, true, true},
                    ShowLogCase{"log_missing", "/SHOWLOG", true, false, false}),
    [](const testing::TestParamInfo<ShowLogCase>& info) { return std::string(info.param.name); });

// /help comes with /PASSIVE and a source folder that does not exist, yet the run ends with Success
// through the help window. So help is handled before the folder is entered and before any later
// step.
TEST_F(SetupRunTest, HelpEndsTheRunWithSuccessBeforeAnythingElse) {
    session_.mode = {UiMode::Passive, Switches(QStringLiteral("/help /PASSIVE"))};
    session_.places.sourceFolder = folder_.filePath(QStringLiteral("no-such-folder"));
    std::vector<SetupStep> steps = setupSteps();
    steps.push_back(countingStep_);
    EXPECT_EQ(runSetup(session_, steps), ExitCode::Success);
    EXPECT_EQ(ui_.helpTitle, QStringLiteral("Installer Command-Line Help"));
    ASSERT_GE(ui_.helpLines.size(), 5);
    EXPECT_EQ(ui_.helpLines[0], QStringLiteral("This installer was created with Ostrel Setup."));
    EXPECT_TRUE(ui_.helpLines[2].isEmpty());
    EXPECT_EQ(ui_.helpLines[3], QStringLiteral("Command-line switches:"));
    EXPECT_TRUE(ui_.helpLines[4].isEmpty());
    EXPECT_EQ(ui_.helpLines.last(), QStringLiteral("/DIAG - Create and show a diagnostic log"));
    EXPECT_EQ(laterSteps_, 0);
    EXPECT_TRUE(ui_.notices.isEmpty());
}

// it_IT gives language base 500, and the run leaves the process in the source folder.
// QDir::currentPath reports the folder with links resolved, hence canonicalPath on the other side.
TEST_F(SetupRunTest, StartEntersTheSourceFolderAndChoosesTheLanguage) {
    session_.language.system = systemLanguageFromLocale(QStringLiteral("it_IT.UTF-8"));
    runSetup(session_, setupSteps());
    EXPECT_EQ(QDir::currentPath(), QDir(folder_.path()).canonicalPath());
    EXPECT_EQ(session_.language.base, 500);
}

// guiLines go between <GUI> and </GUI> in the description, and base is the language base the run
// must settle on. With nl_NL, no setting gives 600, USELANGUAGE:KOREAN gives 900, and disabling
// DUTCH,RUSSIAN gives 100.
struct DescriptionLanguageCase {
    const char* name;
    const char* guiLines;
    const char* systemLocale;
    int base;
};

void PrintTo(const DescriptionLanguageCase& c, std::ostream* os) {
    *os << c.name;
}

class DescriptionLanguageTest : public SetupRunTest,
                                public testing::WithParamInterface<DescriptionLanguageCase> {};

TEST_P(DescriptionLanguageTest, DescriptionSettingsChooseTheLanguage) {
    const DescriptionLanguageCase& c = GetParam();
    writeDescription("NAME:Tallyhour", QByteArray("<GUI>\n") + c.guiLines + "\n</GUI>\n");
    session_.language.system = systemLanguageFromLocale(QString::fromUtf8(c.systemLocale));

    // startupSteps alone reach the language choice, and this valid description lets them end with
    // Success.
    EXPECT_EQ(runSetup(session_, startupSteps()), ExitCode::Success);
    EXPECT_EQ(session_.language.base, c.base);
}

INSTANTIATE_TEST_SUITE_P(
    Descriptions, DescriptionLanguageTest,
    testing::Values(DescriptionLanguageCase{"automatic", "", "nl_NL.UTF-8", 600},
                    DescriptionLanguageCase{"fixed", "USELANGUAGE:KOREAN", "nl_NL.UTF-8", 900},
                    DescriptionLanguageCase{"disabled", "DISABLELANGUAGE:DUTCH,RUSSIAN",
                                            "nl_NL.UTF-8", 100}),
    [](const testing::TestParamInfo<DescriptionLanguageCase>& info) {
        return std::string(info.param.name);
    });

// A source folder that cannot be entered ends a silent run with DescriptionUnreadable. The error
// file then holds the missing-files text and one newline.
TEST_F(SetupRunTest, MissingSourceFolderCannotBeRead) {
    makeSilent();
    session_.places.sourceFolder = folder_.filePath(QStringLiteral("no-such-folder"));
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::DescriptionUnreadable);
    EXPECT_EQ(readSilentFile(),
              QStringLiteral("Setup Error! Did you extract your files?  This setup program could "
                             "not access one or more of the files it needed.  If you received "
                             "this program as a .ZIP file, make sure you EXTRACT all of the files "
                             "to the same folder before running Setup.\n"));
}

// By the time the source folder is entered, the system language has chosen the texts.
TEST_F(SetupRunTest, MissingSourceFolderIsToldInTheSystemLanguage) {
    session_.language.system = systemLanguageFromLocale(QStringLiteral("fr_FR.UTF-8"));
    session_.places.sourceFolder = folder_.filePath(QStringLiteral("no-such-folder"));
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::DescriptionUnreadable);
    ASSERT_EQ(ui_.notices.size(), 1);
    EXPECT_EQ(ui_.notices[0].title, QStringLiteral("Avis"));
    EXPECT_EQ(
        ui_.notices[0].text,
        QStringLiteral("Erreur d'installation\u00A0! Avez-vous extrait vos fichiers\u00A0?  Ce "
                       "programme d'installation n'a pas pu accéder à un ou plusieurs des "
                       "fichiers dont il a besoin.  Si vous avez reçu ce programme sous "
                       "forme de fichier .ZIP, veillez à EXTRAIRE tous les fichiers dans le "
                       "même dossier avant de lancer l'installation."));
}

// Expected warning texts, compared whole against the notices the run shows.
const QString kNoUninstallerGerman =
    QStringLiteral("WARNUNG: In diesem Installationspaket wurde kein Deinstallationsprogramm "
                   "gefunden.  Wenn Sie dieses Programm installieren, können Sie es daher nicht "
                   "wieder deinstallieren.");
const QString kNoUninstallerFrench = QStringLiteral(
    "AVERTISSEMENT\u00A0: aucun programme de désinstallation n'a été détecté dans ce package "
    "d'installation.  Si vous choisissez d'installer ce programme, vous ne pourrez donc pas le "
    "désinstaller.");

// notices lists every notice text the run must show, in order. An empty list means the run shows
// none.
struct NoUninstallerCase {
    const char* name;
    const char* programInfo;
    const char* guiLines;
    const char* systemLocale;
    QStringList notices;
};

void PrintTo(const NoUninstallerCase& c, std::ostream* os) {
    *os << c.name;
}

class NoUninstallerTest : public SetupRunTest,
                          public testing::WithParamInterface<NoUninstallerCase> {};

// A program without uninstall support is told so once, in the language the description chose,
// and the run goes on.
TEST_P(NoUninstallerTest, IsToldInTheChosenLanguage) {
    const NoUninstallerCase& c = GetParam();
    writeDescription(c.programInfo, QByteArray("<GUI>\n") + c.guiLines + "\n</GUI>\n");
    session_.language.system = systemLanguageFromLocale(QString::fromUtf8(c.systemLocale));
    EXPECT_EQ(runSetup(session_, startupSteps()), ExitCode::Success);
    // Only the texts are gathered, so notice titles play no part in this comparison.
    QStringList told;
    for (const NoticeContent& notice : ui_.notices)
        told << notice.text;
    EXPECT_EQ(told, c.notices);
}

// UNINSTALLSUPPORT 0 and 2 both warn, 1 does not, and a TYPE:PATCH description gets no warning
// even with 0. USELANGUAGE:GERMAN wins over an en_US locale, while fr_CA with no GUI setting gives
// the French text.
INSTANTIATE_TEST_SUITE_P(
    Descriptions, NoUninstallerTest,
    testing::Values(
        NoUninstallerCase{"language_of_the_description",
                          "NAME:Tallyhour\nUNINSTALLSUPPORT:0",
                          "USELANGUAGE:GERMAN",
                          "en_US.UTF-8",
                          {kNoUninstallerGerman}},
        NoUninstallerCase{"system_language",
                          "NAME:Tallyhour\nUNINSTALLSUPPORT:2",
                          "",
                          "fr_CA.UTF-8",
                          {kNoUninstallerFrench}},
        NoUninstallerCase{
            "patch_is_not_told", "NAME:Fix\nUNINSTALLSUPPORT:0\nTYPE:PATCH", "", "fr_FR", {}},
        NoUninstallerCase{"with_uninstall_support",
                          "NAME:Tallyhour\nUNINSTALLSUPPORT:1",
                          "USELANGUAGE:GERMAN",
                          "en_US",
                          {}}),
    [](const testing::TestParamInfo<NoUninstallerCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
