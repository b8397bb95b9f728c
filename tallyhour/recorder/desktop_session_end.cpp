/*
 * Saves or marks the running session when the desktop session ends or reaches a save point. The
 * end calls Stop and, if Stop throws, recordFailure writes the failure to the start log and a
 * critical diagnostic. The diagnostic says, from the PreSave setting, whether the next start can
 * continue the session. Every step of recordFailure has its own try, so one failed write does not
 * stop the next.
 */
#include "tallyhour/recorder/desktop_session_end.h"

#include "tallyhour/recorder/diagnostics.h"
#include "tallyhour/recorder/program_core.h"
#include "ui/error_text.h"

namespace {

void recordFailure(ProgramCore& core, const QString& error) {
    // The start log is saved at once, because the program may be killed soon after the desktop
    // session ends.
    core.startLog().add(QStringLiteral("session.end.save.failed --> "));
    try {
        core.saveStartLog();
    } catch (const std::exception& logError) {
        qCWarning(recorderLog).noquote()
            << "The start log cannot be written:" << errorBoxText(logError);
    }
    QString kept;
    try {
        // A non-empty PreSave holds the mark of the unfinished session, which the message quotes.
        const QString mark = core.settings().text(QStringLiteral("PreSave"));
        kept = mark.isEmpty() ? QStringLiteral("it could not be kept for the next start either.")
                              : QStringLiteral("the next start offers to continue the session "
                                               "that started at %1.")
                                    .arg(mark);
    } catch (const std::exception& readError) {
        kept =
            QStringLiteral("whether it can be continued is not known: ") + errorBoxText(readError);
    }
    qCCritical(recorderLog).noquote()
        << "The running session could not be saved at the end of the desktop session:" << error
        << "-" << kept;
}

} // namespace

bool storeAtDesktopSessionEnd(ProgramCore& core) {
    SessionRecorder& recorder = core.recorder();
    // When Stop is not enabled there is nothing to save, and that counts as success.
    if (!recorder.stopEnabled()) {
        return true;
    }
    try {
        recorder.stop();
        return true;
    } catch (const std::exception& stopError) {
        recordFailure(core, errorBoxText(stopError));
        return false;
    }
}

void checkpointForDesktopSession(ProgramCore& core) {
    if (!core.recorder().stopEnabled()) {
        return;
    }
    try {
        // A failure is only warned about: at a save point that may be cancelled, nothing asks the
        // user.
        core.recorder().markUnfinished();
    } catch (const std::exception& error) {
        qCWarning(recorderLog).noquote()
            << "The running session cannot be marked unfinished:" << errorBoxText(error);
    }
}
