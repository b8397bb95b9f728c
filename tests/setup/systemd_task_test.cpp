/*
 * Checks how task settings become systemd units through systemdTask. Each test parses "name:value"
 * lines with TaskSettings::translate, using "ann" as the current user, and compares whole strings.
 * The cases cover the [Timer] text for each trigger type, the reason given when a trigger or
 * action has no systemd form, the quoting of the service's ExecStart, and durationSeconds on ISO
 * 8601 durations. An unsupported task leaves the timer empty and names its reason in unsupported;
 * a supported one leaves unsupported empty.
 */
#include "setup/engine/systemd_task.h"

#include "setup/engine/task_settings.h"
#include "tests/setup/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// Splits at the first colon only, because section(u':', 1) keeps the rest of the line. A value
// such as "2026-03-01 09:15" therefore keeps its own colon, and a line without a colon gives an
// empty value. Empty lines are dropped.
QList<std::pair<QString, QString>> lines(const char* text) {
    QList<std::pair<QString, QString>> result;
    for (const QString& line : QString::fromUtf8(text).split(u'\n', Qt::SkipEmptyParts))
        result.append({line.section(u':', 0, 0), line.section(u':', 1)});
    return result;
}

// Every timer case shares this action: a task named Backup in folder Tallyhour that runs an
// absolute path. The action check therefore never fails, and only the trigger decides the outcome.
// Each case's trigger lines are appended straight after this text, which ends in a newline.
const char* const kAction = "TaskName:Backup\nTaskFolder:Tallyhour\nActionExe:/opt/th/backup\n";

struct TimerCase {
    const char* name;
    const char* trigger;
    bool userUnit;
    // A non-null value is compared with the text between "[Timer]\n" and the blank line before
    // [Install], so each expected line carries its own trailing newline.
    const char* timerLines; // the lines of [Timer]; null: no units, with this reason
    // Defaults to empty, so a case that gives only timer lines also checks that no reason is
    // reported.
    const char* unsupported = "";
};

class SystemdTimerTest : public testing::TestWithParam<TimerCase> {};

TEST_P(SystemdTimerTest, TheTriggerBecomesTimerLines) {
    const TimerCase& test = GetParam();
    const TaskSettings settings = TaskSettings::translate(
        lines((QByteArray(kAction) + test.trigger).constData()), QStringLiteral("ann"));
    // The third argument asks for a user unit. The logon cases show it matters: the same trigger
    // becomes OnStartupSec in a user unit and is refused otherwise.
    const SystemdTask task = systemdTask(settings, QStringLiteral("Tallyhour"), test.userUnit);
    EXPECT_EQ(task.unsupported, QString::fromUtf8(test.unsupported));
    if (!test.timerLines) {
        EXPECT_TRUE(task.timer.isEmpty());
        return;
    }
    // The Description line comes from the TaskName when there is no TaskDesc. The unit always ends
    // with WantedBy=timers.target.
    EXPECT_EQ(task.timer, QStringLiteral("[Unit]\nDescription=Backup\n\n[Timer]\n") +
                              QString::fromUtf8(test.timerLines) +
                              QStringLiteral("\n[Install]\nWantedBy=timers.target\n"));
}

// Worked examples: PT2M becomes OnBootSec=120, so the delay is written in seconds. A monthly
// trigger gives one OnCalendar line for its listed days, "*-01,07-01,15", and another for the last
// day, "01,07~01". Every third day keeps the start date and adds OnUnitActiveSec=3d. A numeric
// TriggerType such as 2 or 4 acts like its named constant. A start time without seconds gains
// ":00".
INSTANTIATE_TEST_SUITE_P(
    Triggers, SystemdTimerTest,
    testing::Values(
        TimerCase{"Once", "TriggerType:TASK_TRIGGER_TIME\nTriggerStartTime:2026-03-01 09:15", false,
                  "OnCalendar=2026-03-01 09:15:00\n"},
        TimerCase{"Daily",
                  "TriggerType:TASK_TRIGGER_DAILY\nTriggerStartTime:2026-03-01 18:00\n"
                  "StartWhenAvailable:1",
                  true, "OnCalendar=*-*-* 18:00:00\nPersistent=true\n"},
        TimerCase{"EveryThirdDay",
                  "TriggerType:2\nTriggerDaysInterval:3\nTriggerStartTime:2026-03-01 18:00", true,
                  "OnCalendar=2026-03-01 18:00:00\nOnUnitActiveSec=3d\n"},
        TimerCase{"Weekly",
                  "TriggerType:TASK_TRIGGER_WEEKLY\nTriggerDaysOfWeek:MONDAY,FRIDAY\n"
                  "TriggerStartTime:2026-03-02 08:00",
                  true, "OnCalendar=Mon,Fri *-*-* 08:00:00\n"},
        TimerCase{"EverySecondWeek",
                  "TriggerType:3\nTriggerWeeksInterval:2\nTriggerDaysOfWeek:MONDAY\n"
                  "TriggerStartTime:2026-03-02 08:00",
                  true, nullptr, "systemd timers cannot skip weeks"},
        TimerCase{"Monthly",
                  "TriggerType:TASK_TRIGGER_MONTHLY\nTriggerDaysOfMonth:DAY_1,DAY_15\n"
                  "TriggerMonthsOfYear:JANUARY,JULY\nTriggerRunOnLastDayOfMonth:1\n"
                  "TriggerStartTime:2026-01-01 06:30:00",
                  false, "OnCalendar=*-01,07-01,15 06:30:00\nOnCalendar=*-01,07~01 06:30:00\n"},
        TimerCase{"MonthlyEveryMonth",
                  "TriggerType:4\nTriggerDaysOfMonth:DAY_28\nTriggerStartTime:2026-01-01 06:30",
                  false, "OnCalendar=*-*-28 06:30:00\n"},
        TimerCase{"BootWithDelay", "TriggerType:TASK_TRIGGER_BOOT\nTriggerDelay:PT2M", false,
                  "OnBootSec=120\n"},
        TimerCase{"LogonForTheUser", "TriggerType:TASK_TRIGGER_LOGON\nTriggerDelay:PT30S", true,
                  "OnStartupSec=30\n"},
        TimerCase{"LogonNeedsAUserUnit", "TriggerType:TASK_TRIGGER_LOGON", false, nullptr,
                  "a logon trigger needs the user's own systemd manager"},
        TimerCase{"IdleHasNoTimer", "TriggerType:TASK_TRIGGER_IDLE", true, nullptr,
                  "trigger type 6 has no systemd timer form"},
        TimerCase{"TimeWithoutStart", "TriggerType:TASK_TRIGGER_TIME", true, nullptr,
                  "the trigger has no start time"}),
    [](const testing::TestParamInfo<TimerCase>& info) { return std::string(info.param.name); });

