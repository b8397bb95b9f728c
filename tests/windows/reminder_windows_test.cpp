// The Reminder Form, the "Reminder Details" dialog, the next-reminder display of the main window
// and the reminder message window, driven through their controls on a fake clock.
#include "tests/windows/window_fixture.h"

#include "tallyhour/windows/remfrm.h"
#include "tallyhour/windows/reminderfrm.h"
#include "tallyhour/windows/remmesfrm.h"
#include "tests/support/file_bytes.h"
#include "tests/support/wait.h"
#include "ui/grid_view.h"

#include <QApplication>
#include <QCheckBox>
#include <QDateEdit>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeEdit>
#include <QTimer>
#include <QToolButton>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

using namespace std::chrono_literals;

// Fixture for the reminder windows. It writes and reads "reminder.tlr", finds controls by object
// name, and runs code inside modal dialogs. Polling timers are needed for the dialogs because a
// click that opens one does not return until that dialog closes.
class ReminderWindowTest : public WindowFixture {
protected:
    // "reminder.tlr" as the grid text file holds it.
    static QByteArray fileBytes(const QStringList& lines) {
        // Every line, the last one included, ends in "\r\n" before the text is encoded. For
        // example, {"a", "b"} becomes "a\r\nb\r\n".
        QString text;
        for (const QString& line : lines) {
            text += line + QStringLiteral("\r\n");
        }
        return support::utf16FileBytes(text);
    }
    void writeReminders(const QStringList& lines) {
        writeFile(QStringLiteral("reminder.tlr"), fileBytes(lines));
    }
    QByteArray stored() const {
        return support::readFileBytes(path(QStringLiteral("reminder.tlr")));
    }
    // Checks, alongside the bytes, that the file on disk is still the same file and was not
    // replaced by a newly created one.
    ino_t storedInode() const {
        struct stat info {};
        // EXPECT rather than ASSERT, because gtest's ASSERT macros only work in functions
        // returning void. On failure `info` stays zeroed and 0 is returned.
        EXPECT_EQ(
            ::stat(QFile::encodeName(path(QStringLiteral("reminder.tlr"))).constData(), &info), 0);
        return info.st_ino;
    }

    // The program as it starts: the windows, then the main window shown, which loads the
    // reminders.
    Tmainfrm& start() {
        Tmainfrm& w = create();
        w.show();
        return w;
    }

    // Finds a control of any window other than the main one. The main window's controls go through
    // control<T> throughout the file.
    template <class T> static T& in(QWidget* window, const char* name) {
        return controlOf<T>(*window, name);
    }
    QString shown(const char* label) const { return control<QLabel>(label)->text(); }

    // Runs `act` once the modal window is the one the user works in. A window the act leaves
    // open is closed, and a window that never shows fails the test, so no test can hang.
    void whenShown(QDialog* window, std::function<void()> act) {
        // The poll timer is parented to `scope`, so a timer that never stops still goes away with
        // the fixture. It fires every 10 ms while the caller's click is blocked in the dialog's
        // own event loop.
        auto* poll = new QTimer(&scope);
        // The 10 seconds count from this call, not from the moment the window shows.
        auto deadline = std::make_shared<QDeadlineTimer>(10s);
        QObject::connect(poll, &QTimer::timeout, &scope, [=, act = std::move(act)] {
            // Being visible is not enough. The window must be the active modal widget, meaning its
            // exec loop is running. This lets a nested dialog, such as the details over the
            // Reminder Form, be handled only once it sits on top.
            if (window->isVisible() && QApplication::activeModalWidget() == window) {
                // Stopped before `act` runs, because `act` may open another modal window whose
                // event loop would fire this timer again and rerun `act`.
                poll->stop();
                poll->deleteLater();
                act();
                // Rejecting a window the act left open ends its exec, so the caller's blocked
                // click returns.
                if (window->isVisible()) {
                    window->reject();
                }
            } else if (deadline->hasExpired()) {
                poll->stop();
                poll->deleteLater();
                ADD_FAILURE() << window->objectName().toStdString() << " was not shown";
            }
        });
        poll->start(10);
    }

