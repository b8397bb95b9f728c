/*
 * Drives SessionRecorder with a fake clock, scripted prompts, an in-memory record table and a view
 * that counts what it is asked to show. make writes the reminder mode and daily limit into a
 * temporary settings file, wires a RecordSink whose save callback counts calls or throws, and
 * starts ticking. runFor and jump then advance the clock and call tick the way a timer would.
 * Tests read the shown texts through fields() and the stored rows through the table, covering the
 * daily limit, pause, restart and stop records, unreadable times and marks, and the question about
 * an unfinished session.
 */
#include "platform/error.h"
#include "tallyhour/recorder/log_record.h"
#include "tallyhour/recorder/session_recorder.h"
#include "tests/support/fake_clock.h"
#include "tests/support/scripted_prompts.h"

#include <QTemporaryDir>

#include <functional>

#include <gtest/gtest.h>

namespace {

using support::FakeClock;
using support::ScriptedPrompts;

// Counts limit windows and session shows, keeps each balloon as "title|text", and can run
// whileOpen inside showLimitWindow so a test can act on the recorder during that call.
class RecordingView final : public RecorderView {
public:
    void showLimitWindow() override {
        ++limitWindows;
        if (whileOpen) {
            whileOpen();
        }
    }
    std::function<void()> whileOpen;
    void showBalloon(const QString& title, const QString& text) override {
        balloons.append(title + QStringLiteral("|") + text);
    }
    void showSession() override { ++sessionShows; }
    int limitWindows = 0;
    int sessionShows = 0;
    QStringList balloons;
};

// A recorder on a temporary settings file, an in-memory record table and a log file that
// exists unless a test says otherwise; saves are counted, not written.
class SessionRecorderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // Each test gets its own settings file in the temporary folder, read with yyyy-MM-dd dates
        // and HH:mm:ss times.
        settings.emplace(dir.filePath(QStringLiteral("tallyhour.ini")), format);
    }

    // The tests read mode 0 as no limit, 1 as a limit window and 2 as balloons; emplace replaces
    // any earlier recorder, so loops call make again for a fresh one over the same table and
    // counters.
    SessionRecorder& make(int reminderMode,
                          const QString& dailyLimit = QStringLiteral("08:00:00")) {
        settings->setInteger(QStringLiteral("ReminderMode"), reminderMode);
        settings->setText(QStringLiteral("DailyLimit"), dailyLimit);
        recorder.emplace(clock, *settings, messages, prompts,
                         RecordSink{records, [this] { return fileExists; },
                                    [this] {
                                        if (saveFails) {
                                            // With saveFails set, the save throws InOutError; a
                                            // Stop in that state is expected to pass the error on.
                                            throw InOutError("The log file is locked");
                                        }
                                        ++saves;
                                    }});
        recorder->setView(view);
        recorder->setUserName(QStringLiteral("alice"));
        recorder->setDefaults();
        recorder->setLimitLabels();
        recorder->setBreakLabel();
        recorder->setWorkType();
        recorder->startTicking();
        return *recorder;
    }

    // Ticks once per second for the given span, as the timer would.
    void runFor(qint64 seconds) {
        // Every second gets its own tick, so effects due one second after an event are seen at
        // that second.
        for (qint64 i = 0; i < seconds; ++i) {
            clock.advance(1);
            recorder->tick();
        }
    }
    // Moves the clock in one jump and ticks once.
    void jump(qint64 seconds) {
        // A jump skips the ticks in between, so anything checked only when a tick lands is seen
        // once, at the end.
        clock.advance(seconds);
        recorder->tick();
    }
    QString cell(LogField field, int row) const { return records.cell(field, row); }

    QTemporaryDir dir;
    RegionalFormat format{QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")};
    FakeClock clock;
    std::optional<Settings> settings;
    MessageTable messages;
    RecordingView view;
    ScriptedPrompts prompts;
    // Built from logRecordColumns, so the table has the columns that FieldStart up to
    // LogFieldCount index.
    Table records{logRecordColumns()};
    bool fileExists = true;
    bool saveFails = false;
    int saves = 0;
    std::optional<SessionRecorder> recorder;
};

