#pragma once

#include <QTime>

class Settings;

// The general options that the settings window edits, as the settings file holds them.
struct GeneralOptions {
    bool minStart = false;
    QTime dailyLimit{8, 0, 0};
    // 0 no limit notice and no end-time calculation, 1 message box, 2 tray balloon.
    int reminderMode = 0;
    // Shown only: the start-with-the-session button keeps it.
    bool winStart = false;
    bool checkForUpdates = false;
    // Shown unticked when the key is missing, although Exit then asks.
    bool confirmExit = false;
    bool showLastRecord = false;
    bool makeBackup = false;
    bool overWriteBackup = true;

    static GeneralOptions read(const Settings& settings);
};

// OK of the settings window: writes every option in one replace of the settings file, all of
// them or, with InOutError, none. The session recorder takes up the daily limit and the
// notification mode afterwards (SessionRecorder::limitSettingsChanged).
void storeGeneralOptions(const GeneralOptions& options, Settings& settings);
