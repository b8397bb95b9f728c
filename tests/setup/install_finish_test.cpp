// The end of a successful install: the finish state, its OK, closing it, and the end of passive
// and silent runs (restart, program start, readme, web page).
#include "setup/engine/install_finish.h"
#include "setup/engine/install_form.h"
#include "setup/engine/setup_steps.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// finished_ and content_ record what the form showed at its finish state, because the form exists
// only inside the install-window callback.
class InstallFinishTest : public SetupRunTest {
protected:
    QString programFolder() const { return folder_.filePath(QStringLiteral("opt/Tallyhour 1.3")); }
    // misc is wrapped in a MISCELLANEOUS section; more is appended after it for other sections
    // such as GUI.
    void writeProduct(const QByteArray& misc, const QByteArray& more = {}) {
        writeDescription("NAME:Tallyhour\nVERSION:1.3",
                         "<MISCELLANEOUS>\n" + misc + "\n</MISCELLANEOUS>\n" + more);
    }
    // Runs the wizard up to its finish state; then does what the test says with the form.
    ExitCode runToFinish(const std::function<void(InstallForm&)>& atFinish) {
        // The lambda captures atFinish and this by reference; runSetup runs the callback before
        // runToFinish returns, so both are still alive.
        ui_.onInstallWindow = [&](InstallForm& form) {
            form.next();
            form.install();
            // Read right after install(); when a run skips the finish state this stays false and
            // atFinish is never called.
            finished_ = form.finished();
            if (finished_) {
                content_ = form.finishContent();
                atFinish(form);
            }
        };
        return runSetup(session_, setupSteps());
    }
    // Only the program paths are kept, so rows compare which programs started, not their arguments
    // or folders.
    QStringList startedPrograms() const {
        QStringList programs;
        for (const FakeLauncher::Start& start : launcher_.started)
            programs << start.program;
        return programs;
    }

    bool finished_ = false;
    FinishContent content_;
};

// A checked program, a readme marked <UNCHECKED>, and a page given without a scheme, shared by
// most tests below.
const QByteArray kEverything = "OPENPROGRAM:<PROGRAMFOLDER>\\app\nOPENREADME:<PROGRAMFOLDER>\\"
                               "read me.txt <UNCHECKED>\nOPENURLINSTALL:www.example.org/thanks";

TEST_F(InstallFinishTest, FinishStateOffersTheProgramAndTheReadme) {
    writeProduct(kEverything);
    EXPECT_EQ(runToFinish([](InstallForm& form) {
                  EXPECT_FALSE(form.canGoNext());
                  EXPECT_FALSE(form.canGoBack());
                  // Only the first choice is ticked; the program then starts and the readme does
                  // not, so the first two choices are the program and readme boxes in that order.
                  form.finish({true, false, false});
              }),
              ExitCode::Success);
    ASSERT_TRUE(finished_);
    EXPECT_EQ(content_.caption, QStringLiteral("Install Successful"));
    EXPECT_EQ(content_.title,
              QStringLiteral("Tallyhour 1.3 has been successfully installed on your computer!"));
    EXPECT_TRUE(content_.openProgram.visible);
    // The program box starts checked while the readme box starts unchecked, following the
    // <UNCHECKED> mark on OPENREADME.
    EXPECT_TRUE(content_.openProgram.checked);
    EXPECT_EQ(content_.openProgram.text,
              QStringLiteral("Open the Tallyhour program when you click OK"));
    EXPECT_TRUE(content_.openReadme.visible);
    EXPECT_FALSE(content_.openReadme.checked);
    EXPECT_EQ(content_.openReadme.text, QStringLiteral("Open the README file when you click OK"));
    EXPECT_FALSE(content_.noRestart.visible);
    EXPECT_TRUE(content_.restartText.isEmpty());
    EXPECT_EQ(content_.ok, QStringLiteral("OK"));
    // No notice any more: the finish state is the success message.
    EXPECT_TRUE(ui_.notices.isEmpty());

    // Exactly one start, since the readme box was left unticked.
    ASSERT_EQ(launcher_.started.size(), 1);
    EXPECT_EQ(launcher_.started[0].program, programFolder() + QStringLiteral("/app"));
    EXPECT_TRUE(launcher_.started[0].arguments.isEmpty());
    EXPECT_EQ(launcher_.started[0].workingFolder, programFolder());
    EXPECT_EQ(launcher_.opened, QList<QUrl>{QUrl(QStringLiteral("http://www.example.org/thanks"))});
}