    // The reminder message window shows the fired reminder: `act` handles it.
    void whenFired(std::function<void()> act) {
        whenShown(windows.remmesfrm.get(), std::move(act));
    }
    // Waits until the message window has shown `times` times in all and is closed again.
    bool waitForFired(const int& shows, int times) {
        // `shows` is taken by reference so the increments made inside whenFired's act are seen
        // here. Requiring the window to be closed too lets the caller check the state after the
        // close. The 15 s limit outlasts whenShown's 10 s deadline.
        return support::waitUntil([&] { return shows == times && !windows.remmesfrm->isVisible(); },
                                  15s);
    }

    // "Tea" fires now, and the user deletes it from its message window: the rows below it move
    // up while a window of the Reminder Form waits. Returns whether the window came and went.
    bool fireAndDeleteTea() {
        int shows = 0;
        whenFired([&] {
            ++shows;
            // Pushed to the front so that this delete's confirmation consumes this answer before
            // any answer the outer test has already queued for the Reminder Form's own question.
            prompts.answers.push_front(true);
            in<QPushButton>(windows.remmesfrm.get(), "delbtn").click();
        });
        // Tea is due at 08:00:30. The Add dialog's defaults show the fake clock at 2026-03-02
        // 08:00, so 60 seconds puts Tea past due.
        clock.advance(60);
        return waitForFired(shows, 1);
    }
    // Tea is the first row, so deleting it moves Keep from row 1 to 0 and Old from row 2 to 1.
    static QStringList teaKeepOld() {
        return {"2026-03-02 08:00:30,Tea,True,", "2026-03-05 09:00:00,Keep,True,",
                "2026-03-06 09:00:00,Old,True,"};
    }
    QStringList names() const {
        QStringList result;
        for (int row = 0; row < core->reminders().rowCount(); ++row) {
            result << core->reminders().reminder(row).name;
        }
        return result;
    }
    // Selects a row of the Reminder Form's table as a click does.
    static void select(Treminderfrm* form, int row) {
        auto& grid = in<GridView>(form, "remgrid");
        grid.selectTableRow(row);
        emit grid.clicked(grid.currentIndex());
    }

    // Owner of every poll timer that whenShown creates.
    QObject scope;
};

// With no reminder file, both labels read "n/a", the alarm label is hidden, the timer is idle, and
// starting up does not create the file.
TEST_F(ReminderWindowTest, WithoutAFileTheDisplayShowsNoReminder) {
    start();
    EXPECT_EQ(shown("nextremindername"), "n/a");
    EXPECT_EQ(shown("nextreminderdate"), "n/a");
    EXPECT_FALSE(control<QLabel>("alarms")->isVisibleTo(windows.mainfrm.get()));
    EXPECT_FALSE(control<QTimer>("remindertimer")->isActive());
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("reminder.tlr"))));
}

