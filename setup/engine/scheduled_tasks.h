#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class InstallSession;
class SystemdUnits;
struct TaskSchedulerItem;

// Whose tasks an install makes: an administrator install makes system units, a standard-user
// install units of the user's own systemd manager.
struct TaskOwner {
    bool administratorInstall = true;
    QString userName; // what "CURRENT USER" stands for
};

// Makes, deletes or runs the scheduled tasks of the CREATE, DELETE and RUN blocks whose
// "APPLIESTO:" fits the install (ALL, ADMIN, NONADMIN or NON-ADMIN); the UNINSTALL... blocks are
// the uninstaller's. units is null where systemd does not run: then nothing is made and the log
// says so. Failures are only logged. Returns the lines for the install log.
QStringList applyScheduledTasks(const QList<TaskSchedulerItem>& items, const TaskOwner& owner,
                                SystemdUnits* units);

// The run's task blocks on this system's systemd: an administrator install's as system units,
// a standard-user install's in the user's manager - the logged-on user's when root acts for her.
QStringList createScheduledTasks(const InstallSession& session);
