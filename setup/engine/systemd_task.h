#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

class TaskSettings;

// A scheduled task as systemd units: a oneshot service that runs the action and a timer that
// starts it. Linux has no task scheduler service; systemd's timers do its work for the triggers
// that have a timer form.
struct SystemdTask {
    QString unitName; // without suffix: "<unitName>.service", "<unitName>.timer"
    QString service;  // unit file texts
    QString timer;
    // Why the task has no units (empty when it has): a trigger or action without a systemd form.
    QString unsupported;
    // Settings the block gives that the units cannot express (HIDDEN, RUNELEVATED, ...).
    QStringList ignored;
};

// The units are named "tallyhour-task-<product>-<folder>-<name>" (product the file-safe product
// name). For a user unit (the user's own systemd manager) or a system unit. The trigger types: TIME
// (1) once at the start time; DAILY (2) at the start time every TRIGGERDAYSINTERVAL days; WEEKLY
// (3, interval 1) on the TRIGGERDAYSOFWEEK days; MONTHLY (4) on the TRIGGERDAYSOFMONTH days (and
// the last day with TRIGGERRUNONLASTDAYOFMONTH) of the TRIGGERMONTHSOFYEAR months; BOOT (8) after
// the start of the system (of the user's manager for a user unit); LOGON (9) for a user unit when
// the user's manager starts at login. TRIGGERDELAY (ISO 8601 duration) delays BOOT and LOGON. Only
// the EXEC action (type 0) runs a program.
SystemdTask systemdTask(const TaskSettings& settings, const QString& product, bool userUnit);

// An ISO 8601 duration ("PT5M", "P1DT2H") in seconds; none when it is not one.
std::optional<qint64> durationSeconds(const QString& text);
