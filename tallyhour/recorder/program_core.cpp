/*
 * Builds every shared part of the program from one environment and wires them through callbacks,
 * so the recorder saves through the database and messages are looked up only when they are shown.
 */
#include "tallyhour/recorder/program_core.h"

#include "tallyhour/recorder/log_record.h"

#include <QFileInfo>

// Members are built in declaration order: env_ comes first, so settings_ reads its moved-in
// folders and format. records_ comes before database_ and recorder_, which hold references to it.
// The lambdas capture this and run only after construction.
ProgramCore::ProgramCore(ProgramEnvironment environment)
    : env_(std::move(environment)),
      settings_(env_.dataFolder + QStringLiteral("tallyhour.ini"), env_.format),
      startLog_(env_.clock, env_.format), records_(logRecordColumns()),
      database_(settings_, env_.dataFolder, env_.prompts,
                [this](int k) { return messages_.line(k); }),
      recorder_(env_.clock, settings_, messages_, env_.prompts,
                RecordSink{records_, [this] { return QFileInfo::exists(currentFile()); },
                           [this] { database_.saveCurrent(records_); }}),
      reminders_(env_.dataFolder + QStringLiteral("reminder.tlr")),
      reminderAlerts_(reminders_, env_.clock, env_.format, env_.prompts,
                      [this](int k) { return messages_.line(k); }) {}

// Writes to the data folder, not the program folder.
void ProgramCore::saveStartLog() {
    startLog_.save(dataFile(QStringLiteral("log.ini")));
}
