#include "setup/engine/setup_run.h"

#include "setup/engine/end_of_run.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"

#include <QTextStream>

namespace {

QString startupFailure(const QString& what) {
    return QStringLiteral("ERROR: An unknown serious error occurred which prevents Setup from "
                          "launching.  This program cannot be installed on your computer. "
                          "Error #: ") +
           what + QLatin1Char('.');
}

// Telling must not keep the run from its end: a failing notice is reported on stderr.
void tellSafely(InstallSession& session, const QString& message, const QString& silentMessage) {
    try {
        session.tell(message, silentMessage);
    } catch (const std::exception& error) {
        QTextStream(stderr) << "setup: " << error.what() << Qt::endl;
    }
}

} // namespace

ExitCode runSetup(InstallSession& session, const std::vector<SetupStep>& steps) {
    try {
        for (const SetupStep& step : steps)
            step(session);
    } catch (const InstallerStop& stop) {
        session.exitCode = stop.code();
        if (!stop.message().isEmpty())
            tellSafely(session, stop.message(), stop.silentMessage());
    } catch (const Error& error) {
        session.exitCode = ExitCode::StartupFailed;
        tellSafely(session,
                   startupFailure(QString::fromLatin1(error.className()) + QStringLiteral(": ") +
                                  QString::fromStdString(error.what())),
                   {});
    } catch (const std::exception& error) {
        session.exitCode = ExitCode::StartupFailed;
        tellSafely(session, startupFailure(QString::fromStdString(error.what())), {});
    }
    endOfRun(session);
    return session.exitCode;
}