// The details dialog opens with an empty name, the fake clock's date and time, and Enabled
// checked. The new reminder is appended after the existing row rather than sorted. Because
// 2026-03-03 00:00 is earlier than "Later", it becomes the next reminder shown.
TEST_F(ReminderWindowTest, AddFromTheReminderFormAppendsSavesAndArmsTheReminder) {
    writeReminders({"2026-03-05 09:00:00,Later,True,"});
    start();
    ASSERT_EQ(shown("nextremindername"), "Later");
    Treminderfrm* form = windows.reminderfrm.get();
    Tremfrm* details = windows.remfrm.get();

    // The details handler is registered before Add is clicked, because the click blocks inside the
    // details dialog's exec.
    whenShown(form, [&] {
        EXPECT_FALSE(in<QToolButton>(form, "editbtn").isEnabled());
        EXPECT_FALSE(in<QToolButton>(form, "delbtn").isEnabled());
        whenShown(details, [&] {
            EXPECT_EQ(details->windowTitle(), "Reminder Details");
            EXPECT_EQ(in<QLineEdit>(details, "rname").text(), "");
            EXPECT_EQ(in<QDateEdit>(details, "rdate").date(), QDate(2026, 3, 2));
            EXPECT_EQ(in<QTimeEdit>(details, "rtime").time(), QTime(8, 0));
            EXPECT_TRUE(in<QCheckBox>(details, "renabled").isChecked());
            in<QLineEdit>(details, "rname").setText(QStringLiteral("Standup"));
            in<QDateEdit>(details, "rdate").setDate(QDate(2026, 3, 3));
            in<QTimeEdit>(details, "rtime").setTime(QTime(0, 0));
            in<QPlainTextEdit>(details, "rcomment").setPlainText(QStringLiteral("room 4\nnotes"));
            in<QPushButton>(details, "okbtn").click();
            EXPECT_FALSE(details->isVisible());
        });
        in<QToolButton>(form, "addbtn").click();
        const Table& rows = in<GridView>(form, "remgrid").gridModel()->table();
        EXPECT_EQ(in<GridView>(form, "remgrid").model()->rowCount(), 2) << "the table shows it";
        ASSERT_EQ(rows.rowCount(), 2);
        EXPECT_EQ(rows.cell(ReminderName, 1), "Standup");
    });
    // Opens the Reminder Form modally. The call returns only when whenShown rejects the form after
    // its act.
    control<QToolButton>("calendarbtn")->click();

    // The comment's line break is stored as "|", and midnight is written as "00:00:00".
    EXPECT_EQ(stored(), fileBytes({"2026-03-05 09:00:00,Later,True,",
                                   "2026-03-03 00:00:00,Standup,True,room 4|notes"}));
    EXPECT_EQ(shown("nextremindername"), "Standup");
    EXPECT_EQ(shown("nextreminderdate"), "2026-03-03 00:00:00");
    EXPECT_TRUE(control<QLabel>("alarms")->isVisibleTo(windows.mainfrm.get()));
    EXPECT_TRUE(control<QTimer>("remindertimer")->isActive());
}

// Editing copies the row into the dialog, turning "a|b" back into two lines. Clearing the name
// makes OK refuse, and Cancel then leaves both the file and the stored row untouched.
TEST_F(ReminderWindowTest, EditWaitsForACellAndOkWithoutANameKeepsTheDialogOpen) {
    writeReminders({"2026-03-05 09:00:00,first,True,", "2026-03-06 17:45:10,second,False,a|b"});
    start();
    const QByteArray before = stored();
    Treminderfrm* form = windows.reminderfrm.get();
    Tremfrm* details = windows.remfrm.get();

    whenShown(form, [&] {
        auto& grid = in<GridView>(form, "remgrid");
        grid.selectTableRow(1);
        // Only the `clicked` signal below enables Edit. A selected row without a click is not
        // enough.
        EXPECT_FALSE(in<QToolButton>(form, "editbtn").isEnabled()) << "no cell clicked yet";
        emit grid.clicked(grid.currentIndex());
        EXPECT_TRUE(in<QToolButton>(form, "editbtn").isEnabled());
        EXPECT_TRUE(in<QToolButton>(form, "delbtn").isEnabled());

        whenShown(details, [&] {
            EXPECT_EQ(in<QLineEdit>(details, "rname").text(), "second");
            EXPECT_EQ(in<QDateEdit>(details, "rdate").date(), QDate(2026, 3, 6));
            EXPECT_EQ(in<QTimeEdit>(details, "rtime").time(), QTime(17, 45, 10));
            EXPECT_FALSE(in<QCheckBox>(details, "renabled").isChecked());
            EXPECT_EQ(in<QPlainTextEdit>(details, "rcomment").toPlainText(), "a\nb");
            in<QLineEdit>(details, "rname").clear();
            in<QPushButton>(details, "okbtn").click();
            EXPECT_TRUE(details->isVisible()) << "OK with an empty name is refused";
            in<QPushButton>(details, "cancelbtn").click();
        });
        in<QToolButton>(form, "editbtn").click();
    });
    control<QToolButton>("calendarbtn")->click();

    EXPECT_EQ(stored(), before);
    EXPECT_EQ(core->reminders().reminder(1).name, "second");
    // The next opening starts with Edit and Delete off again.
    whenShown(form, [&] { EXPECT_FALSE(in<QToolButton>(form, "editbtn").isEnabled()); });
    control<QToolButton>("calendarbtn")->click();
}