// The clock stands at 08:00:00 on 2026-03-02, so an 8-hour limit gives an end time of 16:00:00.
TEST_F(SessionRecorderTest, SessionCrossingTheDailyLimitNotifiesOnceAndTurnsOk) {
    SessionRecorder& r = make(2);
    EXPECT_EQ(r.fields().endtime, "2026-03-02 16:00:00");

    // One second short of the limit: 07:59:59 run, 00:00:01 left and status NOK.
    jump(8 * 3600 - 1);
    EXPECT_EQ(r.fields().currentruntime, "07:59:59");
    EXPECT_EQ(r.fields().remainingtime, "00:00:01");
    EXPECT_EQ(r.fields().overtime, "n/a");
    EXPECT_EQ(r.fields().timestatus, "NOK");

    // Exactly at the limit: OK with zero overtime, but no notice yet.
    runFor(1);
    EXPECT_EQ(r.fields().overtime, "00:00:00");
    EXPECT_EQ(r.fields().remainingtime, "n/a");
    EXPECT_EQ(r.fields().timestatus, "OK");
    EXPECT_TRUE(view.balloons.isEmpty());
    EXPECT_FALSE(r.limitPassed());

    // The notice comes on the first tick past the limit, at 08:00:01 of run time.
    runFor(1);
    ASSERT_EQ(view.balloons.size(), 1);
    EXPECT_EQ(view.balloons[0], "Tallyhour|Daily worktime limit has been reached! Go home...");
    EXPECT_TRUE(r.limitPassed());

    // Twenty more minutes make overtime 00:20:01 and run time 08:20:01, with no second balloon.
    jump(20 * 60);
    EXPECT_EQ(r.fields().overtime, "00:20:01");
    EXPECT_EQ(view.balloons.size(), 1);
    EXPECT_EQ(r.trayHint(), "Tallyhour - 08:20:01");

    // Stop stores the status text as WorkTime and clears limitPassed, so the next session can be
    // told again.
    r.stop();
    ASSERT_EQ(records.rowCount(), 1);
    EXPECT_EQ(cell(FieldWorkTime, 0), "OK");
    EXPECT_EQ(cell(FieldTotalTime, 0), "08:20:01");
    EXPECT_FALSE(r.limitPassed());
}

TEST_F(SessionRecorderTest, MessageWindowModeOpensTheWindowOnceAndStopRearmsIt) {
    // With a five-second limit, ten ticks cross it once and open one window; Stop and Restart let
    // it open again.
    SessionRecorder& r = make(1, QStringLiteral("00:00:05"));
    runFor(10);
    EXPECT_EQ(view.limitWindows, 1);
    EXPECT_TRUE(view.balloons.isEmpty());
    r.stop();
    r.restart();
    runFor(10);
    EXPECT_EQ(view.limitWindows, 2);
}

TEST_F(SessionRecorderTest, StopWhileTheLimitWindowIsOpenLeavesTheNextSessionGreen) {
    SessionRecorder& r = make(1, QStringLiteral("00:00:05"));
    // Stopping inside showLimitWindow turns ticking off, and the loop checks tickRunning so it
    // stops driving ticks after that.
    view.whileOpen = [&r] { r.stop(); };
    for (int second = 0; second < 10 && r.tickRunning(); ++second) {
        runFor(1);
    }
    EXPECT_EQ(view.limitWindows, 1);
    EXPECT_EQ(r.state(), CounterState::Stopped);
    // The flag is cleared even though Stop ran while the recorder was still handling the crossing.
    EXPECT_FALSE(r.limitPassed());
}

TEST_F(SessionRecorderTest, WithoutLimitModeTheLimitTextsStayNotAvailable) {
    SessionRecorder& r = make(0);
    jump(9 * 3600);
    EXPECT_EQ(r.fields().endtime, "n/a");
    EXPECT_EQ(r.fields().remainingtime, "n/a");
    EXPECT_EQ(r.fields().overtime, "n/a");
    r.stop();
    EXPECT_EQ(cell(FieldWorkTime, 0), "n/a");
    EXPECT_TRUE(view.balloons.isEmpty());
}

