/*
 * Starts the installed uninstaller on the uninstall information file with "/AUTO" and blocks until
 * it exits; returns false without starting anything when either file is missing or the process
 * cannot start.
 */
#include "setup/engine/uninstaller_start.h"

#include "setup/engine/install_session.h"

#include <QFileInfo>
#include <QProcess>

bool runInstalledUninstaller(const InstallSession& session) {
    const QString& information = session.files.uninstallInformation;
    const QString& uninstaller = session.files.uninstaller;
    if (information.isEmpty() || uninstaller.isEmpty() || !QFileInfo(information).isFile() ||
        !QFileInfo(uninstaller).isExecutable())
        return false;
    QProcess process;
    process.setWorkingDirectory(session.program.path);
    process.start(uninstaller, {information, QStringLiteral("/AUTO")});
    if (!process.waitForStarted())
        return false;
    // No timeout, and the exit code is not read: true means only that the uninstaller started and
    // ended.
    process.waitForFinished(-1);
    return true;
}
