// Cancel while the install runs: taken while files remain to be copied, and again once the
// uninstall information file exists.
#include "setup/engine/install_form.h"
#include "setup/engine/setup_steps.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <gtest/gtest.h>

namespace {

struct CancelCase {
    const char* name;
    int cancelAt; // files done when the user clicks Cancel
    ExitCode exitCode;
    bool installed;
};

void PrintTo(const CancelCase& c, std::ostream* os) {
    *os << c.name;
}

class CancelFixture : public SetupRunTest {
protected:
    QString programFolder() const { return folder_.filePath(QStringLiteral("opt/Tallyhour 1.3")); }
    // Three files, and a log that is kept.
    void writeThreeFiles(const QByteArray& programInfo = {}) {
        writeDescription("NAME:Tallyhour\nVERSION:1.3");
        makeFile(QStringLiteral("second"));
        makeFile(QStringLiteral("third"));
        QFile description(folder_.filePath(QStringLiteral("Ostrelset.dat")));
        ASSERT_TRUE(description.open(QIODevice::WriteOnly));
        description.write("<PROGRAMINFO>\nNAME:Tallyhour\nVERSION:1.3\n" + programInfo +
                          "</PROGRAMINFO>\n<INSTALL>\napp <TO> <PROGRAMFOLDER>\nsecond <TO> "
                          "<PROGRAMFOLDER>\\sub\n"
                          "third <TO> <PROGRAMFOLDER>\n</INSTALL>\n<MISCELLANEOUS>\n"
                          "KEEPLOGFILE:1\n</MISCELLANEOUS>\n");
    }
    QStringList logLines() const {
        QFile log(folder_.filePath(QStringLiteral("Install Log-Tallyhour.txt")));
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    }
    // The install window moves on to the install at once; shown_ is the window, for a Cancel.
    void installWhenShown() {
        ui_.onInstallWindow = [this](InstallForm& form) {
            shown_ = &form;
            form.next();
            form.install();
        };
    }
    void expectCancelledInLog() const {
        QStringList lines = logLines();
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        ASSERT_GE(lines.size(), 3);
        EXPECT_EQ(lines.mid(lines.size() - 3),
                  QStringList({QStringLiteral("**USER CANCELLED INSTALLATION!**"), QString(),
                               QStringLiteral("**INSTALL FAILED!**")}));
    }
    void expectCancelNotice() const {
        ASSERT_FALSE(ui_.notices.isEmpty());
        EXPECT_EQ(ui_.notices.last().text,
                  QStringLiteral("You have cancelled the installation.  The "
                                 "program is not installed."));
    }

    InstallForm* shown_ = nullptr;
};

class InstallCancelTest : public CancelFixture, public testing::WithParamInterface<CancelCase> {};

// Without uninstall support: no information file is written, so the copy is the only time.
TEST_P(InstallCancelTest, IsTakenOnlyWhileFilesRemain) {
    const CancelCase& c = GetParam();
    writeThreeFiles("UNINSTALLSUPPORT:0\n");
    installWhenShown();
    ui_.onProgress = [this, &c](const InstallProgress& progress) {
        if (progress.done == c.cancelAt)
            shown_->cancel();
    };
    EXPECT_EQ(runSetup(session_, setupSteps()), c.exitCode);
    EXPECT_EQ(QFileInfo::exists(programFolder() + QStringLiteral("/third")), c.installed);
    if (c.installed)
        return;
    // Rolled back: the files, the folders made for them and the program folder are gone.
    EXPECT_FALSE(QFileInfo::exists(programFolder()));
    expectCancelNotice();
    expectCancelledInLog();
}

INSTANTIATE_TEST_SUITE_P(
    Moments, InstallCancelTest,
    testing::Values(CancelCase{"BeforeTheCopy", 0, ExitCode::Success, true},
                    CancelCase{"AfterTheFirstFile", 1, ExitCode::Cancelled, false},
                    CancelCase{"AfterTheSecondFile", 2, ExitCode::Cancelled, false},
                    CancelCase{"AfterTheLastFile", 3, ExitCode::Success, true}),
    [](const auto& info) { return std::string(info.param.name); });

// While the progress stays in sight after the copy, the uninstall information file exists: a
// cancel then runs the installed uninstaller, which takes everything back, and the log still
// records it. Without uninstall support there is no such file and the cancel is not taken.
class CancelInMinimumTimeTest : public CancelFixture, public testing::WithParamInterface<bool> {};

TEST_P(CancelInMinimumTimeTest, IsTakenOnlyWithTheUninstallInformation) {
    const bool uninstallSupport = GetParam();
    if (uninstallSupport) {
        writeThreeFiles("UNINSTALLSUPPORT:1\n");
        ASSERT_TRUE(QFile::copy(QStringLiteral(UNINSTALLER_PROGRAM),
                                folder_.filePath(QStringLiteral("OstrelUninstaller.exe"))));
    } else {
        writeThreeFiles("UNINSTALLSUPPORT:0\n");
    }
    installWhenShown();
    waiter_.onWait = [this] { shown_->cancel(); };
    EXPECT_EQ(runSetup(session_, setupSteps()),
              uninstallSupport ? ExitCode::Cancelled : ExitCode::Success);
    EXPECT_EQ(QFileInfo::exists(programFolder()), !uninstallSupport);
    if (!uninstallSupport)
        return;
    expectCancelNotice();
    expectCancelledInLog();
}

INSTANTIATE_TEST_SUITE_P(UninstallSupport, CancelInMinimumTimeTest, testing::Bool());

} // namespace
