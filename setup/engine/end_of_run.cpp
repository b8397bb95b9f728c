/*
 * Removes the run's temporary files, then opens the install log when asked to.
 */
#include "setup/engine/end_of_run.h"

#include "setup/engine/install_session.h"

#include <QFile>

void endOfRun(InstallSession& session) {
    for (const QString& path : std::as_const(session.files.temporary))
        QFile::remove(path);
    // The list is cleared so that a repeated call deletes nothing twice.
    session.files.temporary.clear();

    const bool showLog = session.files.showLogAtEnd || session.mode.switches.has(u"/SHOWLOG");
    // An empty path is ruled out before the existence check.
    if (showLog && !session.files.installLog.isEmpty() && QFile::exists(session.files.installLog))
        session.openDocument(session.files.installLog);
}