TEST_F(ReminderWindowTest, DeleteAsksAndNoOrNoSelectionLeavesTheFileAlone) {
    // "1" for Enabled: a save would write "True".
    writeReminders({"2026-03-05 09:00:00,first,1,", "2026-03-06 09:00:00,second,1,"});
    start();
    const QByteArray before = stored();
    const ino_t inode = storedInode();
    Treminderfrm* form = windows.reminderfrm.get();

    whenShown(form, [&] {
        auto& grid = in<GridView>(form, "remgrid");
        // The slot is called directly because a disabled button ignores click(). This tests the
        // slot's own guard: with no row selected, no question is asked.
        form->delbtnClick();
        EXPECT_TRUE(prompts.questions.isEmpty()) << "nothing selected, nothing asked";

        grid.selectTableRow(0);
        emit grid.clicked(grid.currentIndex());
        // "No" to the confirmation: the bytes and the inode below show that nothing was written.
        prompts.answers = {false};
        in<QToolButton>(form, "delbtn").click();
        EXPECT_EQ(prompts.questions, QStringList{"Are you sure ?"});
        EXPECT_EQ(stored(), before);
        EXPECT_EQ(storedInode(), inode);

        prompts.answers = {true};
        in<QToolButton>(form, "delbtn").click();
        EXPECT_EQ(grid.model()->rowCount(), 1);
    });
    control<QToolButton>("calendarbtn")->click();

    // After "Yes", the remaining row is saved again with its Enabled written as "True".
    EXPECT_EQ(stored(), fileBytes({"2026-03-06 09:00:00,second,True,"}));
    EXPECT_EQ(shown("nextremindername"), "second");
}

// One row selection while Tea is deleted underneath the form. `selected` is the row index before
// the deletion, and `afterDelete` lists the names expected after the form's Delete is answered
// "Yes".
struct MeanwhileCase {
    const char* name;
    int selected;
    QStringList afterDelete;
    // After OK of the dialog with the name "Kept".
    QStringList afterEdit;
};

// Makes gtest print the case's name in failure messages instead of the struct's raw bytes.
void PrintTo(const MeanwhileCase& c, std::ostream* out) {
    *out << c.name;
}

// "Tea" fires while the Reminder Form waits for an answer or the details dialog is open, and its
// message window deletes it.
class ReminderFiresMeanwhile : public ReminderWindowTest,
                               public testing::WithParamInterface<MeanwhileCase> {};

// The question hook fires Tea only on the first question, since std::exchange returns the old
// flag. So Tea is deleted while the form's "Are you sure ?" is pending. Example: row 1 is Keep,
// which becomes row 0 once Tea is gone, and the form still deletes Keep, leaving {"Old"}. With row
// 0, the selected reminder is already gone and nothing more is deleted.
TEST_P(ReminderFiresMeanwhile, DeleteAfterTheQuestionDeletesTheSelectedReminderOrNothing) {
    writeReminders(teaKeepOld());
    start();
    Treminderfrm* form = windows.reminderfrm.get();
    bool fired = false;
    // Runs when a question is asked, before it is answered.
    prompts.onQuestion = [&] {
        if (!std::exchange(fired, true)) {
            EXPECT_TRUE(fireAndDeleteTea());
        }
    };

    whenShown(form, [&] {
        select(form, GetParam().selected);
        prompts.answers = {true};
        in<QToolButton>(form, "delbtn").click();
        // The form's table shows the same rows as the stored list after the delete.
        EXPECT_EQ(in<GridView>(form, "remgrid").model()->rowCount(), GetParam().afterDelete.size());
    });
    control<QToolButton>("calendarbtn")->click();

    EXPECT_TRUE(fired);
    EXPECT_EQ(names(), GetParam().afterDelete);
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
}

