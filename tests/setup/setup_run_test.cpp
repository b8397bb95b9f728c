#include "platform/error.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/setup_run.h"
#include "setup/engine/setup_steps.h"
#include "setup/engine/silent_error_file.h"
#include "tests/setup/fake_installer_ui.h"
#include "tests/setup/qt_printers.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SetupRunTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        previousFolder_ = QDir::currentPath();
        session_.tempFolder = folder_.path();
        session_.sourceFolder = folder_.path();
    }
    void TearDown() override { QDir::setCurrent(previousFolder_); }

    QString makeFile(const QString& name) {
        QFile file(folder_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    }
    QString readSilentFile() const {
        QFile file(silentErrorFilePath(folder_.path()));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
    void makeSilent() {
        session_.uiMode = UiMode::Silent;
        session_.switches = Switches(QStringLiteral("/SILENT"));
    }

    QTemporaryDir folder_;
    QString previousFolder_;
    StringTable strings_ = StringTable::builtIn();
    FakeInstallerUi ui_;
    FakeRestart restart_;
    InstallSession session_{strings_, restart_, &ui_};
    int laterSteps_ = 0;
    SetupStep countingStep_ = [this](InstallSession&) { ++laterSteps_; };
};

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

TEST_F(SetupRunTest, StopWithoutMessageTellsNothing) {
    const SetupStep cancel = [](InstallSession&) { throw InstallerStop(ExitCode::Cancelled); };
    EXPECT_EQ(runSetup(session_, {cancel}), ExitCode::Cancelled);
    EXPECT_TRUE(ui_.notices.isEmpty());
}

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

TEST_F(SetupRunTest, CompletedRunEndsWithTheCodeTheStepsLeft) {
    const SetupStep pendingRestart = [](InstallSession& session) {
        session.exitCode = ExitCode::RestartRequired;
    };
    EXPECT_EQ(runSetup(session_, {pendingRestart, countingStep_}), ExitCode::RestartRequired);
    EXPECT_EQ(laterSteps_, 1);
    EXPECT_TRUE(ui_.notices.isEmpty());
}

TEST_F(SetupRunTest, EndOfRunDeletesTheRunsHelperFiles) {
    const QString helper = makeFile(QStringLiteral("OstrelTEMP.GIF"));
    const QString other = makeFile(QStringLiteral("someone-elses.dat"));
    session_.temporaryFiles << helper << folder_.filePath(QStringLiteral("never-made.exe"));
    const SetupStep fail = [](InstallSession&) { throw InstallerStop(ExitCode::CopyFailed); };
    EXPECT_EQ(runSetup(session_, {fail}), ExitCode::CopyFailed);
    EXPECT_FALSE(QFile::exists(helper));
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_TRUE(session_.temporaryFiles.isEmpty());
}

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
    session_.switches = Switches(QString::fromUtf8(c.switches));
    session_.showLogAtEnd = c.marked;
    session_.installLogPath = c.logExists ? makeFile(QStringLiteral("Install Log-Tallyhour.txt"))
                                          : folder_.filePath(QStringLiteral("missing.txt"));
    runSetup(session_, {});
    EXPECT_EQ(ui_.openedDocuments, c.opened ? QStringList{session_.installLogPath} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Logs, ShowLogTest,
    testing::Values(ShowLogCase{"not_asked", "", false, true, false},
                    ShowLogCase{"switch_any_case", "/showlog", false, true, true},
                    ShowLogCase{"marked_by_hidden_key", "", true, true, true},
                    ShowLogCase{"log_missing", "/SHOWLOG", true, false, false}),
    [](const testing::TestParamInfo<ShowLogCase>& info) { return std::string(info.param.name); });

TEST_F(SetupRunTest, HelpEndsTheRunWithSuccessBeforeAnythingElse) {
    session_.switches = Switches(QStringLiteral("/help /PASSIVE"));
    session_.sourceFolder = folder_.filePath(QStringLiteral("no-such-folder"));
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

TEST_F(SetupRunTest, StartEntersTheSourceFolderAndChoosesTheLanguage) {
    session_.systemLanguage = systemLanguageFromLocale(QStringLiteral("it_IT.UTF-8"));
    runSetup(session_, setupSteps());
    EXPECT_EQ(QDir::currentPath(), QDir(folder_.path()).canonicalPath());
    EXPECT_EQ(session_.languageBase, 500);
}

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
    QFile description(folder_.filePath(QStringLiteral("Ostrelset.dat")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(QByteArray("<PROGRAMINFO>\nNAME:Tallyhour\n</PROGRAMINFO>\n"
                                 "<INSTALL>\napp <TO> <PROGRAMFOLDER>\n</INSTALL>\n<GUI>\n") +
                      c.guiLines + "\n</GUI>\n");
    description.close();
    makeFile(QStringLiteral("bp-ostrelsetflag.dat")); // lets a program without payload read it
    session_.systemLanguage = systemLanguageFromLocale(QString::fromUtf8(c.systemLocale));

    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success);
    EXPECT_EQ(session_.languageBase, c.base);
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

TEST_F(SetupRunTest, MissingSourceFolderCannotBeRead) {
    makeSilent();
    session_.sourceFolder = folder_.filePath(QStringLiteral("no-such-folder"));
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::DescriptionUnreadable);
    EXPECT_EQ(readSilentFile(), strings_.text(100, 34) + QLatin1Char('\n'));
}

} // namespace
