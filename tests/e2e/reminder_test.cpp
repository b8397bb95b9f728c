// A reminder in "reminder.tlr" fires in the built program: its message window appears on a real
// X display once the reminder is due, and the file stays as the user left it.
#include "tests/support/file_bytes.h"
#include "tests/support/program_on_display.h"
#include "tests/support/wait.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <csignal>

namespace {

using namespace std::chrono_literals;

const QString kMessageTitle = QStringLiteral("^Reminder Message  - Tallyhour$");

// "reminder.tlr" as the grid text file holds it.
QByteArray reminderFile(const QString& line) {
    return support::utf16FileBytes(line + QStringLiteral("\r\n"));
}

using ReminderAtRun = support::ProgramOnDisplay<>;

TEST_F(ReminderAtRun, ItsMessageWindowAppearsWhenItIsDue) {
    // Due a few seconds after the start, in the C locale's date and time, as the test runs.
    const QString dueText =
        QDateTime::currentDateTime().addSecs(5).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QDateTime due = QDateTime::fromString(dueText, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QByteArray file = reminderFile(dueText + QStringLiteral(",Stand up,True,stretch|walk"));
    ASSERT_TRUE(run.writeFile(QStringLiteral("reminder.tlr"), file));
    ASSERT_TRUE(run.start());

    QStringList shown;
    ASSERT_TRUE(support::waitUntil(
        [&] {
            shown = display.visibleWindows(kMessageTitle);
            return !shown.isEmpty();
        },
        60s, 100ms))
        << run.output().toStdString();
    EXPECT_LE(due, QDateTime::currentDateTime()) << "shown before it was due";
    EXPECT_EQ(shown.size(), 1);
    EXPECT_EQ(run.readFile(QStringLiteral("reminder.tlr")), file);

    // The desktop session ends while the window shows: the program stores its session and ends.
    ASSERT_TRUE(support::waitUntil([&] { return run.catchesSignal(SIGTERM); }, 30s));
    ASSERT_TRUE(run.sendSignal(SIGTERM));
    ASSERT_TRUE(run.waitForExit(30s)) << run.output().toStdString();
    EXPECT_EQ(run.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(run.process().exitCode(), 0) << run.output().toStdString();
    EXPECT_EQ(run.readFile(QStringLiteral("reminder.tlr")), file);
}

} // namespace