// Tea is deleted while the details dialog is open. OK must write the edit to the row the selected
// reminder has moved to. When the selected reminder was Tea itself, the edit is appended as a new
// reminder at the end.
TEST_P(ReminderFiresMeanwhile, OkOfTheDetailsWritesTheEditedReminderWhereverItIsNow) {
    writeReminders(teaKeepOld());
    start();
    Treminderfrm* form = windows.reminderfrm.get();
    Tremfrm* details = windows.remfrm.get();

    whenShown(form, [&] {
        select(form, GetParam().selected);
        whenShown(details, [&] {
            // Runs inside the details handler, so the message window opens and closes on top of
            // the still-open details dialog.
            EXPECT_TRUE(fireAndDeleteTea());
            in<QLineEdit>(details, "rname").setText(QStringLiteral("Kept"));
            in<QPushButton>(details, "okbtn").click();
            EXPECT_FALSE(details->isVisible());
        });
        in<QToolButton>(form, "editbtn").click();
    });
    control<QToolButton>("calendarbtn")->click();

    EXPECT_EQ(names(), GetParam().afterEdit);
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
}

// The lambda turns each case's name into the test name's suffix.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReminderFiresMeanwhile,
    testing::Values(MeanwhileCase{"RowBelowTheFiredOne", 1, {"Old"}, {"Kept", "Old"}},
                    MeanwhileCase{"LastRow", 2, {"Keep"}, {"Keep", "Kept"}},
                    // Gone: nothing to delete, and the edit is kept as a new reminder.
                    MeanwhileCase{"TheFiredOne", 0, {"Keep", "Old"}, {"Keep", "Old", "Kept"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The message window's delete removes Tea from the list in memory but cannot save. The Reminder
// Form must show the two rows that remain, not the three it opened with.
TEST_F(ReminderWindowTest, ADeleteWhoseSaveFailsLeavesTheFormShowingTheRowsThereAre) {
    writeReminders(teaKeepOld());
    start();
    Treminderfrm* form = windows.reminderfrm.get();
    Tremmesfrm* message = windows.remmesfrm.get();
    int shows = 0;

    whenShown(form, [&] {
        auto& grid = in<GridView>(form, "remgrid");
        whenFired([&] {
            ++shows;
            // A directory at the file's path makes the following save fail.
            ASSERT_TRUE(QFile::remove(path(QStringLiteral("reminder.tlr"))));
            ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("reminder.tlr"))));
            prompts.answers = {true};
            in<QPushButton>(message, "delbtn").click();
            EXPECT_EQ(prompts.errors.size(), 1);
            // The save error leaves the message window open, so whenShown's reject closes it.
            EXPECT_TRUE(message->isVisible()) << "the error leaves it open";
            EXPECT_EQ(grid.model()->rowCount(), 2);
        });
        clock.advance(60);
        EXPECT_TRUE(waitForFired(shows, 1));
        EXPECT_EQ(grid.model()->rowCount(), 2);
    });
    control<QToolButton>("calendarbtn")->click();
    EXPECT_EQ(names(), QStringList({"Keep", "Old"}));
}

