// What the install shows while it runs, and how long it stays in sight.
#include "setup/engine/install_progress.h"
#include "setup/engine/setup_steps.h"
#include "tests/setup/qt_printers.h"
#include "tests/setup/setup_run_fixture.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

struct WaitCase {
    std::chrono::milliseconds took;
    bool bar;
    std::chrono::milliseconds wait;
};

class MinimumVisibleWaitTest : public testing::TestWithParam<WaitCase> {};

// Each row runs on its own, so the boundary pairs (1499/1500, 2999/3000) are checked as separate
// tests.
TEST_P(MinimumVisibleWaitTest, KeepsAQuickInstallInSight) {
    const WaitCase& c = GetParam();
    EXPECT_EQ(minimumVisibleWait(c.took, c.bar), c.wait);
}

// The rows pin the steps: without a bar, a run under 1500ms waits 2000ms, one of 1500ms to 2999ms
// waits 1000ms, and from 3000ms on there is no wait; with a bar, 0ms waits 3000ms and 2000ms waits
// 2000ms, and even 60000ms still waits 1000ms.
INSTANTIATE_TEST_SUITE_P(
    Durations, MinimumVisibleWaitTest,
    testing::Values(WaitCase{0ms, false, 2000ms}, WaitCase{1499ms, false, 2000ms},
                    WaitCase{1500ms, false, 1000ms}, WaitCase{2999ms, false, 1000ms},
                    WaitCase{3000ms, false, 0ms}, WaitCase{0ms, true, 3000ms},
                    WaitCase{2000ms, true, 2000ms}, WaitCase{60000ms, true, 1000ms}));

// One run of setup: the UI mode and its switches, the <GUI> text added to the description, and the
// bar flag and single wait the run is expected to produce.
struct ProgressCase {
    const char* name;
    UiMode mode;
    const char* switches;
    QByteArray gui;
    bool bar;
    std::chrono::milliseconds wait; // none: no progress shown at all
};

// gtest prints a failing parameter through this, so a failure names the case instead of dumping
// the struct's bytes.
void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class InstallProgressTest : public SetupRunTest,
                            public testing::WithParamInterface<ProgressCase> {};

// The install takes two seconds by the test's clock: copying the file moves it.
TEST_P(InstallProgressTest, ShowsTheProgressAndKeepsItInSight) {
    const ProgressCase& c = GetParam();
    session_.mode = {c.mode, Switches(QString::fromLatin1(c.switches))};
    writeDescription("NAME:Tallyhour\nVERSION:1.3", c.gui);
    // The clock moves only when the first file is reported done, so the install measures 2000ms:
    // by the table above that is a 2000ms wait with the bar and 1000ms without.
    ui_.onProgress = [this](const InstallProgress& progress) {
        if (progress.done == 1)
            clock_.advance(2);
    };
    // Steps the wizard past its first page and starts the install, as a user's clicks would.
    ui_.onInstallWindow = [](InstallForm& form) {
        form.next();
        form.install();
    };
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::Success);
    // A 0ms wait marks the silent case, where neither a progress update nor a wait may be
    // recorded.
    if (c.wait == 0ms) {
        EXPECT_TRUE(ui_.progress.isEmpty());
        EXPECT_TRUE(waiter_.waits.isEmpty());
        return;
    }
    // Shown at the start, after the file, and once more filled with the bar.
    ASSERT_EQ(ui_.progress.size(), c.bar ? 3 : 2);
    const InstallProgress& first = ui_.progress.first();
    EXPECT_EQ(first.passive, c.mode == UiMode::Passive);
    EXPECT_EQ(first.title, QStringLiteral("Tallyhour 1.3"));
    EXPECT_EQ(first.message, QStringLiteral("Installing Tallyhour 1.3.  Please wait..."));
    EXPECT_EQ(first.bar, c.bar);
    EXPECT_EQ(first.done, 0);
    EXPECT_EQ(ui_.progress[1].done, 1);
    EXPECT_EQ(ui_.progress[1].total, 1);
    EXPECT_EQ(ui_.progress.last().done, 1);
    // Exactly one wait, of the expected length, follows the successful run, and the progress
    // window is ended once.
    EXPECT_EQ(waiter_.waits, QList<std::chrono::milliseconds>{c.wait});
    EXPECT_EQ(ui_.progressEnds, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Runs, InstallProgressTest,
    testing::Values(ProgressCase{"WizardWithBar", UiMode::Normal, "", {}, true, 2000ms},
                    ProgressCase{"WizardWithoutBar", UiMode::Normal, "",
                                 "<GUI>\nSHOWPROGRESSBAR:0\n</GUI>\n", false, 1000ms},
                    ProgressCase{"Passive", UiMode::Passive, "/PASSIVE", {}, true, 2000ms},
                    ProgressCase{"SilentShowsNothing", UiMode::Silent, "/SILENT", {}, true, 0ms}),
    [](const auto& info) { return std::string(info.param.name); });

// A failed install closes its progress window too, and does not wait.
TEST_F(SetupRunTest, FailedInstallEndsItsProgress) {
    // Passive mode shows a progress window, so the test can check that a failing run still ends
    // it.
    session_.mode = {UiMode::Passive, Switches(QStringLiteral("/PASSIVE"))};
    writeDescription("NAME:Tallyhour\nVERSION:1.3");
    // With the payload file gone the copy fails and the run ends with CopyFailed.
    QFile::remove(folder_.filePath(QStringLiteral("app")));
    EXPECT_EQ(runSetup(session_, setupSteps()), ExitCode::CopyFailed);
    EXPECT_EQ(ui_.progressEnds, 1);
    // The failure is reported in one notice, and no minimum-visible wait follows it.
    EXPECT_EQ(ui_.notices.size(), 1);
    EXPECT_TRUE(waiter_.waits.isEmpty());
}

} // namespace
