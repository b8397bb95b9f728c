#pragma once

#include "platform/clock.h"
#include "platform/regional_format.h"
#include "platform/window_programs.h"
#include "tallyhour/tracking/program_list.h"
#include "tallyhour/tracking/running_minutes.h"
#include "tallyhour/tracking/usage_files.h"
#include "tallyhour/tracking/usage_table.h"

#include <QString>

#include <optional>

class Prompts;
class Settings;

// What the tracker asks of the window that shows it.
class TrackerView {
public:
    virtual ~TrackerView() = default;
    // The sample timer, the indicator, the lists or the running minutes changed: show them.
    virtual void showTracker() = 0;
    // The usage table changed (read at start, a committed session): show it.
    virtual void showUsage() = 0;
    // The "New Application Detected" question for one program: true to track it, false not to,
    // nullopt when the dialog was closed without an answer.
    virtual std::optional<bool> askToTrack(const QString& program) = 0;
};

// The policy for programs on neither list ("NewAppTrack").
enum class NewProgramPolicy { Track = 0, DoNotTrack = 1, Ask = 2 };

// The application tracker: while a working session is counted it samples once a minute which
// programs own the desktop's windows, counts a minute for each of them that is on the tracked
// list, and puts programs on neither list onto one by the policy. When a Stop saves its record,
// the tracking session becomes a row of the application usage table, which is written to disk.
// "AppTrack" switches it on; its files lie in the data folder.
class AppTracker {
public:
    AppTracker(Settings& settings, const Clock& clock, const RegionalFormat& format,
               Prompts& prompts, WindowPrograms& programs, QString dataFolder);
    AppTracker(const AppTracker&) = delete;
    AppTracker& operator=(const AppTracker&) = delete;

    // The window that shows the tracker; until one is set, nothing is shown or asked.
    void setView(TrackerView& view) { view_ = &view; }
    void clearView();

    // The sample timer runs; the indicator shows.
    bool sampling() const { return sampling_; }
    bool indicatorShown() const { return indicatorShown_; }
    // The moment the open tracking session began; empty while none is open.
    const QString& startText() const { return startText_; }
    const ProgramList& tracked() const { return tracked_; }
    const ProgramList& untracked() const { return untracked_; }
    RunningMinutes& runningMinutes() { return running_; }
    const RunningMinutes& runningMinutes() const { return running_; }
    UsageTable& usage() { return usage_; }
    const UsageTable& usage() const { return usage_; }

    bool trackingOn() const;
    NewProgramPolicy policy() const;
    void setPolicy(NewProgramPolicy policy);

    // Program start: the timer as "AppTrack" says, then the usage table from its files. Throws
    // what reading the files throws; such files are left as they are and no commit of this run
    // writes over them.
    void startUp();
    // The timer's tick. Errors turn the timer off and show the error box.
    void sample();
    // The tracking switch: stores the setting and runs or stops the timer; the first switch-on of
    // a run samples at once.
    void setTracking(bool on);

    // Following the working session: no samples during a pause, samples again after Restart, and
    // a Stop that saved its record commits the tracking session (errors in an error box).
    void sessionPaused();
    void sessionRestarted();
    void sessionSaved();

    // The lists as the user edits them; each change is saved at once. Names are as listed.
    void moveToUntracked(const QString& name);
    void moveToTracked(const QString& name);
    void removeTracked(const QString& name);
    void removeUntracked(const QString& name);

private:
    void sampleSteps();
    // Puts a new program on a list by the policy; false when the session paused or stopped while
    // the question was open.
    bool classify(const QString& program);
    bool ask(const QString& program);
    void commit();
    void setTimer(bool on);
    void show();
    void showUsage();
    QString trackedFile() const;
    QString untrackedFile() const;

    Settings& settings_;
    const Clock& clock_;
    const RegionalFormat& format_;
    Prompts& prompts_;
    WindowPrograms& programs_;
    QString folder_;
    UsageFiles files_;
    TrackerView* view_;

    bool sampling_ = false;
    bool indicatorShown_ = false;
    bool switchedOn_ = false;
    // The answer of the last "New Application Detected" dialog of this run.
    bool lastAnswer_ = false;
    // A question is open; a pause, a commit or a switch-off meanwhile keeps the timer off after it.
    bool asking_ = false;
    bool haltedWhileAsking_ = false;
    // Why the usage files must not be written in this run; empty when they may.
    QString damage_;
    QString startText_;
    ProgramList tracked_;
    ProgramList untracked_;
    RunningMinutes running_;
    UsageTable usage_;
};
