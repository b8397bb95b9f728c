#pragma once

#include "platform/logged_on_user.h"
#include "platform/systemd_units.h"

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

class InstallSession;
struct InstallRecord;
struct TaskSchedulerItem;
struct TokenFolders;

// Whose tasks an install makes: an administrator install makes system units, a standard-user
// install units of the user's own systemd manager.
struct TaskOwner {
    bool administratorInstall = true;
    QString userName; // what "CURRENT USER" stands for
    QString product;  // the file-safe product name, part of every unit's name
};

// Makes, deletes or runs the scheduled tasks of the CREATE, DELETE and RUN blocks whose
// "APPLIESTO:" fits the install (ALL, ADMIN, NONADMIN or NON-ADMIN); the UNINSTALL... blocks are
// the uninstaller's. units is null where systemd does not run: then nothing is made and the log
// says so. Failures are only logged. Returns the lines for the install log.
// A CREATE whose units exist already, and were not made by this call, leaves them alone: they
// are another install's. Blocks of CREATE that made their task are added to `created`, when
// given.
QStringList applyScheduledTasks(const QList<TaskSchedulerItem>& items, const TaskOwner& owner,
                                SystemdUnits* units, QList<TaskSchedulerItem>* created = nullptr);

// The blocks with the folder tokens of their settings resolved ("ActionEXE:<PROGRAMFOLDER>\..."):
// systemd needs the real paths, and the uninstaller's blocks are run where the install's folders
// are no longer known.
QList<TaskSchedulerItem> withFoldersResolved(QList<TaskSchedulerItem> items,
                                             const TokenFolders& folders);

// The uninstaller's blocks: UNINSTALLCREATE, UNINSTALLRUN and UNINSTALLDELETE make, run or
// delete their task like CREATE, RUN and DELETE; the other kinds were the install's.
QStringList applyUninstallTasks(const QList<TaskSchedulerItem>& items, const TaskOwner& owner,
                                SystemdUnits* units);

// The systemd manager whose units an install's tasks are: the system's for an administrator
// install, else the user's of the environment - actingFor's, reached from root, when root acts
// for her. None where systemd does not run.
std::optional<SystemdUnits> taskUnits(bool administratorInstall,
                                      const QProcessEnvironment& environment,
                                      const std::optional<Account>& actingFor);

// Deletes the tasks a run made (the CREATE blocks createScheduledTasks recorded), from the same
// systemd manager; for a rollback. Returns the lines for the install log.
QStringList deleteCreatedTasks(const InstallSession& session,
                               const QList<TaskSchedulerItem>& created);

// The run's task blocks on this system's systemd: an administrator install's as system units,
// a standard-user install's in the user's manager - the logged-on user's when root acts for her.
// The tasks it made go to the record, for the uninstaller to delete.
QStringList createScheduledTasks(const InstallSession& session, InstallRecord& record);
