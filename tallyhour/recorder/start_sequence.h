#pragma once

#include "tallyhour/recorder/indicators.h"

#include <QString>

class FormsLanguage;
class ProgramCore;

// What the start sequence asks of the main window.
class StartView {
public:
    virtual ~StartView() = default;
    virtual int windowHeight() const = 0;
    virtual QString caption() const = 0;
    virtual void setCaption(const QString& caption) = 0;
    virtual void showBalloon(const QString& title, const QString& text) = 0;
    // The translation of every window, for the language choice.
    virtual FormsLanguage& formsLanguage() = 0;
    virtual void showIndicators(const Indicators& indicators) = 0;
    virtual void hideBackupIndicator() = 0;
    // One-shot timers: the start sequence one second after the window shows, the backup step
    // ten seconds after that. Each fires once and is off again when its handler runs.
    virtual void armStarter() = 0;
    virtual void armBackupTimer() = 0;
    virtual void hideToTray() = 0;
    // The automatic update check, in its silent variant; returns when it is done.
    virtual void checkForUpdates() = 0;
    // The "Record Details" dialog on a row of the main record table; returns when it closes.
    virtual void showLastRecord(int row) = 0;
    // The holiday dialog for the missing work day the check has just stored; returns when it
    // closes.
    virtual void showMissingWorkDay() = 0;
    // The application tracker's start: its timer, and its usage table from the files.
    virtual void startAppTracker() = 0;
    // The session recorder changed: show it (and run the timers it asks for).
    virtual void showSession() = 0;
};

// The steps of program start, each writing its tag to the start log: window creation, window
// shown, the one-shot start sequence and the backup step. Each of the four runs under one error
// guard: an error shows one error box and skips the rest of that stage, and the program goes on.
// The start log is saved over "log.ini" at the end of each stage.
class StartSequence {
public:
    StartSequence(ProgramCore& core, StartView& view) : core_(core), view_(view) {}

    // Window creation: the log database, the session's defaults, the user, the language, the
    // limit display and the indicators.
    void formCreate();
    // Window shown: loads the reminders and arms the start sequence.
    void formShow();
    // The start sequence: the session tick, the start-up checks, the tray, the backup timer.
    void starterTimer();
    // The backup step and the offer to continue an unfinished session.
    void backuptimerTimer();

private:
    void tag(const char* tag);
    void loadReminders();

    ProgramCore& core_;
    StartView& view_;
};