TEST_F(SessionRecorderTest, PauseRestartStopAppendsMarkerAndFullRecord) {
    SessionRecorder& r = make(0);
    // PreSave holds the session's start mark, which Stop is expected to clear.
    settings->setText(QStringLiteral("PreSave"), QStringLiteral("2026-03-02 08:00:00"));
    jump(3600);
    r.pause();
    EXPECT_EQ(r.state(), CounterState::Paused);
    EXPECT_FALSE(r.tickRunning());
    EXPECT_TRUE(r.breakClockRunning());
    EXPECT_TRUE(r.restartEnabled());
    EXPECT_FALSE(r.pauseEnabled());
    EXPECT_EQ(r.fields().pauseno, "1");
    EXPECT_EQ(r.fields().totaltime, "01:00:00");

    // One breakTick after a 15-minute advance shows a break of 00:15:00.
    clock.advance(15 * 60);
    r.breakTick();
    EXPECT_EQ(r.fields().breakLabel, "00:15:00");

    // Restart after a pause stores a marker row with only the restart time, 08:00 plus one hour
    // plus 15 minutes, while the session's own start stays 08:00:00.
    r.restart();
    EXPECT_EQ(r.state(), CounterState::Counting);
    EXPECT_FALSE(r.breakClockRunning());
    ASSERT_EQ(records.rowCount(), 1);
    EXPECT_EQ(cell(FieldStart, 0), "2026-03-02 09:15:00");
    // Every field after FieldStart other than a checkbox must be empty in the marker row.
    for (int field = FieldEnd; field < LogFieldCount; ++field) {
        if (records.column(field).kind != ColumnKind::CheckBox) {
            EXPECT_TRUE(records.cell(field, 0).isEmpty()) << field;
        }
    }
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(r.fields().started, "2026-03-02 08:00:00");

    // Run time is the hour before the pause plus 30 minutes after it; the 15-minute break is not
    // counted, so the end is 09:15 plus 30 minutes, 09:45:00.
    jump(30 * 60);
    EXPECT_EQ(r.fields().currentruntime, "01:30:00");
    r.fields().comment = QStringLiteral("line one\r\nline two");
    r.stop();
    EXPECT_EQ(r.state(), CounterState::Stopped);
    EXPECT_FALSE(r.sessionOpen());
    ASSERT_EQ(records.rowCount(), 2);
    EXPECT_EQ(cell(FieldStart, 1), "2026-03-02 08:00:00");
    EXPECT_EQ(cell(FieldEnd, 1), "2026-03-02 09:45:00");
    EXPECT_EQ(cell(FieldTotalTime, 1), "01:30:00");
    EXPECT_EQ(cell(FieldPauses, 1), "1");
    EXPECT_EQ(cell(FieldUsername, 1), "alice");
    EXPECT_EQ(cell(FieldComment, 1), "line one\r\nline two");
    EXPECT_EQ(cell(FieldBreak, 1), "00:15:00");
    EXPECT_EQ(cell(FieldAuto, 1), "True");
    EXPECT_EQ(cell(FieldModified, 1), "False");
    EXPECT_EQ(cell(FieldHoliday, 1), "False");
    EXPECT_EQ(saves, 2);
    // Stop clears the start mark and records the day in LastDate.
    EXPECT_EQ(settings->text(QStringLiteral("PreSave")), "");
    EXPECT_EQ(settings->date(QStringLiteral("LastDate"), {}), QDate(2026, 3, 2));
    // Counters reset; the session's start and end stay for the next Restart.
    EXPECT_EQ(r.fields().currentruntime, "00:00:00");
    EXPECT_EQ(r.fields().pauseno, "0");
    EXPECT_EQ(r.fields().breakLabel, "00:00:00");
    EXPECT_TRUE(r.fields().comment.isEmpty());
    EXPECT_EQ(r.fields().stopped, "2026-03-02 09:45:00");

    // Restart after Stop begins a new session.
    clock.advance(60);
    // One minute after the stop at 09:45:00, the new session starts at 09:46:00.
    r.restart();
    EXPECT_EQ(r.fields().started, "2026-03-02 09:46:00");
    EXPECT_TRUE(r.fields().stopped.isEmpty());
    EXPECT_TRUE(r.sessionOpen());
}

TEST_F(SessionRecorderTest, StopStoresNothingWithoutFileOrWithNoSaving) {
    for (bool noSaving : {false, true}) {
        // The first pass has no file, and the second has the file but No saving ticked.
        SCOPED_TRACE(noSaving ? "No saving ticked" : "file deleted");
        SessionRecorder& r = make(0);
        fileExists = noSaving;
        r.fields().noSaving = noSaving;
        settings->setText(QStringLiteral("PreSave"), QStringLiteral("2026-03-02 08:00:00"));
        jump(600);
        r.stop();
        EXPECT_EQ(records.rowCount(), 0);
        EXPECT_EQ(saves, 0);
        // Nothing is stored, and the start mark stays so the session's start is not lost; the
        // counters still reset.
        EXPECT_EQ(settings->text(QStringLiteral("PreSave")), "2026-03-02 08:00:00");
        EXPECT_EQ(r.fields().currentruntime, "00:00:00");
    }
}

