/*
 * Runs "systemctl reboot" and waits up to a minute for it to finish.
 */
#include "platform/system_restart.h"

#include <QProcess>

void SystemctlRestart::restartComputer() {
    QProcess systemctl;
    systemctl.start(QStringLiteral("systemctl"), {QStringLiteral("reboot")});
    if (!systemctl.waitForFinished(60000) || systemctl.exitStatus() != QProcess::NormalExit ||
        systemctl.exitCode() != 0) {
        // A failed start is named as such; a timeout, crash or nonzero exit reports what systemctl
        // wrote to standard error instead.
        const QString reason =
            systemctl.error() == QProcess::FailedToStart
                ? QStringLiteral("systemctl could not be started")
                : QString::fromLocal8Bit(systemctl.readAllStandardError()).trimmed();
        throw RestartError(("the computer could not be restarted: " + reason).toStdString());
    }
}
