/*
 * Writes only the install log's header and marks the log for display.
 */
#include "setup/engine/diagnostic_log.h"

#include "setup/engine/install_log.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"

void writeDiagnosticLog(InstallSession& session) {
    InstallLog log(session.clock());
    if (!log.open(session))
        throw InstallerStop(ExitCode::LogNotCreated,
                            QStringLiteral("The diagnostic log file could not be created."));
    log.writeHeader(session);
    // This flag is set before closing, so endOfRun opens the log afterwards.
    session.files.showLogAtEnd = true;
    log.close(session);
}