// What the application tracker hears of the session.
class RecordingListener final : public SessionListener {
public:
    void sessionPaused() override { heard.append(QStringLiteral("paused")); }
    void sessionRestarted() override { heard.append(QStringLiteral("restarted")); }
    void sessionSaved() override { heard.append(QStringLiteral("saved")); }
    QStringList heard;
};

TEST_F(SessionRecorderTest, TheListenerHearsPausesRestartsAndOnlyStopsThatSaved) {
    SessionRecorder& r = make(0);
    RecordingListener listener;
    r.setListener(&listener);
    r.pause();
    r.restart();
    r.stop();
    EXPECT_EQ(listener.heard, (QStringList{"paused", "restarted", "saved"}));

    listener.heard.clear();
    // Each round restarts and then stops without saving, because of No saving, a missing file or a
    // thrown save; only the restart may be heard.
    for (const char* why : {"no saving", "no file", "failed save"}) {
        SCOPED_TRACE(why);
        r.restart();
        r.fields().noSaving = QString::fromLatin1(why) == "no saving";
        fileExists = QString::fromLatin1(why) != "no file";
        saveFails = QString::fromLatin1(why) == "failed save";
        if (saveFails) {
            EXPECT_THROW(r.stop(), InOutError);
        } else {
            r.stop();
        }
        EXPECT_EQ(listener.heard, QStringList{"restarted"});
        listener.heard.clear();
    }
    // The recorder is a fixture member and outlives this local listener, so the listener is
    // detached before it goes.
    r.setListener(nullptr);
}

TEST_F(SessionRecorderTest, SessionPastADayShowsRemainderAndWholeDays) {
    SessionRecorder& r = make(0);
    // 26 hours and 5 seconds show as one whole day and a remainder of 02:00:05.
    jump(26 * 3600 + 5);
    EXPECT_EQ(r.fields().currentruntime, "02:00:05");
    EXPECT_EQ(r.fields().days, "1");
    r.stop();
    EXPECT_EQ(cell(FieldDays, 0), "1");
    EXPECT_EQ(cell(FieldTotalTime, 0), "02:00:05");
}

TEST_F(SessionRecorderTest, UnreadableStartTextPausesTheSessionWithAnErrorBox) {
    SessionRecorder& r = make(0);
    // Once the restart text is garbled, the next tick cannot read it: the session pauses, the
    // break clock runs, and one ConvertError box quotes the text.
    r.fields().restart = QStringLiteral("yesterday-ish");
    jump(1);
    EXPECT_EQ(r.state(), CounterState::Paused);
    EXPECT_FALSE(r.tickRunning());
    EXPECT_TRUE(r.breakClockRunning());
    ASSERT_EQ(prompts.errors.size(), 1);
    EXPECT_EQ(prompts.errors[0], "ConvertError: 'yesterday-ish' is not a valid date and time");
}

// The timers keep firing while an error box is open; every such tick must not stack another
// box on top (the error would repeat each second).
class NestedTickPrompts final : public Prompts {
public:
    bool question(const QString&) override { return false; }
    void notice(const QString&) override {}
    // Calls duringBox at most four times, for error counts 1 to 4, so nested timer calls happen
    // while the box is open; the cap keeps a guard that fails from recursing without end.
    void errorBox(const QString& text) override {
        errors.append(text);
        if (errors.size() < 5) {
            duringBox();
        }
    }
    std::function<void()> duringBox;
    QStringList errors;
};