// A row appended while the message window is open has a Date text that cannot be read. The refresh
// after closing reports a ConvertError, shows "n/a" and leaves the timer stopped.
TEST_F(ReminderWindowTest, ADateTextThatStopsTheRefreshAfterTheMessageIsToldInTheTimersBox) {
    writeReminders({"2026-03-02 08:00:30,Tea,True,"});
    start();
    int shows = 0;
    whenFired([&] {
        ++shows;
        // A row whose Date text does not read in the regional format.
        core->reminders().append({QStringLiteral("next week"), QStringLiteral("Broken"), true, {}});
        // Closing is what triggers the refresh that meets the unreadable row.
        windows.remmesfrm->reject();
    });
    clock.advance(60);
    ASSERT_TRUE(waitForFired(shows, 1));
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith("ConvertError: ")) << prompts.errors[0].toStdString();
    EXPECT_EQ(shown("nextremindername"), "n/a");
    EXPECT_FALSE(control<QTimer>("remindertimer")->isActive());
}

// Due 90 seconds after the clock's start. Closing the message window leaves Tea stored as it was
// and still due. So it fires a second time without the clock moving, which is why the second
// whenFired has no advance().
TEST_F(ReminderWindowTest, AReminderDueIn90SecondsFiresOnceAndAgainAfterTheWindowIsClosed) {
    writeReminders({"2026-03-02 08:01:30,Tea,True,green|no sugar"});
    Tmainfrm& w = start();
    EXPECT_EQ(shown("nextremindername"), "Tea");
    EXPECT_EQ(shown("nextreminderdate"), "2026-03-02 08:01:30");
    EXPECT_TRUE(control<QTimer>("remindertimer")->isActive());
    Tremmesfrm* message = windows.remmesfrm.get();
    int shows = 0;

    whenFired([&] {
        ++shows;
        EXPECT_EQ(message->windowTitle(), "Reminder Message  - Tallyhour");
        EXPECT_TRUE(message->windowFlags() & Qt::WindowStaysOnTopHint);
        EXPECT_EQ(in<QLineEdit>(message, "rname").text(), "Tea");
        EXPECT_EQ(in<QDateEdit>(message, "rdate").date(), QDate(2026, 3, 2));
        EXPECT_EQ(in<QTimeEdit>(message, "rtime").time(), QTime(8, 1, 30));
        // Enabled shows unchecked in the message window, which is why OK below stores the reminder
        // disabled.
        EXPECT_FALSE(in<QCheckBox>(message, "renabled").isChecked());
        EXPECT_EQ(in<QPlainTextEdit>(message, "rcomment").toPlainText(), "green\nno sugar");
        EXPECT_FALSE(control<QTimer>("remindertimer")->isActive()) << "no tick while it shows";
        // The close box: nothing changes, and the reminder is armed again.
        message->reject();
    });
    clock.advance(90);
    ASSERT_TRUE(waitForFired(shows, 1));
    EXPECT_EQ(shown("nextremindername"), "Tea");
    EXPECT_TRUE(control<QTimer>("remindertimer")->isActive());

    // It fires again; OK without Enabled stores it disabled, and nothing is armed then.
    whenFired([&] {
        ++shows;
        in<QPushButton>(message, "okbtn").click();
        EXPECT_FALSE(message->isVisible());
    });
    ASSERT_TRUE(waitForFired(shows, 2));
    EXPECT_EQ(stored(), fileBytes({"2026-03-02 08:01:30,Tea,False,green|no sugar"}));
    EXPECT_EQ(shown("nextremindername"), "n/a");
    EXPECT_EQ(shown("nextreminderdate"), "n/a");
    EXPECT_FALSE(control<QLabel>("alarms")->isVisibleTo(&w));
    EXPECT_FALSE(control<QTimer>("remindertimer")->isActive());
    EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
}

