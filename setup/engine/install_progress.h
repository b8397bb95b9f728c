#pragma once

#include <QString>

#include <chrono>

// What the windows show while the install runs: a passive run its InstallMSG window with the
// message, a normal run the install window's title and, with SHOWPROGRESSBAR, its progress bar.
struct InstallProgress {
    bool passive = false;
    QString title;   // the product title
    QString message; // InstallMSG: row 20, a blank, the product title, row 21
    bool bar = false;
    int done = 0; // files copied
    int total = 0;
    // A cancel is taken now: while files remain to be copied, and again once the uninstall
    // information file exists (the installed uninstaller then takes the install back).
    bool cancellable = false;
};

// How much longer the install's progress stays on show once the install took `took`, so that
// the user sees it: an install that took less than 3 seconds waits 1 more (3 with the animation,
// which this installer does not have), one second longer when it took less than 1.5 seconds; a
// progress bar is shown filled for 1 second more.
std::chrono::milliseconds minimumVisibleWait(std::chrono::milliseconds took, bool bar);