TEST_F(SessionRecorderTest, TicksDuringTheErrorBoxOpenNoFurtherBox) {
    struct Case {
        const char* name;
        bool paused;
        // Points to the SessionFields text to garble, and timer points to tick or breakTick.
        QString SessionFields::*broken;
        void (SessionRecorder::*timer)();
        // The guard performs Pause, which cannot read a garbled pause count either.
        bool garbledPauseCount;
    };
    for (const Case& c :
         {Case{"tick", false, &SessionFields::restart, &SessionRecorder::tick, false},
          Case{"break clock", true, &SessionFields::breaktime, &SessionRecorder::breakTick, false},
          Case{"tick, Pause fails too", false, &SessionFields::restart, &SessionRecorder::tick,
               true},
          Case{"break clock, Pause fails too", true, &SessionFields::breaktime,
               &SessionRecorder::breakTick, true}}) {
        SCOPED_TRACE(c.name);
        // make supplies the settings and fixture state; the recorder under test is a separate one
        // built on the nested prompts.
        make(0);
        NestedTickPrompts nested;
        SessionRecorder r(clock, *settings, messages, nested,
                          RecordSink{records, [] { return true; }, [] {}});
        r.setView(view);
        r.setDefaults();
        r.startTicking();
        if (c.paused) {
            r.pause();
        }
        nested.duringBox = [&] {
            clock.advance(1);
            (r.*c.timer)();
        };
        // The chosen field is garbled only after the pause, so the first timer call is the one
        // that meets it.
        r.fields().*c.broken = QStringLiteral("garbled");
        if (c.garbledPauseCount) {
            r.fields().pauseno = QStringLiteral("many");
        }
        clock.advance(1);
        // Exactly one box despite the nested timer calls, and no exception escapes, even when the
        // pause that follows cannot read the pause count "many".
        EXPECT_NO_THROW((r.*c.timer)());
        EXPECT_EQ(nested.errors.size(), 1);
        EXPECT_FALSE(r.tickRunning());
        EXPECT_EQ(r.state(), CounterState::Paused);
    }
}

// The limit gives 16:00:00 at first, and a 30-minute break moves the end to 16:30:00.
TEST_F(SessionRecorderTest, RestartMovesTheEndTimeByTheBreaks) {
    SessionRecorder& r = make(2);
    jump(3600);
    r.pause();
    clock.advance(1800);
    r.breakTick();
    r.restart();
    EXPECT_EQ(r.fields().endtime, "2026-03-02 16:30:00");
}

TEST_F(SessionRecorderTest, UnfinishedSessionIsContinuedOrReplaced) {
    struct Case {
        const char* name;
        bool answer;
        QString expectedStart;
        QString expectedPreSave;
        bool expectedModified;
    };
    const QString old = QStringLiteral("2026-03-01 22:00:00");
    const QString now = QStringLiteral("2026-03-02 08:00:00");
    // "Yes" keeps the old start as start, restart and mark, and sets modified; "no" puts the
    // current time in all three.
    for (const Case& c : {Case{"yes continues", true, old, old, true},
                          Case{"no discards", false, now, now, false}}) {
        SCOPED_TRACE(c.name);
        SessionRecorder& r = make(0);
        settings->setText(QStringLiteral("PreSave"), old);
        prompts.answers = {c.answer};
        r.preSave();
        EXPECT_EQ(r.fields().started, c.expectedStart);
        EXPECT_EQ(r.fields().restart, c.expectedStart);
        EXPECT_EQ(r.fields().modified, c.expectedModified);
        EXPECT_EQ(settings->text(QStringLiteral("PreSave")), c.expectedPreSave);
    }
    // One question is asked per case, and the first one is checked word for word.
    EXPECT_EQ(prompts.questions.size(), 2);
    EXPECT_EQ(prompts.questions[0],
              "Unfinished entry has been found. Would you like to use it for the current "
              "calculation as starting time? In case of NO, this entry will be deleted!");
}

TEST_F(SessionRecorderTest, StopRightAfterContinuingStoresTheWholeSession) {
    SessionRecorder& r = make(0);
    runFor(10);
    settings->setText(QStringLiteral("PreSave"), QStringLiteral("2026-03-01 22:00:00"));
    prompts.answers = {true};
    r.preSave();
    // Continuing from 22:00 the day before, with the clock at 08:00:10, gives a run of 10:00:10.
    EXPECT_EQ(r.fields().currentruntime, "10:00:10");
    r.stop();
    ASSERT_EQ(records.rowCount(), 1);
    EXPECT_EQ(cell(FieldStart, 0), "2026-03-01 22:00:00");
    EXPECT_EQ(cell(FieldEnd, 0), "2026-03-02 08:00:10");
    EXPECT_EQ(cell(FieldTotalTime, 0), "10:00:10");
    EXPECT_EQ(cell(FieldModified, 0), "True");
}

