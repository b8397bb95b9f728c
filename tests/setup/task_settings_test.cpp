/*
 * Checks TaskSettings::translate one "name:value" pair at a time. Setting names match whatever
 * their letter case, and text values are trimmed. Constant names turn into their numbers, and the
 * four list settings OR their items into one bit sum. Booleans and times are normalised, and
 * "current user" becomes the user name passed in. A value that cannot be translated throws
 * TaskSettingError, which fails the whole block. Each case reads the stored value back with text()
 * under the setting's usual spelling.
 */
#include "setup/engine/task_settings.h"

#include "tests/setup/qt_printers.h"

#include <gtest/gtest.h>

namespace {

struct Translation {
    const char* name;
    const char* setting;
    const char* value;
    // When stored is null, translate itself must throw, so the test never reads anything back.
    const char* stored; // null: the block fails
};

class TaskSettingTest : public testing::TestWithParam<Translation> {};

TEST_P(TaskSettingTest, StoresTheTranslatedValueOrFailsTheBlock) {
    const Translation& test = GetParam();
    // A single pair per case, so a failure points at the one setting that caused it.
    const QList<std::pair<QString, QString>> lines{
        {QString::fromUtf8(test.setting), QString::fromUtf8(test.value)}};
    if (!test.stored) {
        EXPECT_THROW(TaskSettings::translate(lines, QStringLiteral("ann")), TaskSettingError);
        return;
    }
    const TaskSettings settings = TaskSettings::translate(lines, QStringLiteral("ann"));
    EXPECT_EQ(settings.text(QString::fromUtf8(test.setting)), QString::fromUtf8(test.stored));
}

// Each list item is one bit, OR'd together. SATURDAY alone is 64. Day n of the month is bit n−1,
// so DAY_1, DAY_15 and DAY_31 give 1 + 16384 + 1073741824 = 1073758209. JANUARY and DECEMBER give
// 1 + 2048 = 2049, and WEEK_1 with WEEK_4 gives 1 + 8 = 9. A bare number in a list is OR'd in as
// it stands. Booleans accept words as well as -1, and a US time with PM becomes a 24-hour ISO
// time.
INSTANTIATE_TEST_SUITE_P(
    Values, TaskSettingTest,
    testing::Values(
        Translation{"TextStaysTrimmed", "TaskName", "  Tallyhour backup ", "Tallyhour backup"},
        Translation{"NamesIgnoreLetterCase", "taskdesc", "Daily", "Daily"},
        Translation{"LogonConstant", "LogonType", "task_logon_interactive_token", "3"},
        Translation{"LogonOrPassword", "LOGONTYPE", "TASK_LOGON_INTERACTIVE_TOKEN_OR_PASSWORD",
                    "6"},
        Translation{"RunLevel", "RunElevated", "1", "1"},
        Translation{"ActionShowMessage", "ActionType", " TASK_ACTION_SHOW_MESSAGE ", "7"},
        Translation{"SessionStateChange", "TriggerType", "TASK_TRIGGER_SESSION_STATE_CHANGE", "11"},
        Translation{"SessionUnlock", "TriggerStateChange", "TASK_SESSION_UNLOCK", "8"},
        Translation{"CreateOrUpdate", "MultipleInstances", "TASK_CREATE_OR_UPDATE", "6"},
        Translation{"PriorityBelowNormal", "Priority", "THREAD_PRIORITY_BELOW_NORMAL", "7"},
        Translation{"PriorityUpperNormal", "Priority", "THREAD_PRIORITY_UPPERNORMAL", "4"},
        Translation{"OneDay", "TriggerDaysOfWeek", "SATURDAY", "64"},
        Translation{"DaysOred", "TriggerDaysOfWeek", "sunday, MONDAY ,Saturday", "67"},
        Translation{"DaysAndNumbersOred", "TriggerDaysOfWeek", "SUNDAY,2", "3"},
        Translation{"LastDayOfMonth", "TriggerDaysOfMonth", "DAY_31", "1073741824"},
        Translation{"DaysOfMonthOred", "TriggerDaysOfMonth", "DAY_1,DAY_15,DAY_31", "1073758209"},
        Translation{"MonthsOred", "TriggerMonthsOfYear", "JANUARY,DECEMBER", "2049"},
        Translation{"WeeksOred", "TriggerWeeksOfMonth", "WEEK_1, WEEK_4", "9"},
        // Only the four lists are split: a comma elsewhere is text.
        Translation{"CommaInText", "ActionExeArgs", "--from monday,--to friday",
                    "--from monday,--to friday"},
        Translation{"UnknownItemInAListFails", "TriggerDaysOfWeek", "SUNDAY,HOLIDAY", nullptr},
        Translation{"NumberMustBeWhole", "RestartCount", "three", nullptr},
        Translation{"CurrentUser", "UserId", " current user ", "ann"},
        Translation{"TriggerCurrentUser", "TriggerUserId", "CURRENT USER", "ann"},
        Translation{"OtherUsersStay", "UserId", "bob", "bob"},
        Translation{"BooleanWords", "Hidden", "True", "1"},
        Translation{"BooleanMinusOne", "NoBatteryStart", "-1", "1"},
        Translation{"BooleanFalse", "WakeToRun", "no", "0"},
        Translation{"BooleanOtherwiseFails", "Hidden", "maybe", nullptr},
        Translation{"IsoTime", "TriggerStartTime", "2026-01-05 08:30", "2026-01-05T08:30:00"},
        Translation{"UsTime", "TriggerStopTime", "1/5/2026 8:30:15 PM", "2026-01-05T20:30:15"},
        Translation{"NoTimeFails", "TriggerStartTime", "tomorrow", nullptr}),
    [](const testing::TestParamInfo<Translation>& info) { return std::string(info.param.name); });

// A user called like a month stays a user.
TEST(TaskSettingsTest, TheUserNameIsNotTranslated) {
    // The user name passed in is itself a month name. The setting's value is replaced by that
    // name, and the name is not translated again.
    const TaskSettings settings = TaskSettings::translate(
        {{QStringLiteral("USERID"), QStringLiteral("CURRENT USER")}}, QStringLiteral("May"));
    EXPECT_EQ(settings.text(QStringLiteral("UserId")), QStringLiteral("May"));
}

} // namespace
