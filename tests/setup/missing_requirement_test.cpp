/*
 * Tests what happens when a custom prerequisite named "Runtime 2" is missing: which way
 * MissingRequirementForm offers to get it, what its window shows, and how checkCustomPrerequisites
 * ends the run. The fixture scripts a fake program runner, whose rtsetup creates rt.dll and whose
 * brokensetup fails, and a fake launcher that records opened pages. run() places block_ into the
 * description, runs the check and turns an InstallerStop into its exit code, keeping its message
 * in stop_. Tests that want the action button call pressTheButton() before run(); otherwise the
 * window counts as closed, which is Cancel.
 */
#include "setup/engine/missing_requirement.h"

#include "setup/engine/custom_prerequisites.h"
#include "setup/engine/payload_format.h"
#include "setup/windows/missing_requirement_window.h"
#include "tests/setup/fake_program_runner.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <QLabel>
#include <QPushButton>

namespace {

// Base of the English block; strings_.text(kEnglish, row) gives the expected text of a row of that
// block.
constexpr int kEnglish = 100;

// Stop message once the window has been shown and the component is still absent; the passive
// message lacks "and was not installed".
const QString kNotInstalled =
    QStringLiteral("A required component, Runtime 2, does not exist on the machine and was not "
                   "installed. Therefore program installation cannot proceed and will now end.");

// A run whose description needs "Runtime 2", proved by the file rt.dll in the source folder,
// which the component's installers make.
class MissingRequirementTest : public SetupRunTest {
protected:
    void SetUp() override {
        SetupRunTest::SetUp();
        // Attached so that opening a web page is recorded in launcher_.opened.
        session_.setLauncher(launcher_);
        block_.requires_ = QStringLiteral("Runtime 2");
        block_.files << QStringLiteral("rt.dll");
        // Returning 0 is the installer's exit status; creating rt.dll is what lets the check made
        // again after the install pass.
        programs_.actions[QStringLiteral("rtsetup")] = [this](const FakeProgramRunner::Call&) {
            makeFile(QStringLiteral("rt.dll"));
            return 0;
        };
        programs_.actions[QStringLiteral("brokensetup")] = [](const FakeProgramRunner::Call&) {
            return 1;
        };
    }

    ExitCode run() {
        // Set here rather than in SetUp so that each test can shape block_ first; a normal return
        // from the check counts as Success.
        session_.description.prerequisites.custom = {block_};
        try {
            checkCustomPrerequisites(session_, programs_);
            return ExitCode::Success;
        } catch (const InstallerStop& stop) {
            stop_ = stop.message();
            return stop.code();
        }
    }
    void pressTheButton() {
        // The fake window calls act() on the form it is given, which is pressing the action
        // button.
        ui_.onMissingRequirement = [](MissingRequirementForm& form) { form.act(); };
    }
    // The setup program carries the update module.
    void carryUpdateModule(const QByteArray& module) {
        QFile program(session_.places.programFile);
        // Append keeps the program file's existing contents and adds the payload record after
        // them.
        ASSERT_TRUE(program.open(QIODevice::Append));
        writePayload(program, {{payload_id::updateModule, module}});
    }