// Both rows are due at the same moment, and the later row fires first. OK with Enabled unchecked
// stores each one disabled, so neither fires again and nothing is left to show.
TEST_F(ReminderWindowTest, TwoRemindersDueTogetherFireLaterRowFirst) {
    writeReminders({"2026-03-02 08:00:00,first row,True,", "2026-03-02 08:00:00,second row,True,"});
    start();
    QStringList fired;
    int shows = 0;
    auto okDisabled = [&] {
        ++shows;
        fired << in<QLineEdit>(windows.remmesfrm.get(), "rname").text();
        in<QPushButton>(windows.remmesfrm.get(), "okbtn").click();
    };
    whenFired(okDisabled);
    ASSERT_TRUE(waitForFired(shows, 1));
    whenFired(okDisabled);
    ASSERT_TRUE(waitForFired(shows, 2));
    EXPECT_EQ(fired, QStringList({"second row", "first row"}));
    EXPECT_EQ(shown("nextremindername"), "n/a");
}

// Each increment button adds the value in "incval" to one picker. 23:30 plus 1 hour wraps to 00:30
// and leaves the date alone. Jan 31 plus a month clamps to Feb 28. Minus 2 days gives Feb 26. An
// empty value is reset to "1", and a week then gives Mar 5. Delete only finds a reminder whose
// stored moment matches the pickers exactly.
TEST_F(ReminderWindowTest, IncrementsMoveThePickersAndDeleteFindsOnlyTheShownMoment) {
    writeReminders({"2026-01-31 23:30:00,Report,True,", "2026-04-01 08:00:00,Other,True,"});
    start();
    Tremmesfrm* message = windows.remmesfrm.get();
    int shows = 0;
    whenFired([&] {
        ++shows;
        auto& date = in<QDateEdit>(message, "rdate");
        auto& time = in<QTimeEdit>(message, "rtime");
        auto& value = in<QLineEdit>(message, "incval");
        EXPECT_EQ(value.text(), "1");
        in<QPushButton>(message, "addhourbtn").click();
        EXPECT_EQ(time.time(), QTime(0, 30)) << "wrapped past midnight";
        EXPECT_EQ(date.date(), QDate(2026, 1, 31)) << "without moving the date";
        in<QPushButton>(message, "addmonthbtn").click();
        EXPECT_EQ(date.date(), QDate(2026, 2, 28));
        value.setText(QStringLiteral("-2"));
        in<QPushButton>(message, "adddaybtn").click();
        EXPECT_EQ(date.date(), QDate(2026, 2, 26));
        value.clear();
        in<QPushButton>(message, "addweekbtn").click();
        EXPECT_EQ(value.text(), "1");
        EXPECT_EQ(date.date(), QDate(2026, 3, 5));
        value.setText(QStringLiteral("ten"));
        in<QPushButton>(message, "addminbtn").click();
        // Text that is not an integer is reported and changes nothing.
        EXPECT_EQ(prompts.errors, QStringList{"'ten' is not a valid integer value"});
        EXPECT_EQ(time.time(), QTime(0, 30));

        // The pickers no longer show the stored moment: Delete finds nothing.
        prompts.answers = {true};
        in<QPushButton>(message, "delbtn").click();
        EXPECT_TRUE(message->isVisible());
        EXPECT_EQ(core->reminders().rowCount(), 2);

        // Back at the stored moment, Delete deletes it and closes the window.
        date.setDate(QDate(2026, 1, 31));
        time.setTime(QTime(23, 30));
        prompts.answers = {true};
        in<QPushButton>(message, "delbtn").click();
        EXPECT_FALSE(message->isVisible());
    });
    ASSERT_TRUE(waitForFired(shows, 1));
    // One question for each Delete click, the one that found nothing included.
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(stored(), fileBytes({"2026-04-01 08:00:00,Other,True,"}));
    EXPECT_EQ(shown("nextremindername"), "Other");
}