struct TitleCase {
    const char* name;
    const char* language;
    QString title;
    QString openProgram;
};

void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.name;
}

class FinishTitleTest : public InstallFinishTest, public testing::WithParamInterface<TitleCase> {};

TEST_P(FinishTitleTest, NamesTheProductInTheLanguage) {
    const TitleCase& c = GetParam();
    // Only the language differs between rows; each language's sentence has the product name and
    // version filled in.
    writeProduct("OPENPROGRAM:<PROGRAMFOLDER>\\app",
                 QByteArray("<GUI>\nUSELANGUAGE:") + c.language + "\n</GUI>\n");
    runToFinish([](InstallForm&) {});
    ASSERT_TRUE(finished_);
    EXPECT_EQ(content_.title, c.title);
    EXPECT_EQ(content_.openProgram.text, c.openProgram);
}

INSTANTIATE_TEST_SUITE_P(
    Languages, FinishTitleTest,
    testing::Values(
        TitleCase{"English", "ENGLISH",
                  QStringLiteral("Tallyhour 1.3 has been successfully installed on your computer!"),
                  QStringLiteral("Open the Tallyhour program when you click OK")},
        TitleCase{"German", "GERMAN",
                  QStringLiteral("Tallyhour 1.3 wurde erfolgreich auf Ihrem Computer installiert!"),
                  QStringLiteral("Programm nach dem Klicken auf „OK“ öffnen")},
        // The Russian row has the program's place marked in its middle.
        TitleCase{"Russian", "RUSSIAN",
                  QStringLiteral("Программа Tallyhour 1.3 успешно установлена на ваш компьютер!"),
                  QStringLiteral("Открыть программу после нажатия кнопки «ОК»")}),
    [](const auto& info) { return std::string(info.param.name); });

// A required restart replaces both boxes by its text and the "do not restart now" box.
struct RestartCase {
    const char* name;
    bool restartLater;
    bool restartRefused;
    int restarts;
    ExitCode exitCode;
};

void PrintTo(const RestartCase& c, std::ostream* os) {
    *os << c.name;
}

class FinishRestartTest : public InstallFinishTest,
                          public testing::WithParamInterface<RestartCase> {};

TEST_P(FinishRestartTest, RestartsUnlessPutOff) {
    const RestartCase& c = GetParam();
    // Makes the restart request fail, for the Refused row.
    restart_.fails = c.restartRefused;
    writeProduct("REBOOT:1\n" + kEverything, "<GUI>\nMSGONSUCCESSEND:All done.\n</GUI>\n");
    EXPECT_EQ(runToFinish([&c](InstallForm& form) {
                  // Both boxes are passed ticked, yet a required restart hides them, so nothing
                  // starts; the third value is the put-off box.
                  form.finish({true, true, c.restartLater});
              }),
              c.exitCode);
    ASSERT_TRUE(finished_);
    EXPECT_FALSE(content_.openProgram.visible);
    EXPECT_FALSE(content_.openReadme.visible);
    EXPECT_TRUE(content_.noRestart.visible);
    EXPECT_FALSE(content_.noRestart.checked);
    EXPECT_EQ(content_.noRestart.text, QStringLiteral("Do not restart now - I will restart later"));
    EXPECT_TRUE(content_.restartText.startsWith(
        QStringLiteral("Your computer must be restarted in order for this program")));
    // One request unless put off; a refused request is still counted, but the run then ends
    // RestartRequired rather than Success.
    EXPECT_EQ(restart_.requests, c.restarts);
    // Hidden boxes start nothing, whatever they held; the page still opens.
    EXPECT_TRUE(launcher_.started.isEmpty());
    EXPECT_EQ(launcher_.opened.size(), 1);
    ASSERT_EQ(ui_.notices.size(), 1);
    // The MSGONSUCCESSEND text is still shown once, as a notice, even though a restart is
    // required.
    EXPECT_EQ(ui_.notices[0].text, QStringLiteral("All done."));
}

