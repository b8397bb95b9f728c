/*
 * Drives the stopwatch window through its start, stop and reset buttons with the fixture's
 * adjustable clock, reading the labels and the grid's table. The labels change on ticks that
 * arrive asynchronously, so after advancing the clock the tests wait for the expected text. The
 * tests check the button states, one row per run and the footer sum. They also check that closing
 * or destroying the window ends the ticks while a run's time keeps counting by the clock.
 */
#include "tests/windows/window_fixture.h"

#include "tests/support/wait.h"
#include "ui/grid_view.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

class StopwatchWindowTest : public WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        create();
    }

    Tstopperfrm& window() const { return *windows.stopperfrm; }
    template <class T> T& in(const char* name) const { return controlOf<T>(window(), name); }
    QString text(const char* label) const { return in<QLabel>(label).text(); }
    void click(const char* button) { in<QPushButton>(button).click(); }
    void expectButtons(bool start, bool stop, bool reset) {
        EXPECT_EQ(in<QPushButton>("startbtn").isEnabled(), start);
        EXPECT_EQ(in<QPushButton>("stopbtn").isEnabled(), stop);
        EXPECT_EQ(in<QPushButton>("resetbtn").isEnabled(), reset);
    }
    // Cells are fetched as cell(column, row) and returned row by row.
    std::vector<std::vector<std::string>> rows() const {
        const Table& table = in<GridView>("datagrid").gridModel()->table();
        std::vector<std::vector<std::string>> result;
        for (int r = 0; r < table.rowCount(); ++r) {
            result.push_back({});
            for (int c = 0; c < table.columnCount(); ++c) {
                result.back().push_back(table.cell(c, r).toStdString());
            }
        }
        return result;
    }
    // A run of `seconds` through the buttons, the labels brought up by the ticks.
    void run(qint64 seconds) {
        click("startbtn");
        clock.advance(seconds);
        const QString shown = QTime(0, 0).addSecs(seconds).toString("HH:mm:ss");
        EXPECT_TRUE(support::waitUntil([&] { return text("watch") == shown; }, 10s));
        click("stopbtn");
    }
    void openFromMainWindow(std::function<void()> act) {
        WindowFixture::openFromMainWindow(window(), "TntSpeedButton2", std::move(act));
    }

    QObject scope;
};

TEST_F(StopwatchWindowTest, ShowsTheControlsOfAFreshStopwatch) {
    EXPECT_EQ(window().windowTitle(), "Stop Watch");
    // Equal minimum and maximum sizes keep the window from being resized.
    EXPECT_EQ(window().minimumSize(), window().maximumSize());
    expectButtons(true, false, false);
    EXPECT_EQ(text("watch"), "00:00:00");
    EXPECT_EQ(text("totaltime"), "00:00:00");
    const GridView& grid = in<GridView>("datagrid");
    const std::vector<std::string> headers = {"Start", "Stop/Total Run", "Actual Run"};
    ASSERT_EQ(grid.model()->columnCount(), 3);
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(grid.model()->headerData(c, Qt::Horizontal).toString().toStdString(),
                  headers[static_cast<size_t>(c)]);
        EXPECT_EQ(grid.columnWidth(c), 130);
    }
}

TEST_F(StopwatchWindowTest, RunsThroughTheButtonsListEveryRunAndTheirSum) {
    window().show();
    const QLabel& sum = *in<GridView>("datagrid").findChild<QLabel*>("footerSum");
    run(5);
    expectButtons(true, false, true);
    EXPECT_EQ(rows(),
              (std::vector<std::vector<std::string>>{{"00:00:00", "00:00:05", "00:00:05"}}));

    // While running, only Stop is enabled. Starting resets the watch label to zero while the total
    // keeps the earlier 5 s.
    click("startbtn");
    expectButtons(false, true, false);
    EXPECT_EQ(text("watch"), "00:00:00");
    EXPECT_EQ(text("totaltime"), "00:00:05");
    clock.advance(3);
    EXPECT_TRUE(support::waitUntil([&] { return text("totaltime") == "00:00:08"; }, 10s));
    click("stopbtn");
    // A row holds the total at the run's start, the total at its stop and the run's own length: 5
    // + 3 = 8.
    EXPECT_EQ(rows(),
              (std::vector<std::vector<std::string>>{{"00:00:00", "00:00:05", "00:00:05"},
                                                     {"00:00:05", "00:00:08", "00:00:03"}}));
    EXPECT_EQ(sum.text(), "00:00:08");

    click("resetbtn");
    expectButtons(true, false, false);
    EXPECT_EQ(text("watch"), "00:00:00");
    EXPECT_EQ(text("totaltime"), "00:00:00");
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(sum.text(), "00:00:00");
    run(2);
    EXPECT_EQ(rows(),
              (std::vector<std::vector<std::string>>{{"00:00:00", "00:00:02", "00:00:02"}}));
    window().hide();
}

// Closing leaves a run going but ends the ticks; the next opening from the main window starts
// from zero, whether the window was closed running or stopped.
TEST_F(StopwatchWindowTest, EveryOpeningFromTheMainWindowStartsFromZero) {
    // After each round returns, the ticks have ended, including the round that started a second
    // run and left it going.
    for (const bool leaveRunning : {false, true}) {
        openFromMainWindow([&] {
            run(4);
            if (leaveRunning) {
                click("startbtn");
                EXPECT_TRUE(window().ticking());
            }
        });
        EXPECT_FALSE(window().ticking());
        openFromMainWindow([&] {
            expectButtons(true, false, false);
            EXPECT_EQ(text("watch"), "00:00:00");
            EXPECT_EQ(text("totaltime"), "00:00:00");
            EXPECT_TRUE(rows().empty());
        });
    }
}

// Closing ends the ticks but not the run. Reopening after 9 s resumes ticking and shows the
// elapsed time.
TEST_F(StopwatchWindowTest, ARunGoesOnWhileTheWindowIsClosed) {
    window().show();
    click("startbtn");
    EXPECT_TRUE(window().ticking());
    window().close();
    EXPECT_FALSE(window().ticking());
    clock.advance(9);
    window().show();
    EXPECT_TRUE(window().ticking());
    EXPECT_EQ(text("watch"), "00:00:09");
    window().hide();
}

TEST_F(StopwatchWindowTest, DestroyingTheWindowWhileItTicksEndsTheWorker) {
    {
        // A window of the test's own that is destroyed at the end of the block while it still
        // ticks.
        Tstopperfrm own(*core);
        own.show();
        own.findChild<QPushButton*>("startbtn")->click();
        ASSERT_TRUE(own.ticking());
        clock.advance(1);
        ASSERT_TRUE(support::waitUntil(
            [&] { return own.findChild<QLabel*>("watch")->text() == "00:00:01"; }, 10s));
    }
    // Ticks posted before the end find no window and do nothing.
    bool drained = false;
    // A zero-delay callback runs only after the events queued before it, so its having run shows
    // that the ticks left over from the destroyed window were handled.
    QTimer::singleShot(0, &scope, [&] { drained = true; });
    EXPECT_TRUE(support::waitUntil([&] { return drained; }, 10s));
}

} // namespace