    CustomPrerequisite block_;
    // Records each call with its program, arguments and working folder, and runs the action keyed
    // by the program's file name.
    FakeProgramRunner programs_;
    FakeLauncher launcher_;
    // Message of the InstallerStop caught by run(); stays empty when the check returns normally.
    QString stop_;
};

// block shapes the prerequisite; a zero row means that text must be empty; && in action is Qt's
// escape for a literal & in button text.
struct WayCase {
    const char* name;
    std::function<void(CustomPrerequisite&)> block;
    bool is64Bit;
    ComponentWay way;
    const char* target; // what the button uses
    int explanationRow;
    int noteRow;
    const char* action;
};

class ComponentWayTest : public MissingRequirementTest,
                         public testing::WithParamInterface<WayCase> {};

// The button uses the installer shipped along first, then the download, then the page; a 64-bit
// system takes the 64-bit forms where given.
TEST_P(ComponentWayTest, TheWindowOffersTheBestWay) {
    const WayCase& test = GetParam();
    test.block(block_);
    session_.system.os.is64Bit = test.is64Bit;
    MissingRequirementForm form(session_, block_, {programs_, {}, {}, {}});
    const MissingRequirementTexts& texts = form.texts();
    // The title is row 73 and the component line is row 74 followed by a space and the name; the
    // cancel caption is fixed English.
    EXPECT_EQ(form.way(), test.way);
    EXPECT_EQ(texts.title, strings_.text(kEnglish, 73));
    EXPECT_EQ(texts.component, strings_.text(kEnglish, 74) + QStringLiteral(" Runtime 2"));
    EXPECT_EQ(texts.explanation,
              test.explanationRow ? strings_.text(kEnglish, test.explanationRow) : QString());
    EXPECT_EQ(texts.note, test.noteRow ? strings_.text(kEnglish, test.noteRow) : QString());
    EXPECT_EQ(texts.action, QString::fromUtf8(test.action));
    EXPECT_EQ(texts.cancel, QStringLiteral("Cancel Install"));
}

// With runFile, iuName and webPage all set the included installer wins; without runFile the
// download wins over the page. On a 32-bit system runFile64 and webPage64 are ignored, so with
// only those nothing is offered: way None, no texts, empty action.
INSTANTIATE_TEST_SUITE_P(
    Ways, ComponentWayTest,
    testing::Values(
        WayCase{"IncludedInstallerFirst",
                [](CustomPrerequisite& b) {
                    b.runFile = "rtsetup";
                    b.iuName = "runtime";
                    b.webPage = "https://example.org/rt";
                },
                false, ComponentWay::IncludedInstaller, "rtsetup", 86, 0, "Start Install"},
        WayCase{"DownloadBeforeThePage",
                [](CustomPrerequisite& b) {
                    b.iuName = "runtime";
                    b.webPage = "https://example.org/rt";
                },
                false, ComponentWay::Download, "runtime", 77, 78, "Download && Install"},
        WayCase{"WebPage", [](CustomPrerequisite& b) { b.webPage = "https://example.org/rt"; },
                false, ComponentWay::WebPage, "https://example.org/rt", 75, 76,
                "Go to download webpage"},
        WayCase{"The64BitInstallerOnA64BitSystem",
                [](CustomPrerequisite& b) { b.runFile64 = "rtsetup64"; }, true,
                ComponentWay::IncludedInstaller, "rtsetup64", 86, 0, "Start Install"},
        WayCase{"No64BitInstallerOnA32BitSystem",
                [](CustomPrerequisite& b) {
                    b.runFile64 = "rtsetup64";
                    b.webPage64 = "https://example.org/rt64";
                },
                false, ComponentWay::None, "", 0, 0, ""}),
    [](const testing::TestParamInfo<WayCase>& info) { return std::string(info.param.name); });

// The included installer runs from the source folder and waits; the prerequisite is checked
// again: passed, the install goes on (row 79); failed, the run ends with 18 (row 80).
TEST_F(MissingRequirementTest, AnIncludedInstallerThatWorksLetsTheInstallGoOn) {
    // runFile is split at the space: "rtsetup /quiet" runs folder_/rtsetup with the argument
    // "/quiet", started in the source folder.
    block_.runFile = QStringLiteral("rtsetup /quiet");
    pressTheButton();
    EXPECT_EQ(run(), ExitCode::Success);
    ASSERT_EQ(programs_.calls.size(), 1);
    EXPECT_EQ(programs_.calls[0].program, folder_.filePath(QStringLiteral("rtsetup")));
    EXPECT_EQ(programs_.calls[0].arguments, QStringList{QStringLiteral("/quiet")});
    EXPECT_EQ(programs_.calls[0].workingFolder, folder_.path());
    // After the installer succeeds, one notice of row 79 is shown and the prerequisite log records
    // a second check that passed.
    ASSERT_EQ(ui_.notices.size(), 1);
    EXPECT_EQ(ui_.notices[0].text, strings_.text(kEnglish, 79));
    EXPECT_TRUE(session_.system.prerequisiteLog.contains(QStringLiteral("Checking again:")));
    EXPECT_EQ(session_.system.prerequisiteLog.last(), QStringLiteral("Prerequisite passed."));
}

TEST_F(MissingRequirementTest, AnIncludedInstallerThatFailsEnds18) {
    block_.runFile = QStringLiteral("brokensetup");
    pressTheButton();
    EXPECT_EQ(run(), ExitCode::ComponentInstallFailed);
    // brokensetup exits with 1 and leaves rt.dll absent, so the stop carries row 80.
    EXPECT_EQ(stop_, strings_.text(kEnglish, 80));
}

TEST_F(MissingRequirementTest, AnIncludedInstallerThatCannotStartEnds19) {
    // No action is scripted for absent.exe; the stop names the program in its message and has its
    // own exit code.
    block_.runFile = QStringLiteral("absent.exe");
    pressTheButton();
    EXPECT_EQ(run(), ExitCode::ComponentInstallerFailed);
    EXPECT_EQ(stop_, QStringLiteral("Error: The installation program absent.exe could not be "
                                    "started. The component was not installed and thus this "
                                    "program can not be installed."));
}

// RUNFILENOW needs no window, so even a silent run installs the component.
TEST_F(MissingRequirementTest, RunFileNowInstallsWithoutTheWindow) {
    makeSilent();
    block_.runFile = QStringLiteral("rtsetup");
    block_.runFileNow = true;
    EXPECT_EQ(run(), ExitCode::Success);
    EXPECT_TRUE(ui_.missingRequirements.isEmpty());
    EXPECT_EQ(programs_.calls.size(), 1);
}

// Passive and silent runs have no window to offer: they end with 17.
TEST_F(MissingRequirementTest, PassiveRunsEnd17WithoutTheWindow) {
    session_.mode.ui = UiMode::Passive;
    block_.webPage = QStringLiteral("https://example.org/rt");
    // The web page is set so that a way exists; the passive run still ends without showing the
    // window.
    EXPECT_EQ(run(), ExitCode::ComponentMissing);
    EXPECT_EQ(stop_, QStringLiteral("A required component, Runtime 2, does not exist on the "
                                    "machine. Therefore program installation cannot proceed and "
                                    "will now end."));
    EXPECT_TRUE(ui_.missingRequirements.isEmpty());
}

TEST_F(MissingRequirementTest, TheWebPageOpensAndTheRunEnds17) {
    // The query part shows the page is opened exactly as given; opening it installs nothing, so
    // the run still ends with kNotInstalled.
    block_.webPage = QStringLiteral("https://example.org/rt?os=linux");
    pressTheButton();
    EXPECT_EQ(run(), ExitCode::ComponentMissing);
    EXPECT_EQ(stop_, kNotInstalled);
    EXPECT_EQ(launcher_.opened,
              QList<QUrl>{QUrl(QStringLiteral("https://example.org/rt?os=linux"))});
}

TEST_F(MissingRequirementTest, CancelEnds17) {
    block_.webPage = QStringLiteral("https://example.org/rt");
    EXPECT_EQ(run(), ExitCode::ComponentMissing); // the window closed without a button
    EXPECT_EQ(stop_, kNotInstalled);
    EXPECT_EQ(ui_.missingRequirements.size(), 1);
    EXPECT_TRUE(launcher_.opened.isEmpty());
}

// The update module carried by setup becomes the downloader in a folder of this run, with the
// key it checks downloads with; it is asked for the component of the requirement list.
TEST_F(MissingRequirementTest, TheDownloaderFetchesTheComponent) {
    carryUpdateModule("update module program");
    // The key is written into folder_, the source folder, under the file name the downloader's
    // folder must receive.
    QFile key(folder_.filePath(QStringLiteral("OstrelInternetUpdater.pub")));
    ASSERT_TRUE(key.open(QIODevice::WriteOnly));
    key.write("public key");
    key.close();
    block_.iuName = QStringLiteral("runtime-2");
    block_.iuFile = QStringLiteral("https://example.org/requirements.txt");
    QByteArray seenModule;
    QByteArray seenKey;
    // Checks from inside the call that the module was written as an owner-executable file with the
    // carried bytes and that the key was copied under the same file name into the working folder,
    // then creates rt.dll so the second check passes.
    programs_.actions[QStringLiteral("OstrelIU.exe")] = [&](const FakeProgramRunner::Call& call) {
        QFile module(call.program);
        EXPECT_TRUE(module.permissions() & QFile::ExeOwner);
        if (module.open(QIODevice::ReadOnly))
            seenModule = module.readAll();
        QFile copiedKey(QDir(call.workingFolder).filePath(key.fileName().section(u'/', -1)));
        if (copiedKey.open(QIODevice::ReadOnly))
            seenKey = copiedKey.readAll();
        makeFile(QStringLiteral("rt.dll"));
        return 0;
    };
    pressTheButton();
    EXPECT_EQ(run(), ExitCode::Success);
    ASSERT_EQ(programs_.calls.size(), 1);
    const FakeProgramRunner::Call& call = programs_.calls[0];
    // iuFile goes after /URL: and iuName after /DL:, in that order.
    EXPECT_EQ(call.arguments,
              QStringList({QStringLiteral("/URL:https://example.org/requirements.txt"),
                           QStringLiteral("/DL:runtime-2")}));
    // The downloader sits in its own working folder, which differs from folder_ and is gone once
    // the run has returned.
    EXPECT_EQ(QFileInfo(call.program).absolutePath(), call.workingFolder);
    EXPECT_NE(call.workingFolder, folder_.path()); // not the shared temp folder itself
    EXPECT_EQ(seenModule, QByteArray("update module program"));
    EXPECT_EQ(seenKey, QByteArray("public key"));
    EXPECT_FALSE(QFileInfo::exists(call.workingFolder)); // removed at the end of the checks
}

TEST_F(MissingRequirementTest, WithoutTheUpdateModuleTheDownloaderCannotRun) {
    // No update module is appended to the program file, so no downloader can be made and no
    // program is started.
    block_.iuName = QStringLiteral("runtime-2");
    pressTheButton();
    EXPECT_EQ(run(), ExitCode::ComponentMissing);
    EXPECT_EQ(stop_, QStringLiteral("Error: Could not run the downloader.  You must manually "
                                    "download and install this component."));
    EXPECT_TRUE(programs_.calls.isEmpty());
}

// The window shows the form's texts and leaves every decision to it.
TEST_F(MissingRequirementTest, TheWindowShowsTheWayAndCancels) {
    // Each block builds a fresh form and window; launcher_ is shared, so the count checked in the
    // second block rests on the first having opened nothing.
    block_.webPage = QStringLiteral("https://example.org/rt");
    {
        MissingRequirementForm form(session_, block_, {programs_, {}, {}, {}});
        MissingRequirementWindow window(form);
        EXPECT_EQ(window.objectName(), QStringLiteral("frmMissingRequirement1"));
        EXPECT_EQ(window.windowTitle(), strings_.text(kEnglish, 73));
        EXPECT_EQ(window.findChild<QLabel*>(QStringLiteral("Label2"))->text(),
                  strings_.text(kEnglish, 75));
        auto* action = window.findChild<QPushButton*>(QStringLiteral("Command1"));
        EXPECT_EQ(action->text(), QStringLiteral("Go to download webpage"));
        window.show();
        // Command2 is the cancel button: it hides the window and ends the form with a
        // ComponentMissing stop without opening the page.
        window.findChild<QPushButton*>(QStringLiteral("Command2"))->click();
        EXPECT_FALSE(window.isVisible());
        ASSERT_TRUE(form.ended());
        EXPECT_EQ(form.stop()->code(), ExitCode::ComponentMissing);
        EXPECT_TRUE(launcher_.opened.isEmpty());
    }
    {
        MissingRequirementForm form(session_, block_, {programs_, {}, {}, {}});
        MissingRequirementWindow window(form);
        window.show();
        // Command1 is the action button; for a web-page way it opens the page once and ends the
        // form.
        window.findChild<QPushButton*>(QStringLiteral("Command1"))->click();
        EXPECT_FALSE(window.isVisible());
        EXPECT_TRUE(form.ended());
        EXPECT_EQ(launcher_.opened.size(), 1);
    }
    {
        CustomPrerequisite nothingOffered = block_;
        // Without a web page the way is None, so the action button is hidden and only closing can
        // end the form.
        nothingOffered.webPage.clear();
        MissingRequirementForm form(session_, nothingOffered, {programs_, {}, {}, {}});
        MissingRequirementWindow window(form);
        window.show();
        EXPECT_FALSE(window.findChild<QPushButton*>(QStringLiteral("Command1"))->isVisible());
        window.close(); // closing is Cancel
        EXPECT_TRUE(form.ended());
    }
}

} // namespace
