#include "tallyhour/recorder/desktop_session_end.h"

#include "tallyhour/recorder/diagnostics.h"
#include "tallyhour/recorder/program_core.h"
#include "ui/error_text.h"

namespace {

// Keeps the session offered at the next start; the mark may be there already from the backup
// step, which keeps it.
void keepUnfinished(ProgramCore& core, const QString& restart, QString& error) {
    try {
        Settings& settings = core.settings();
        if (settings.text(QStringLiteral("PreSave")).isEmpty()) {
            settings.setText(QStringLiteral("PreSave"), restart);
        }
    } catch (const std::exception& markError) {
        error += QStringLiteral("; ") + errorBoxText(markError);
    }
}

void recordFailure(ProgramCore& core, const QString& error) {
    core.startLog().add(QStringLiteral("session.end.save.failed --> "));
    try {
        core.saveStartLog();
    } catch (const std::exception& logError) {
        qCWarning(recorderLog).noquote()
            << "The start log cannot be written:" << errorBoxText(logError);
    }
    qCCritical(recorderLog).noquote()
        << "The running session could not be saved at the end of the desktop session:" << error
        << "- it is kept as unfinished and will be offered at the next start.";
}

} // namespace

SessionEndOutcome storeAtDesktopSessionEnd(ProgramCore& core) {
    SessionRecorder& recorder = core.recorder();
    if (!recorder.stopEnabled()) {
        return {};
    }
    // Stop forgets the session's moments once it has saved; a failed save needs them.
    const QString restart = recorder.fields().restart;
    try {
        recorder.stop();
        return {};
    } catch (const std::exception& stopError) {
        QString error = errorBoxText(stopError);
        keepUnfinished(core, restart, error);
        recordFailure(core, error);
        return {false, error};
    }
}

void checkpointForDesktopSession(ProgramCore& core) {
    if (!core.recorder().stopEnabled()) {
        return;
    }
    try {
        core.recorder().markUnfinished();
    } catch (const std::exception& error) {
        qCWarning(recorderLog).noquote()
            << "The running session cannot be marked unfinished:" << errorBoxText(error);
    }
}
