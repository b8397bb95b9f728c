// Cancel while the install runs: taken only while files remain to be copied.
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

class InstallCancelTest : public SetupRunTest, public testing::WithParamInterface<CancelCase> {
protected:
    QString programFolder() const { return folder_.filePath(QStringLiteral("opt/Tallyhour 1.3")); }
    // Three files, and a log that is kept.
    void writeThreeFiles() {
        writeDescription("NAME:Tallyhour\nVERSION:1.3");
        makeFile(QStringLiteral("second"));
        makeFile(QStringLiteral("third"));
        QFile description(folder_.filePath(QStringLiteral("Ostrelset.dat")));
        ASSERT_TRUE(description.open(QIODevice::WriteOnly));
        description.write("<PROGRAMINFO>\nNAME:Tallyhour\nVERSION:1.3\n</PROGRAMINFO>\n<INSTALL>\n"
                          "app <TO> <PROGRAMFOLDER>\nsecond <TO> <PROGRAMFOLDER>\\sub\n"
                          "third <TO> <PROGRAMFOLDER>\n</INSTALL>\n<MISCELLANEOUS>\n"
                          "KEEPLOGFILE:1\n</MISCELLANEOUS>\n");
    }
    QStringList logLines() const {
        QFile log(folder_.filePath(QStringLiteral("Install Log-Tallyhour.txt")));
        if (!log.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    }
};

TEST_P(InstallCancelTest, IsTakenOnlyWhileFilesRemain) {
    const CancelCase& c = GetParam();
    writeThreeFiles();
    InstallForm* shown = nullptr;
    ui_.onInstallWindow = [&shown](InstallForm& form) {
        shown = &form;
        form.next();
        form.install();
    };
    ui_.onProgress = [&shown, &c](const InstallProgress& progress) {
        if (progress.done == c.cancelAt)
            shown->cancel();
    };
    EXPECT_EQ(runSetup(session_, setupSteps()), c.exitCode);
    EXPECT_EQ(QFileInfo::exists(programFolder() + QStringLiteral("/third")), c.installed);
    if (c.installed)
        return;
    // Rolled back: the files, the folders made for them and the program folder are gone.
    EXPECT_FALSE(QFileInfo::exists(programFolder()));
    ASSERT_EQ(ui_.notices.size(), 1);
    EXPECT_EQ(
        ui_.notices[0].text,
        QStringLiteral("You have cancelled the installation.  The program is not installed."));
    QStringList lines = logLines();
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines.mid(lines.size() - 3),
              QStringList({QStringLiteral("**USER CANCELLED INSTALLATION!**"), QString(),
                           QStringLiteral("**INSTALL FAILED!**")}));
}

INSTANTIATE_TEST_SUITE_P(
    Moments, InstallCancelTest,
    testing::Values(CancelCase{"BeforeTheCopy", 0, ExitCode::Success, true},
                    CancelCase{"AfterTheFirstFile", 1, ExitCode::Cancelled, false},
                    CancelCase{"AfterTheSecondFile", 2, ExitCode::Cancelled, false},
                    CancelCase{"AfterTheLastFile", 3, ExitCode::Success, true}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
