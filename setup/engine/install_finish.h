#pragma once

#include <QString>

class InstallSession;

// The end of a successful install: the finish state of the wizard and the classic InstSuccess
// window, what their OK does ("Finishing"), and the end of passive and silent runs.

// A check box of the finish state.
struct FinishBox {
    bool visible = false;
    bool checked = false;
    QString text;
};

struct FinishContent {
    QString caption;       // "Install Successful" (row 30)
    QString title;         // the product title in row 31
    FinishBox openProgram; // OPENPROGRAM names a program; checked unless <UNCHECKED>
    FinishBox openReadme;  // OPENREADME names a file (row 63); the same rule
    // When a restart is required, these two instead of the two boxes above: row 47 and the box
    // "Do not restart now - I will restart later" (row 41).
    QString restartText;
    FinishBox noRestart;
    QString ok;
};

// The boxes as the user left them.
struct FinishAnswer {
    bool openProgram = false;
    bool openReadme = false;
    bool noRestart = false;
};

FinishContent finishContent(const InstallSession& session);

// OK on the finish state: the MSGONSUCCESSEND message; the restart when its box is shown and
// unchecked; the program and the readme when their boxes are checked; the OPENURLINSTALL page.
// Leaves the run's exit code in session.exitCode: 0, or ExitCode::RestartRequired while the
// restart is pending.
void finishInstall(InstallSession& session, const FinishContent& content,
                   const FinishAnswer& answer);

// The finish state closed without OK: only the OPENURLINSTALL page opens.
void closeFinished(InstallSession& session);

// A passive or silent run after its install: a required restart is left pending with "/IU" or
// "/NORESTART" and requested otherwise; without one the OPENPROGRAM program starts unless
// "/NOAUTORUN". Leaves the exit code as finishInstall() does.
void finishUnattended(InstallSession& session);

// OPENURLINSTALL "<RANDOM>" n opens the page with a chance of 1 in n: draw is uniform in [0, n).
// n of 0 or 1 always opens it.
bool urlDrawn(int randomN, quint32 draw);
