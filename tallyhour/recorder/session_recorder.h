#pragma once

#include "platform/clock.h"
#include "tallyhour/recorder/message_table.h"
#include "tallyhour/recorder/session_texts.h"
#include "tallyhour/recorder/settings.h"
#include "ui/grid/table.h"

#include <functional>

class Prompts;

// What the recorder asks of the window that shows it.
class RecorderView {
public:
    virtual ~RecorderView() = default;
    // The daily-limit message window. It must not block: the tick goes on while it is open.
    virtual void showLimitWindow() = 0;
    virtual void showBalloon(const QString& title, const QString& text) = 0;
    // The session's state changed inside a tick, before an error box will be shown: the
    // controls must show it first.
    virtual void showSession() = 0;
};

// What follows the session's counting besides its window: the application tracker samples only
// while the session counts and commits its own session when a Stop saves the record.
class SessionListener {
public:
    virtual ~SessionListener() = default;
    virtual void sessionPaused() = 0;
    virtual void sessionRestarted() = 0;
    // A Stop saved its record.
    virtual void sessionSaved() = 0;
};

// Where the session's records go: the main record table and the current log database file.
struct RecordSink {
    Table& records;
    std::function<bool()> fileExists;
    // Scrambled save of the main record table to the current log database file.
    std::function<void()> save;
};

enum class CounterState { Counting, Paused, Stopped };

// The texts of the running session, as the main window shows them. They are the state: every
// computation reads them back, so editing a text changes the session.
struct SessionFields {
    QString started, restart, paused, stopped, totaltime, pauseno, breaktime;
    QString breakLabel, currentruntime, days, currenttime;
    QString endtime, remainingtime, overtime, timestatus;
    QString comment;
    bool modified = false;
    bool workType = false;
    bool noSaving = false;
};

// Counts the working time of the session second by second against the daily limit and turns
// it into a log record at Stop.
class SessionRecorder {
public:
    SessionRecorder(const Clock& clock, Settings& settings, const MessageTable& messages,
                    Prompts& prompts, RecordSink sink);
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    // The window that shows the session; until one is set, notices go nowhere.
    void setView(RecorderView& view) { view_ = &view; }
    void clearView();
    // Told of pauses, restarts and saving stops; one at a time.
    void setListener(SessionListener* listener) { listener_ = listener; }

    SessionFields& fields() { return f_; }
    const SessionFields& fields() const { return f_; }
    CounterState state() const { return state_; }
    bool sessionOpen() const { return sessionOpen_; }
    bool limitPassed() const { return limitPassed_; }
    bool tickRunning() const { return tickRunning_; }
    bool breakClockRunning() const { return breakRunning_; }
    bool pauseEnabled() const { return state_ == CounterState::Counting; }
    bool restartEnabled() const { return state_ != CounterState::Counting; }
    bool stopEnabled() const { return state_ != CounterState::Stopped; }
    const QString& trayHint() const { return trayHint_; }

    // The user whose name goes into the records.
    void setUserName(QString name) { userName_ = std::move(name); }

    // Steps of window creation: the session counts from the moment the window is created.
    void setDefaults();
    void setLimitLabels();
    void setBreakLabel();
    void setWorkType();
    // Loads the daily limit value from the settings when the limit display is on.
    void loadDailyLimit();
    // The start sequence turns the tick on.
    void startTicking() { tickRunning_ = true; }

    // Timer ticks; each runs under its own error guard.
    void tick();
    void breakTick();

    void pause();
    void restart();
    void stop();

    // Expected end of work from the session start, the limit and the breaks so far.
    void updateEndTime();
    // The unfinished-session recovery: a run that ended without Stop left the start of its
    // session in "PreSave"; the user may continue that session. A mark that does not read as a
    // moment is not offered: the running session takes its place and an error box names it.
    void preSave();
    // Marks the session unfinished ("PreSave" := its start) unless a mark is there already, so
    // that a run that ends without a saving Stop offers it at the next start. A Stop whose save
    // fails marks it too.
    void markUnfinished();
    // The settings window changed the daily limit or the notification mode: the notice may come
    // again, the running time shows as within the limit, and the expected end follows the new
    // limit; with the mode off the limit fields read "n/a".
    void limitSettingsChanged();

private:
    void tickSteps();
    // Expected end := session start + daily limit + breaks so far.
    void setEndTime();
    void breakSteps();
    void showError(const std::exception& error);
    // The error guard of the timers: Pause, then the error box.
    void pauseAndReport(const std::exception& error);
    QString now() const;

    const Clock& clock_;
    Settings& settings_;
    const MessageTable& messages_;
    RecorderView* view_;
    SessionListener* listener_ = nullptr;
    Prompts& prompts_;
    RecordSink sink_;
    QString userName_;
    SessionTexts texts_;

    SessionFields f_;
    CounterState state_ = CounterState::Counting;
    bool sessionOpen_ = true;
    bool tickRunning_ = false;
    bool breakRunning_ = false;
    bool limitNoticeGiven_ = false;
    bool limitPassed_ = false;
    bool reportingError_ = false;
    // The pre-save step has run: from then on a session begun by Restart marks itself.
    bool preSaveDone_ = false;
    qint64 dailyLimitSeconds_ = 0;
    QString trayHint_ = QStringLiteral("Tallyhour");
};
