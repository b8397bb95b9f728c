// The usage table's columns and the chart's minutes per program over a date range.
#include "tallyhour/tracking/usage_chart.h"

#include "platform/error.h"

#include <gtest/gtest.h>

namespace {

QString q(const char* text) {
    return QString::fromUtf8(text);
}

// Every test starts with the columns Start, End, kate, gimp and vim. march sums the whole of
// March, reading dates in the dd.MM.yyyy format.
class UsageChartTest : public testing::Test {
protected:
    void SetUp() override {
        usage.setCaptions({q("Start"), q("End"), q("kate"), q("gimp"), q("vim")});
    }
    // Cells past the given minutes stay empty, so a short list leaves the later programs blank.
    void add(const char* start, const char* end, std::vector<const char*> minutes) {
        Table& t = usage.table();
        const int row = t.addRow();
        t.setCell(0, row, q(start));
        t.setCell(1, row, q(end));
        for (size_t i = 0; i < minutes.size(); ++i) {
            t.setCell(static_cast<int>(i) + 2, row, q(minutes[i]));
        }
    }
    std::vector<ProgramMinutes> march() const {
        return minutesPerProgram(usage, QDate(2026, 3, 1), QDate(2026, 3, 31), format);
    }

    RegionalFormat format{QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH:mm:ss")};
    UsageTable usage;
};

// Trace: the first row starts on 28 February and is left out. The second row's start is a date
// alone and is still read, and its empty vim cell adds nothing. The third row ends exactly at
// midnight on 1 April and counts. The fourth ends at 00:01 on 1 April and is left out. That gives
// kate 1+10=11, gimp 2 and vim 3.
TEST_F(UsageChartTest, CountsTheSessionsInsideTheRangeUpToMidnightAfterItsLastDay) {
    add("28.02.2026 23:00:00", "01.03.2026 01:00:00", {"1000", "1000", "1000"});
    add("01.03.2026", "01.03.2026 08:00:00", {"1", "2", ""});
    add("31.03.2026 22:00:00", "01.04.2026", {"10", "", "3"});
    add("31.03.2026 22:00:00", "01.04.2026 00:01:00", {"1000", "1000", "1000"});
    EXPECT_EQ(march(),
              (std::vector<ProgramMinutes>{{q("kate"), 11}, {q("gimp"), 2}, {q("vim"), 3}}));
}

// gimp is 0 in every row, and the appended xterm column has only empty cells, so both sum to 0 and
// still appear. paretoOrder sorts by sum from largest down, and ties keep their column order.
TEST_F(UsageChartTest, ProgramsWithoutMinutesGetAZeroAndParetoPutsTheLargestFirst) {
    add("02.03.2026 08:00:00", "02.03.2026 16:00:00", {"5", "0", "9"});
    add("03.03.2026 08:00:00", "03.03.2026 16:00:00", {"0", "0", "0"});
    add("04.03.2026 08:00:00", "04.03.2026 16:00:00", {"4", "0", "0"});
    usage.appendColumn(q("xterm"));
    const std::vector<ProgramMinutes> sums = march();
    EXPECT_EQ(sums, (std::vector<ProgramMinutes>{
                        {q("kate"), 9}, {q("gimp"), 0}, {q("vim"), 9}, {q("xterm"), 0}}));
    // Equal sums keep their column order.
    EXPECT_EQ(paretoOrder(sums),
              (std::vector<ProgramMinutes>{
                  {q("kate"), 9}, {q("vim"), 9}, {q("gimp"), 0}, {q("xterm"), 0}}));
}

// One bad-cell case: the three cells of the second row, and the name that labels the test.
struct BadCell {
    const char* name;
    const char* start;
    const char* end;
    const char* kate;
};

void PrintTo(const BadCell& c, std::ostream* os) {
    *os << c.name;
}

class BadCellTest : public UsageChartTest, public testing::WithParamInterface<BadCell> {};

// The first row is valid, so the ConvertError must come from the second row's cell.
TEST_P(BadCellTest, StopsTheChartWithAConvertError) {
    add("02.03.2026 08:00:00", "02.03.2026 16:00:00", {"5"});
    add(GetParam().start, GetParam().end, {GetParam().kate});
    EXPECT_THROW(march(), ConvertError);
}

// Cases: a start in another date format, an empty end, and fractional minutes.
INSTANTIATE_TEST_SUITE_P(
    Cells, BadCellTest,
    testing::Values(BadCell{"Start", "2026-03-02 08:00", "02.03.2026 16:00:00", "1"},
                    BadCell{"End", "02.03.2026 08:00:00", "", "1"},
                    BadCell{"Minutes", "02.03.2026 08:00:00", "02.03.2026 16:00:00", "1.5"}),
    [](const auto& info) { return std::string(info.param.name); });

// The start lies before the range, so the row is skipped before its unreadable end is parsed, and
// kate sums to 0.
TEST_F(UsageChartTest, AnEndOutsideIsNotReadForAStartBeforeTheRange) {
    add("28.02.2026 08:00:00", "not a moment", {"5"});
    EXPECT_EQ(march()[0].minutes, 0);
}

// Trace: appendColumn returns the new index 3 and leaves the new cell empty. removeColumn refuses
// Start (0), End (1) and the out-of-range 4. Removing column 2 shifts gimp left and keeps the End
// cell's "1".
TEST(UsageTableTest, ColumnsComeAndGoButStartAndEndStay) {
    UsageTable usage;
    usage.setCaptions({q("Start"), q("End"), q("kate")});
    Table& t = usage.table();
    const int row = t.addRow();
    for (int c = 0; c < 3; ++c) {
        t.setCell(c, row, QString::number(c));
    }
    EXPECT_EQ(usage.appendColumn(q("gimp")), 3);
    EXPECT_EQ(usage.captions(), (QStringList{q("Start"), q("End"), q("kate"), q("gimp")}));
    EXPECT_EQ(usage.table().cell(2, 0), "2");
    EXPECT_EQ(usage.table().cell(3, 0), "");
    EXPECT_FALSE(usage.removeColumn(0));
    EXPECT_FALSE(usage.removeColumn(1));
    EXPECT_FALSE(usage.removeColumn(4));
    EXPECT_TRUE(usage.removeColumn(2));
    EXPECT_EQ(usage.captions(), (QStringList{q("Start"), q("End"), q("gimp")}));
    EXPECT_EQ(usage.table().cell(1, 0), "1");
    usage.removeRow(0);
    EXPECT_EQ(usage.rowCount(), 0);
}

} // namespace
