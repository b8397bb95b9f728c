/*
 * Runs the steps in order on the session, maps an exception escaping a step to the exit code and a
 * told message, then calls endOfRun. InstallerStop brings its own code; other errors give
 * ExitCode::StartupFailed.
 */
#include "setup/engine/setup_run.h"

#include "setup/engine/diagnostics.h"
#include "setup/engine/end_of_run.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"

namespace {

// Telling must not keep the run from its end: a failing notice is only logged.
void tellSafely(InstallSession& session, const QString& message, const QString& silentMessage) {
    try {
        session.tell(message, silentMessage);
    } catch (const std::exception& error) {
        qCWarning(setupEngine).noquote() << "the message could not be told:" << error.what();
    }
}

} // namespace

QString startupFailure(const QString& what) {
    return QStringLiteral("ERROR: An unknown serious error occurred which prevents Setup from "
                          "launching.  This program cannot be installed on your computer. "
                          "Error #: ") +
           what + QLatin1Char('.');
}

ExitCode runSetup(InstallSession& session, const std::vector<SetupStep>& steps) {
    try {
        // The first step that throws ends the loop, and the steps after it are not run.
        for (const SetupStep& step : steps)
            step(session);
    } catch (const InstallerStop& stop) {
        session.exitCode = stop.code();
        // An empty message ends the run without telling anything, as showHelpWhenAsked does with
        // ExitCode::Success.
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
    // Reached after all steps and after each caught exception, so the end-of-run step sees the
    // final exit code.
    endOfRun(session);
    return session.exitCode;
}