INSTANTIATE_TEST_SUITE_P(
    Restarts, FinishRestartTest,
    testing::Values(RestartCase{"Restarted", false, false, 1, ExitCode::Success},
                    RestartCase{"PutOff", true, false, 0, ExitCode::RestartRequired},
                    RestartCase{"Refused", false, true, 1, ExitCode::RestartRequired}),
    [](const auto& info) { return std::string(info.param.name); });

// cancel() closes the finish state without acting on the boxes, so the ticked program does not
// start, while the page still opens.
TEST_F(InstallFinishTest, ClosingTheFinishStateOpensOnlyThePage) {
    writeProduct(kEverything);
    EXPECT_EQ(runToFinish([](InstallForm& form) { form.cancel(); }), ExitCode::Success);
    EXPECT_TRUE(launcher_.started.isEmpty());
    EXPECT_EQ(launcher_.opened, QList<QUrl>{QUrl(QStringLiteral("http://www.example.org/thanks"))});
}

// The install stands and its restart is still owed: closing must not report a finished job.
TEST_F(InstallFinishTest, ClosingTheFinishStateLeavesARequiredRestartPending) {
    writeProduct("REBOOT:1");
    // Closing makes no restart request and reports RestartRequired.
    EXPECT_EQ(runToFinish([](InstallForm& form) { form.cancel(); }), ExitCode::RestartRequired);
    EXPECT_EQ(restart_.requests, 0);
}

struct AtOnceCase {
    const char* name;
    const char* switches;
    QByteArray misc;
};

void PrintTo(const AtOnceCase& c, std::ostream* os) {
    *os << c.name;
}

class EndAtOnceTest : public InstallFinishTest, public testing::WithParamInterface<AtOnceCase> {};

// Either the switch or the setting removes the finish state: nothing is shown, started or opened,
// yet the files stay installed.
TEST_P(EndAtOnceTest, SkipsTheFinishState) {
    const AtOnceCase& c = GetParam();
    session_.mode.switches = Switches(QString::fromLatin1(c.switches));
    writeProduct(c.misc + "\n" + kEverything);
    EXPECT_EQ(runToFinish([](InstallForm&) {}), ExitCode::Success);
    EXPECT_FALSE(finished_);
    EXPECT_TRUE(QFileInfo::exists(programFolder() + QStringLiteral("/app")));
    EXPECT_TRUE(ui_.notices.isEmpty());
    EXPECT_TRUE(launcher_.started.isEmpty());
    EXPECT_TRUE(launcher_.opened.isEmpty());
}

