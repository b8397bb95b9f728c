// The increment buttons of the reminder message window.
#include "tallyhour/reminders/reminder_increment.h"

#include "platform/error.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct IncrementCase {
    const char* name;
    // Date and time pickers before the button is pressed.
    DuePickers from;
    IncrementUnit unit;
    // Count of units; a negative count moves back.
    int n;
    // Expected pickers afterwards.
    DuePickers to;
};

void PrintTo(const IncrementCase& c, std::ostream* out) {
    *out << c.name;
}

class Increment : public testing::TestWithParam<IncrementCase> {};

// Minute and hour move only the time picker, wrapping within the day. Day, week, month and year
// move only the date picker and keep the time.
TEST_P(Increment, MovesOnlyItsOwnPicker) {
    EXPECT_EQ(incremented(GetParam().from, GetParam().unit, GetParam().n), GetParam().to);
}

// Seconds default to 0 for cases that do not care about them.
DuePickers at(int y, int m, int d, int h, int min, int s = 0) {
    return {QDate(y, m, d), QTime(h, min, s)};
}

using U = IncrementUnit;

// Time units wrap within the day: 23:59:30 plus 2 minutes is 00:01:30 on the same date, and
// 3*1440+5 minutes is three whole days plus 5, so only 08:05 remains. Months and years keep the
// day where it exists and otherwise fall back to the month's last day: 31 May plus 13 months lands
// in June 2027, which has 30 days.
INSTANTIATE_TEST_SUITE_P(
    Cases, Increment,
    testing::Values(
        IncrementCase{"OneMinute", at(2026, 3, 2, 8, 0), U::Minute, 1, at(2026, 3, 2, 8, 1)},
        IncrementCase{"MinutesPastMidnightKeepTheDate", at(2026, 3, 2, 23, 59, 30), U::Minute, 2,
                      at(2026, 3, 2, 0, 1, 30)},
        IncrementCase{"HourFrom2330WrapsTo0030SameDate", at(2026, 3, 2, 23, 30), U::Hour, 1,
                      at(2026, 3, 2, 0, 30)},
        IncrementCase{"NegativeHoursWrapBackwards", at(2026, 3, 2, 1, 0), U::Hour, -3,
                      at(2026, 3, 2, 22, 0)},
        IncrementCase{"ManyDaysOfMinutes", at(2026, 3, 2, 8, 0), U::Minute, 3 * 1440 + 5,
                      at(2026, 3, 2, 8, 5)},
        IncrementCase{"ZeroChangesNothing", at(2026, 3, 2, 8, 0), U::Week, 0, at(2026, 3, 2, 8, 0)},
        IncrementCase{"DayKeepsTheTime", at(2026, 2, 28, 23, 30), U::Day, 1,
                      at(2026, 3, 1, 23, 30)},
        IncrementCase{"NegativeDays", at(2026, 3, 1, 8, 0), U::Day, -1, at(2026, 2, 28, 8, 0)},
        IncrementCase{"TwoWeeks", at(2026, 12, 25, 8, 0), U::Week, 2, at(2027, 1, 8, 8, 0)},
        IncrementCase{"Jan31PlusAMonthIsFeb28", at(2026, 1, 31, 8, 0), U::Month, 1,
                      at(2026, 2, 28, 8, 0)},
        IncrementCase{"Jan31PlusAMonthInALeapYearIsFeb29", at(2028, 1, 31, 8, 0), U::Month, 1,
                      at(2028, 2, 29, 8, 0)},
        IncrementCase{"Mar31MinusAMonthIsFeb28", at(2026, 3, 31, 8, 0), U::Month, -1,
                      at(2026, 2, 28, 8, 0)},
        IncrementCase{"ThirteenMonths", at(2026, 5, 31, 8, 0), U::Month, 13, at(2027, 6, 30, 8, 0)},
        IncrementCase{"Feb29PlusAYearIsFeb28", at(2028, 2, 29, 8, 0), U::Year, 1,
                      at(2029, 2, 28, 8, 0)},
        IncrementCase{"Feb29PlusFourYearsStaysFeb29", at(2028, 2, 29, 8, 0), U::Year, 4,
                      at(2032, 2, 29, 8, 0)},
        IncrementCase{"NegativeYear", at(2026, 3, 2, 8, 0), U::Year, -1, at(2025, 3, 2, 8, 0)}),
    [](const auto& info) { return std::string(info.param.name); });

// An empty field counts as 1; zero and negative numbers are taken as typed.
TEST(IncrementValue, ReadsIntegersAndAnEmptyFieldAsOne) {
    EXPECT_EQ(incrementValue(QString()), 1);
    EXPECT_EQ(incrementValue(QStringLiteral("15")), 15);
    EXPECT_EQ(incrementValue(QStringLiteral("0")), 0);
    EXPECT_EQ(incrementValue(QStringLiteral("-2")), -2);
    EXPECT_EQ(incrementValue(QStringLiteral("250")), 250);
}

TEST(IncrementValue, RefusesTextsThatAreNoInteger) {
    // Words, decimals, trailing letters and an eleven-digit number all throw ConvertError.
    for (const char* text : {"ten", "1.5", "3x", "99999999999"}) {
        EXPECT_THROW(incrementValue(QString::fromLatin1(text)), ConvertError) << text;
    }
}

} // namespace
