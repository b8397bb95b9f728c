#include "setup/engine/end_of_run.h"

#include "setup/engine/install_session.h"

#include <QFile>

void endOfRun(InstallSession& session) {
    for (const QString& path : std::as_const(session.temporaryFiles))
        QFile::remove(path);
    session.temporaryFiles.clear();

    const bool showLog = session.showLogAtEnd || session.switches.has(u"/SHOWLOG");
    if (showLog && !session.installLogPath.isEmpty() && QFile::exists(session.installLogPath))
        session.openDocument(session.installLogPath);
}
