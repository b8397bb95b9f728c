/*
 * Ends a cancelled install: sets the cancelled exit code and logs the cancel and the failure. It
 * then undoes the install with the installed uninstaller, or with the rollback when that does not
 * run; upgrade data is put back only after the uninstaller ran. The log closes before
 * InstallerStop is thrown.
 */
#include "setup/engine/install_cancel.h"

#include "setup/engine/install_log.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/rollback.h"
#include "setup/engine/uninstaller_start.h"
#include "setup/engine/upgrade_processing.h"

namespace {

constexpr int kCancelledRow = 72;

} // namespace

void cancelInstall(InstallSession& session, const InstallRecord& record, InstallLog& log) {
    session.exitCode = ExitCode::Cancelled;
    log.line(QStringLiteral("**USER CANCELLED INSTALLATION!**"));
    log.line();
    log.line(QStringLiteral("**INSTALL FAILED!**"));
    if (!runInstalledUninstaller(session))
        rollBack(session, record, log);
    else
        putBackUpgradeData(record, log);
    log.close(session);
    throw InstallerStop(ExitCode::Cancelled, session.text(kCancelledRow));
}