// The Switch row writes the switch in lower case, while the unattended rows below use upper case.
INSTANTIATE_TEST_SUITE_P(Ends, EndAtOnceTest,
                         testing::Values(AtOnceCase{"Switch", "/noinstsuccessmsg", {}},
                                         AtOnceCase{"Setting", "", "SHOWSUCCESSFUL:0"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Passive and silent runs have no finish state: a required restart is made unless put off, and
// otherwise the program starts unless "/NOAUTORUN".
struct UnattendedCase {
    const char* name;
    UiMode mode;
    const char* switches;
    QByteArray misc;
    bool restartRefused;
    int restarts;
    bool programStarted;
    ExitCode exitCode;
};

void PrintTo(const UnattendedCase& c, std::ostream* os) {
    *os << c.name;
}

class UnattendedFinishTest : public InstallFinishTest,
                             public testing::WithParamInterface<UnattendedCase> {};

TEST_P(UnattendedFinishTest, RestartsOrStartsTheProgram) {
    const UnattendedCase& c = GetParam();
    session_.mode = {c.mode, Switches(QString::fromLatin1(c.switches))};
    restart_.fails = c.restartRefused;
    // OPENPROGRAM is marked <UNCHECKED> here, yet the ProgramStarts row still starts it, so
    // unattended runs start the program regardless of that mark.
    writeProduct(c.misc + "\nOPENPROGRAM:<PROGRAMFOLDER>\\app <UNCHECKED>\nOPENURLINSTALL:"
                          "http://example.org\nOPENREADME:<PROGRAMFOLDER>\\app");
    EXPECT_EQ(runSetup(session_, setupSteps()), c.exitCode);
    // Passive and silent runs never show the install window.
    EXPECT_EQ(ui_.installWindows, 0);
    EXPECT_EQ(restart_.requests, c.restarts);
    EXPECT_EQ(startedPrograms(),
              c.programStarted ? QStringList{programFolder() + "/app"} : QStringList());
    // The OPENURLINSTALL page is opened in no unattended row.
    EXPECT_TRUE(launcher_.opened.isEmpty());
}

// /NORESTART or /IU puts the restart off, and a silent run with neither restarts. A refused
// restart counts one request and ends RestartRequired. Without REBOOT the program starts unless
// /NOAUTORUN, and /NOINSTSUCCESSMSG also ends with no restart request and the restart still owed.
INSTANTIATE_TEST_SUITE_P(
    Runs, UnattendedFinishTest,
    testing::Values(
        UnattendedCase{"PassiveNoRestart", UiMode::Passive, "/PASSIVE /NORESTART", "REBOOT:1",
                       false, 0, false, ExitCode::RestartRequired},
        UnattendedCase{"SilentFromTheUpdateModule", UiMode::Silent, "/SILENT /IU", "REBOOT:1",
                       false, 0, false, ExitCode::RestartRequired},
        UnattendedCase{"SilentRestarts", UiMode::Silent, "/SILENT", "REBOOT:1", false, 1, false,
                       ExitCode::Success},
        UnattendedCase{"RestartRefused", UiMode::Passive, "/PASSIVE", "REBOOT:1", true, 1, false,
                       ExitCode::RestartRequired},
        UnattendedCase{
            "ProgramStarts", UiMode::Silent, "/SILENT", {}, false, 0, true, ExitCode::Success},
        UnattendedCase{"NoAutorun",
                       UiMode::Passive,
                       "/PASSIVE /NOAUTORUN",
                       {},
                       false,
                       0,
                       false,
                       ExitCode::Success},
        UnattendedCase{"NoSuccessMessageEndsAtOnce", UiMode::Silent, "/SILENT /NOINSTSUCCESSMSG",
                       "REBOOT:1", false, 0, false, ExitCode::RestartRequired}),
    [](const auto& info) { return std::string(info.param.name); });

// A first folder that already holds the files sends the user back; the install into a second
// one succeeds and must not end with the first attempt's code.
TEST_F(InstallFinishTest, SuccessAfterChoosingAgainEndsWithZero) {
    writeProduct({});
    const QString taken = folder_.filePath(QStringLiteral("taken"));
    ASSERT_TRUE(QDir().mkpath(taken));
    // Makes an empty app file in taken, and the temporary QFile closes it when the statement ends;
    // the first folder thus already holds a file the install would write.
    QFile(taken + QStringLiteral("/app")).open(QIODevice::WriteOnly);
    // Starts at Install, so the later check shows that the screen really moved back to Folder.
    WizardScreen afterTaken = WizardScreen::Install;
    ui_.onInstallWindow = [&](InstallForm& form) {
        form.choices().folder = taken;
        form.next();
        form.install();
        // After the rejected first folder the form is back on the folder screen, where next() and
        // install() are called again with the new folder.
        afterTaken = form.screen();
        form.choices().folder = programFolder();
        form.next();
        form.install();
        finished_ = form.finished();
        // An empty choice set, so nothing is started at the end.
        form.finish({});
    };
    // Success, even though the first attempt in this same run failed.
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success);
    EXPECT_EQ(afterTaken, WizardScreen::Folder);
    EXPECT_TRUE(finished_);
    EXPECT_TRUE(QFileInfo::exists(programFolder() + QStringLiteral("/app")));
}

// For N of 0, 1 and 4, draw 0 opens the page; for N of 4, draws 1 to 3 do not, which is one chance
// in four over draws 0 to 3.
TEST(UrlDrawTest, OpensWithAChanceOfOneInN) {
    EXPECT_TRUE(urlDrawn(0, 0));
    EXPECT_TRUE(urlDrawn(1, 0));
    EXPECT_TRUE(urlDrawn(4, 0));
    for (quint32 draw = 1; draw < 4; ++draw)
        EXPECT_FALSE(urlDrawn(4, draw)) << draw;
}

} // namespace