// The typed value is first brought into 0..100 and then stepped. For example, "250" becomes 100
// and steps down to 99, and "-5" becomes 0 and steps up to 1. Unreadable text such as "x" ends at
// "100".
TEST_F(ReminderWindowTest, TheUpDownStepsTheValueBetween0And100) {
    create();
    Tremmesfrm* message = windows.remmesfrm.get();
    auto& value = in<QLineEdit>(message, "incval");
    struct Step {
        const char* typed;
        int by;
        const char* shown;
    };
    for (const Step& s : {Step{"1", 1, "2"}, Step{"100", 1, "100"}, Step{"0", -1, "0"},
                          Step{"-5", 1, "1"}, Step{"250", -1, "99"}, Step{"x", 1, "100"}}) {
        value.setText(QString::fromLatin1(s.typed));
        message->step(s.by);
        EXPECT_EQ(value.text(), s.shown) << s.typed << " " << s.by;
    }
}

// A row whose date cannot be read is reported once at start and nothing is shown. Reminders added
// later are kept only in memory and drive the display. Saving them is refused with a second error,
// and the file keeps its bytes.
TEST_F(ReminderWindowTest, AnUnreadableFileIsToldAtStartAndKeptAsItIs) {
    const QByteArray bytes = fileBytes({"yesterday,Tea,True,"});
    writeFile(QStringLiteral("reminder.tlr"), bytes);
    start();
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_TRUE(prompts.errors[0].startsWith("ConvertError: ")) << prompts.errors[0].toStdString();
    EXPECT_EQ(shown("nextremindername"), "n/a");

    // A reminder added in this run stays in memory; the file is not written over.
    Tremfrm* details = windows.remfrm.get();
    whenShown(windows.reminderfrm.get(), [&] {
        whenShown(details, [&] {
            in<QLineEdit>(details, "rname").setText(QStringLiteral("New"));
            in<QPushButton>(details, "okbtn").click();
            EXPECT_FALSE(details->isVisible());
        });
        in<QToolButton>(windows.reminderfrm.get(), "addbtn").click();
    });
    control<QToolButton>("calendarbtn")->click();
    ASSERT_EQ(prompts.errors.size(), 2);
    EXPECT_TRUE(prompts.errors[1].contains("is not written over"))
        << prompts.errors[1].toStdString();
    EXPECT_EQ(stored(), bytes);
    EXPECT_EQ(shown("nextremindername"), "New");
}

// The language file is copied next to an ini that selects it. Disabling the only reminder and
// refreshing leaves nothing to show, so both labels read that language's text rather than "n/a".
TEST_F(ReminderWindowTest, WithNoReminderLeftTheLabelsShowTheTranslatedNotAvailable) {
    const QString shipped = QFileInfo(QStringLiteral(__FILE__)).absolutePath() +
                            QStringLiteral("/../../tallyhour/language/German.lng");
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("language"))));
    ASSERT_TRUE(QFile::copy(shipped, path(QStringLiteral("language/German.lng"))));
    writeFile(QStringLiteral("tallyhour.ini"), "[Settings]\nLanguage=German.lng\n");
    writeReminders({"2026-03-05 09:00:00,Tee,True,"});
    start();
    EXPECT_EQ(shown("nextremindername"), "Tee");

    // Same date and name as the stored row, with Enabled now false.
    core->reminders().setReminder(
        0, {QStringLiteral("2026-03-05 09:00:00"), QStringLiteral("Tee"), false, QString()});
    core->reminderAlerts().refresh();
    EXPECT_EQ(shown("nextremindername"), "k. A.");
    EXPECT_EQ(shown("nextreminderdate"), "k. A.");
}

// The Reminder Form's layout is written to "remgrid.ini" even though the form was never shown. The
// file must mention the "TASK" column.
TEST_F(ReminderWindowTest, SaveTableConfigurationWritesTheLayoutFile) {
    create();
    windows.reminderfrm->SaveTableConfiguration1Click();
    const QByteArray layout = support::readFileBytes(path(QStringLiteral("remgrid.ini")));
    EXPECT_TRUE(layout.contains("TASK")) << layout.toStdString();
}

} // namespace