// The action's words reach the program as they are: quoted for systemd, its specifiers and
// variables kept literal.
TEST(SystemdTaskTest, TheServiceRunsTheActionWordForWord) {
    // Exercises every escaping rule at once. "$HOME" becomes "$$HOME" and "%" becomes "%%", so
    // systemd expands neither. A backslash is doubled and each word is quoted separately. PT0S as
    // ExecutionTimeLimit becomes TimeoutStartSec=infinity.
    const TaskSettings settings = TaskSettings::translate(
        lines("TaskName:Report 100%\nTaskFolder:Tallyhour\nTaskDesc:Weekly report\n"
              "ActionExe:/opt/Tally hour/report\n"
              "ActionExeArgs:--out \"$HOME/a b\" 50% \\x\n"
              "ActionExeWorkingDirectory:/opt/Tally hour\nExecutionTimeLimit:PT0S\n"
              "TriggerType:TASK_TRIGGER_BOOT"),
        QStringLiteral("ann"));
    const SystemdTask task = systemdTask(settings, QStringLiteral("TallyhourPro"), false);
    // The unit name lowercases the product ("TallyhourPro" becomes "tallyhourpro"), then the
    // folder and the task name. The space in "Report 100%" turns into a hyphen and the "%" is
    // dropped.
    EXPECT_EQ(task.unitName, QStringLiteral("tallyhour-task-tallyhourpro-tallyhour-report-100"));
    EXPECT_EQ(task.service,
              QStringLiteral("[Unit]\nDescription=Weekly report\n\n[Service]\nType=oneshot\n"
                             "ExecStart=\"/opt/Tally hour/report\" \"--out\" \"$$HOME/a b\" "
                             "\"50%%\" \"\\\\x\"\nWorkingDirectory=\"/opt/Tally hour\"\n"
                             "TimeoutStartSec=infinity\n"));
}

// Both settings are valid for translate; only systemdTask refuses them, and it reports why in
// unsupported.
TEST(SystemdTaskTest, OnlyProgramsWithAFullPathRun) {
    const auto reason = [](const char* text) {
        return systemdTask(TaskSettings::translate(lines(text), QStringLiteral("ann")),
                           QStringLiteral("Tallyhour"), true)
            .unsupported;
    };
    EXPECT_EQ(reason("TaskName:T\nActionType:TASK_ACTION_SHOW_MESSAGE\nTriggerType:8"),
              QStringLiteral("only tasks that run a program have a systemd form"));
    // A bare file name with no directory counts as not absolute, even though the trigger (8) alone
    // would be accepted.
    EXPECT_EQ(reason("TaskName:T\nActionExe:backup.exe\nTriggerType:8"),
              QStringLiteral("the program is not an absolute path"));
}

TEST(SystemdTaskTest, DurationsInSeconds) {
    // One day, two hours, three minutes and four seconds: 86400 + 7200 + 180 + 4 = 93784. Text
    // that is not ISO 8601, and a "P" with no parts at all, give nullopt rather than zero.
    EXPECT_EQ(durationSeconds(QStringLiteral("P1DT2H3M4S")), 93784);
    EXPECT_EQ(durationSeconds(QStringLiteral("PT0S")), 0);
    EXPECT_EQ(durationSeconds(QStringLiteral("5 minutes")), std::nullopt);
    EXPECT_EQ(durationSeconds(QStringLiteral("P")), std::nullopt);
}

} // namespace
