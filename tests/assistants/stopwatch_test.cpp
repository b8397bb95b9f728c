/*
 * Tests the stopwatch assistant over a fake clock, so each test moves time by hand between calls
 * to start, stop, tick and reset. The fixture shares one clock, one format and one watch built
 * from both. `run` performs one whole run of a set length, and `rows` reads the runs table back as
 * plain strings. The tests cover which buttons are enabled in each state, labels that change only
 * on a tick, one row per run, labels that wrap past a day while the sum does not, and a clock set
 * back.
 */
#include "tallyhour/assistants/stopwatch.h"

#include "tests/support/fake_clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// One line of the runs table as three strings, so that whole tables compare with == and
// differences show as text.
struct Row {
    std::string start;
    std::string stopTotal;
    std::string actual;
    bool operator==(const Row&) const = default;
};

// Found by googletest through argument-dependent lookup, since it sits in Row's namespace, to
// print a Row in a failure message.
void PrintTo(const Row& row, std::ostream* out) {
    *out << row.start << " | " << row.stopTotal << " | " << row.actual;
}

class StopwatchTest : public testing::Test {
protected:
    // A locale whose long time differs from the labels' hh:mm:ss, so that the two are told apart.
    RegionalFormat format{QStringLiteral("yyyy-MM-dd"), QStringLiteral("h:mm:ss")};
    // Members are built in declaration order, so format and clock must stay above watch, which is
    // built from them.
    support::FakeClock clock;
    Stopwatch watch{clock, format};

    // Needs a Ready or Stopped watch, and leaves a finished run of exactly `seconds` on the fake
    // clock.
    void run(qint64 seconds) {
        watch.start();
        clock.advance(seconds);
        watch.stop();
    }

    // Start and actual-run cells use the format's h:mm:ss with no leading zero, while the stop
    // total keeps hh:mm:ss, as the expected rows show.
    std::vector<Row> rows() const {
        const Table& runs = watch.runs();
        std::vector<Row> result;
        for (int r = 0; r < runs.rowCount(); ++r) {
            result.push_back({runs.cell(Stopwatch::StartColumn, r).toStdString(),
                              runs.cell(Stopwatch::StopTotalColumn, r).toStdString(),
                              runs.cell(Stopwatch::ActualRunColumn, r).toStdString()});
        }
        return result;
    }
};

TEST_F(StopwatchTest, ButtonsFollowReadyRunningStopped) {
    struct Expected {
        Stopwatch::State state;
        bool start, stop, reset;
    };
    auto check = [this](const Expected& e) {
        EXPECT_EQ(watch.state(), e.state);
        EXPECT_EQ(watch.canStart(), e.start);
        EXPECT_EQ(watch.canStop(), e.stop);
        EXPECT_EQ(watch.canReset(), e.reset);
    };
    // Reset is enabled only while Stopped, and after a reset the watch is back to Ready with only
    // Start enabled.
    check({Stopwatch::State::Ready, true, false, false});
    watch.start();
    check({Stopwatch::State::Running, false, true, false});
    watch.stop();
    check({Stopwatch::State::Stopped, true, false, true});
    watch.start();
    check({Stopwatch::State::Running, false, true, false});
    watch.stop();
    watch.reset();
    check({Stopwatch::State::Ready, true, false, false});
}

TEST_F(StopwatchTest, LabelsFollowTheClockNotTheNumberOfTicks) {
    watch.start();
    EXPECT_EQ(watch.watchText(), "00:00:00");
    clock.advance(7);
    EXPECT_EQ(watch.watchText(), "00:00:00") << "only a tick refreshes the labels";
    watch.tick();
    EXPECT_EQ(watch.watchText(), "00:00:07");
    EXPECT_EQ(watch.totalText(), "00:00:07");
    // Extra ticks at the same clock time add nothing, because the label comes from the clock
    // difference and not from counting ticks.
    watch.tick();
    watch.tick();
    EXPECT_EQ(watch.watchText(), "00:00:07");
}

TEST_F(StopwatchTest, RunsAddUpInRowsAndResetStartsFromZero) {
    run(5);
    EXPECT_EQ(rows(), (std::vector<Row>{{"0:00:00", "00:00:05", "0:00:05"}}));
    EXPECT_EQ(watch.totalText(), "00:00:05");

    // A new run counts its own time from zero and adds it to the total so far.
    watch.start();
    EXPECT_EQ(watch.watchText(), "00:00:00");
    EXPECT_EQ(watch.totalText(), "00:00:05");
    clock.advance(3);
    watch.stop();
    EXPECT_EQ(watch.watchText(), "00:00:03");
    // The second run starts at the earlier total of 5 s and stops at 5 + 3 = 8 s.
    EXPECT_EQ(rows(), (std::vector<Row>{{"0:00:00", "00:00:05", "0:00:05"},
                                        {"0:00:05", "00:00:08", "0:00:03"}}));
    EXPECT_EQ(watch.actualRunSumText(), "00:00:08");

    watch.reset();
    EXPECT_EQ(watch.watchText(), "00:00:00");
    EXPECT_EQ(watch.totalText(), "00:00:00");
    EXPECT_EQ(watch.runs().rowCount(), 0);
    EXPECT_EQ(watch.actualRunSumText(), "00:00:00");
    run(2);
    EXPECT_EQ(rows(), (std::vector<Row>{{"0:00:00", "00:00:02", "0:00:02"}}));
}

TEST_F(StopwatchTest, DayAndMoreWrapInTheLabelsButNotInTheSum) {
    // 25 h + 1 s is 90001 s, and the labels show it modulo 24 h as 01:00:01.
    run(25 * 3600 + 1);
    EXPECT_EQ(watch.watchText(), "01:00:01");
    EXPECT_EQ(watch.totalText(), "01:00:01");

    // Total 23:00:00 after a run of 22 hours; two more hours wrap the total past midnight, and
    // the run still reads as two hours.
    watch.reset();
    run(22 * 3600 + 59 * 60 + 59);
    // 22:59:59 + 2:00:01 = 25:00:00. The total label wraps to 01:00:00, the actual column shows
    // 2:00:01, and the sum text keeps 25 h.
    run(2 * 3600 + 1);
    EXPECT_EQ(watch.totalText(), "01:00:00");
    EXPECT_EQ(rows(), (std::vector<Row>{{"0:00:00", "22:59:59", "22:59:59"},
                                        {"22:59:59", "01:00:00", "2:00:01"}}));
    EXPECT_EQ(watch.actualRunSumText(), "25:00:00");
}

TEST_F(StopwatchTest, ClockSetBackShowsZeroRun) {
    watch.start();
    // The clock goes back 30 s, so elapsed time is negative and is shown as zero.
    clock.advance(-30);
    watch.tick();
    EXPECT_EQ(watch.watchText(), "00:00:00");
}

} // namespace
