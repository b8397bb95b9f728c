#include "tallyhour/records/running_session_edit.h"

#include "platform/error.h"
#include "tallyhour/recorder/program_core.h"

void editRunningSession(ProgramCore& core, const QString& newTime, const QString& comment,
                        bool changed) {
    SessionRecorder& recorder = core.recorder();
    SessionFields& f = recorder.fields();
    // Before any pause or restart the session's start is its restart, and both move together;
    // afterwards only the stretch counted since the last restart begins anew.
    if (f.started == f.restart && f.pauseno == QStringLiteral("0"))
        f.started = newTime;
    f.restart = newTime;
    f.comment = comment;
    f.modified = changed;
    core.settings().setText(QStringLiteral("PreSave"), f.restart);
    try {
        recorder.updateEndTime();
    } catch (const ConvertError&) {
        // An unparsable start or break time is the user's to correct; the edit itself is kept,
        // and the old end time stays until the texts parse again. The tick reports the start.
    }
}
