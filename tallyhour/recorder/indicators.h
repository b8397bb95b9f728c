#pragma once

#include "tallyhour/recorder/settings.h"

// The main window's indicator images that follow the settings.
struct Indicators {
    bool reminder = false;    // the daily-limit notice is on
    bool updatecheck = false; // updates are looked for at start
    bool showrecord = false;  // the last record is shown at the next start
    bool backupimg = false;   // backups are made automatically

    static Indicators fromSettings(const Settings& settings);
};
