/*
 * Supplies the fixed text of the command-line help: a title, and the lines that introduce the
 * installer and list its switches with their effects. Both functions build their text again on
 * each call and keep no state.
 */
#include "setup/engine/help_text.h"

QString helpTitle() {
    return QStringLiteral("Installer Command-Line Help");
}

// Each string is one line, in the order shown, and the empty strings are the blank lines between
// the introduction, the heading and the switch list.
QStringList helpLines() {
    return {
        QStringLiteral("This installer was created with Ostrel Setup."),
        QStringLiteral("See the Ostrel Setup web site for more information."),
        QString(),
        QStringLiteral("Command-line switches:"),
        QString(),
        QStringLiteral("/PASSIVE - Perform passive install (just notice stating installing)"),
        QStringLiteral("/SILENT or /QUIET - Perform silent install (even if error)"),
        QStringLiteral("/NORESTART - For passive/silent installs, never auto restart the computer"),
        QStringLiteral(
            "/NOAUTORUN - For passive/silent installs, do not auto run program at end of install"),
        QStringLiteral("/D=\"some path\" - For non-patch installs, specifies a different default "
                       "installation folder"),
        QStringLiteral("/SHOWLOG - Always keep log file (even on success) and show when installer "
                       "closes"),
        QStringLiteral("/CLEAR - Force allow a re-install even if installer thinks program "
                       "already installed"),
        QStringLiteral("/ALLUSERS - Change all shortcuts to be for all users on the computer"),
        QStringLiteral("/CURRENTUSER - Change all shortcuts to be for the current user only"),
        QStringLiteral("/SRN - Do not create a system restore point"),
        QStringLiteral("/SRY - Attempt to create a system restore point"),
        QStringLiteral("/BYPASSCHECKS - Bypass most prerequisite checks"),
        QStringLiteral("/DIAG - Create and show a diagnostic log"),
    };
}
