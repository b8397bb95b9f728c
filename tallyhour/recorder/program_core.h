#pragma once

#include "tallyhour/recorder/log_database.h"
#include "tallyhour/recorder/message_table.h"
#include "tallyhour/recorder/program_environment.h"
#include "tallyhour/recorder/session_recorder.h"
#include "tallyhour/recorder/settings.h"
#include "tallyhour/recorder/start_log.h"
#include "tallyhour/reminders/reminder_alerts.h"
#include "tallyhour/reminders/reminder_store.h"
#include "ui/grid/table.h"

// What the whole program shares, created once by main and handed to every window: the settings
// file, the message table, the environment, the main record table with the log database and its
// current file, the session recorder, the reminders and the start log. Windows take it by
// reference and show it; none of them owns a part of it.
class ProgramCore {
public:
    explicit ProgramCore(ProgramEnvironment environment);
    ProgramCore(const ProgramCore&) = delete;
    ProgramCore& operator=(const ProgramCore&) = delete;

    const ProgramEnvironment& environment() const { return env_; }
    const Clock& clock() const { return env_.clock; }
    Prompts& prompts() { return env_.prompts; }
    // A shipped file of the program folder.
    QString programFile(const QString& name) const { return env_.programFolder + name; }
    // A data file of the data folder.
    QString dataFile(const QString& name) const { return env_.dataFolder + name; }

    Settings& settings() { return settings_; }
    const Settings& settings() const { return settings_; }
    MessageTable& messages() { return messages_; }
    const MessageTable& messages() const { return messages_; }
    StartLog& startLog() { return startLog_; }
    // The main record table: every record of the current log database file, in file order.
    Table& records() { return records_; }
    const Table& records() const { return records_; }
    LogDatabase& database() { return database_; }
    // Full path of the current log database file; empty until the start-up choice.
    const QString& currentFile() const { return database_.currentPath(); }
    SessionRecorder& recorder() { return recorder_; }
    const SessionRecorder& recorder() const { return recorder_; }
    // The reminders and the next one due.
    ReminderStore& reminders() { return reminders_; }
    ReminderAlerts& reminderAlerts() { return reminderAlerts_; }

    // Whether the user is an administrator, as found at start.
    bool administrator() const { return administrator_; }
    void setAdministrator(bool administrator) { administrator_ = administrator; }

    // The start log saved over "log.ini"; throws InOutError when it cannot be written.
    void saveStartLog();

private:
    ProgramEnvironment env_;
    Settings settings_;
    MessageTable messages_;
    StartLog startLog_;
    Table records_;
    LogDatabase database_;
    SessionRecorder recorder_;
    ReminderStore reminders_;
    ReminderAlerts reminderAlerts_;
    bool administrator_ = false;
};