TEST_F(SessionRecorderTest, ASessionBegunByRestartAfterStopIsMarkedUnfinished) {
    SessionRecorder& r = make(0);
    runFor(5);
    // Stop and Restart before the pre-save step: that step marks the new session, asking nothing.
    r.stop();
    // Stop came at 08:00:05, so Restart at 08:00:07 gives the new session's start, which preSave
    // then writes as the mark.
    clock.advance(2); // the tick is off while stopped
    r.restart();
    EXPECT_EQ(settings->text(QStringLiteral("PreSave")), "");
    r.preSave();
    EXPECT_TRUE(prompts.questions.isEmpty());
    EXPECT_EQ(settings->text(QStringLiteral("PreSave")), "2026-03-02 08:00:07");

    runFor(60);
    r.stop();
    EXPECT_EQ(settings->text(QStringLiteral("PreSave")), "");
    // The second Stop came at 08:01:07; this time Restart writes the mark itself at 08:01:10.
    clock.advance(3);
    r.restart();
    EXPECT_EQ(settings->text(QStringLiteral("PreSave")), "2026-03-02 08:01:10");
    // A pause and a restart within one session keep the session's own mark.
    r.pause();
    runFor(3);
    r.restart();
    EXPECT_EQ(settings->text(QStringLiteral("PreSave")), "2026-03-02 08:01:10");
}

// Marks in the settings file that no longer read as they were written (edited by hand, or
// written under another regional format) must not stop the counting or take the place of the
// running session's start; the next Stop stores that session and writes both marks afresh.
struct UnreadableMark {
    const char* name;
    const char* key;
    QString text;
    // The error box names the text that could not be taken up.
    bool reported;
};

// gtest prints the parameter by its name instead of dumping its fields.
void PrintTo(const UnreadableMark& mark, std::ostream* out) {
    *out << mark.name;
}

class UnreadableMarkTest : public SessionRecorderTest,
                           public testing::WithParamInterface<UnreadableMark> {};

TEST_P(UnreadableMarkTest, TheRunningSessionCountsOnAndIsStored) {
    SessionRecorder& r = make(2);
    settings->setText(QString::fromLatin1(GetParam().key), GetParam().text);
    const QString ownStart = r.fields().started;
    // Whatever the user would answer if asked: a text that is no moment cannot be continued.
    prompts.answers = {true};
    // Ten seconds of counting before preSave and five after must add up to 00:00:15 with no gap.
    runFor(10);
    ASSERT_NO_THROW(r.preSave());

    EXPECT_TRUE(prompts.questions.isEmpty());
    // A PreSave text that cannot be read gives one ConvertError box quoting it; an unreadable
    // LastDate is passed over with no box.
    if (GetParam().reported) {
        ASSERT_EQ(prompts.errors.size(), 1);
        EXPECT_TRUE(prompts.errors[0].startsWith("ConvertError: "));
        EXPECT_TRUE(prompts.errors[0].contains(GetParam().text)) << prompts.errors[0].toStdString();
    } else {
        EXPECT_TRUE(prompts.errors.isEmpty()) << prompts.errors.join(u'\n').toStdString();
    }
    EXPECT_EQ(r.fields().started, ownStart);
    EXPECT_FALSE(r.fields().modified);
    EXPECT_EQ(settings->text(QStringLiteral("PreSave")), ownStart) << "a kill from now on is safe";

    runFor(5);
    EXPECT_EQ(r.state(), CounterState::Counting);
    EXPECT_EQ(r.fields().currentruntime, "00:00:15");
    r.stop();
    ASSERT_EQ(records.rowCount(), 1);
    EXPECT_EQ(cell(FieldStart, 0), ownStart);
    EXPECT_EQ(cell(FieldTotalTime, 0), "00:00:15");
    EXPECT_EQ(cell(FieldModified, 0), "False");
    EXPECT_EQ(settings->text(QStringLiteral("PreSave")), "");
    // Stop writes LastDate afresh in the yyyy-MM-dd format.
    EXPECT_EQ(settings->text(QStringLiteral("LastDate")), "2026-03-02");
}

// The PreSave texts use another date order, a twelve-hour clock or an hour out of range; none of
// them reads under the format the fixture sets.
INSTANTIATE_TEST_SUITE_P(
    Marks, UnreadableMarkTest,
    testing::Values(
        UnreadableMark{"PreSaveEditedByHand", "PreSave", QStringLiteral("this morning"), true},
        UnreadableMark{"PreSaveOfAnotherRegion", "PreSave", QStringLiteral("01.03.2026 22:00:00"),
                       true},
        UnreadableMark{"PreSaveWithTwelveHourClock", "PreSave",
                       QStringLiteral("3/1/2026 10:00:00 PM"), true},
        UnreadableMark{"PreSaveTimeOutOfRange", "PreSave", QStringLiteral("2026-03-01 25:00:00"),
                       true},
        UnreadableMark{"LastDateEditedByHand", "LastDate", QStringLiteral("yesterday"), false},
        UnreadableMark{"LastDateOfAnotherRegion", "LastDate", QStringLiteral("01.03.2026"), false}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
