/*
 * Turns the setup description's task blocks into systemd service and timer units.
 * createScheduledTasks resolves folder tokens and passes the blocks to runTasks, which builds the
 * TaskOwner and the systemd manager through taskUnits and hands both to applyScheduledTasks. That
 * function filters each block by kind and APPLIESTO, translates its settings, creates, deletes or
 * starts the units, and collects log lines. deleteCreatedTasks replays recorded blocks as DELETE
 * for a rollback. applyUninstallTasks strips the UNINSTALL prefix so the uninstaller uses the same
 * path.
 */
#include "setup/engine/scheduled_tasks.h"

#include "platform/systemd_units.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_session.h"
#include "setup/engine/setup_description.h"
#include "setup/engine/systemd_task.h"
#include "setup/engine/task_settings.h"

namespace {

// The value is trimmed and upper-cased, so " nonadmin " matches. Any other value, including an
// empty one, applies to both kinds of install.
bool appliesTo(const TaskSchedulerItem& item, bool administratorInstall) {
    const QString who = item.appliesTo.trimmed().toUpper();
    if (who == u"ADMIN")
        return administratorInstall;
    if (who == u"NONADMIN" || who == u"NON-ADMIN")
        return !administratorInstall;
    return true;
}

// The first TASKNAME setting wins, matched without case. A block without one yields an empty name,
// which the log shows as "(Name: )".
QString taskName(const TaskSchedulerItem& item) {
    for (const auto& [name, value] : item.settings) {
        if (name.trimmed().compare(QLatin1String("TASKNAME"), Qt::CaseInsensitive) == 0)
            return value.trimmed();
    }
    return {};
}

// The blocks on the systemd manager of the run's tasks, as its owner.
QStringList runTasks(const InstallSession& session, const QList<TaskSchedulerItem>& items,
                     QList<TaskSchedulerItem>* created) {
    const AdminState& admin = session.system.admin;
    const bool administrator = admin.mode == InstallMode::Administrator;
    // The acting-for account takes precedence over the host user, which matches the user manager
    // that taskUnits picks for the same account.
    const TaskOwner owner{administrator,
                          admin.actingFor ? admin.actingFor->name : session.host().user().name,
                          session.description.fileSafeName()};
    // A missing manager is passed on as null, so applyScheduledTasks logs the systemd error
    // instead of failing here.
    std::optional<SystemdUnits> units =
        taskUnits(administrator, userEnvironment(session), admin.actingFor);
    return applyScheduledTasks(items, owner, units ? &*units : nullptr, created);
}

} // namespace

QList<TaskSchedulerItem> withFoldersResolved(QList<TaskSchedulerItem> items,
                                             const TokenFolders& folders) {
    // Only the values are resolved; setting names, the kind and APPLIESTO stay as written. items
    // is taken by value, so the caller's list is left untouched.
    for (TaskSchedulerItem& item : items) {
        for (auto& setting : item.settings)
            setting.second = resolveFolderTokens(setting.second, folders);
    }
    return items;
}

QStringList applyScheduledTasks(const QList<TaskSchedulerItem>& items, const TaskOwner& owner,
                                SystemdUnits* units, QList<TaskSchedulerItem>* created) {
    QStringList log;
    // made lets a later CREATE of the same unit name replace a unit this call installed, while
    // units that existed before the call are refused.
    QStringList made; // units of this call, which a later block of it may replace
    for (const TaskSchedulerItem& item : items) {
        const QString kind = item.kind.trimmed().toUpper();
        // Blocks of other kinds, such as the UNINSTALL ones, are skipped before the systemd check.
        // A list with no applicable blocks therefore logs nothing, even where systemd does not
        // run.
        if ((kind != u"CREATE" && kind != u"DELETE" && kind != u"RUN") ||
            !appliesTo(item, owner.administratorInstall))
            continue;
        if (!units) {
            log << QStringLiteral("ERROR: Task scheduler service expected on your OS, but is "
                                  "either not running or not available.")
                << QStringLiteral("(systemd does not run on this system: no scheduled task was "
                                  "made, deleted or run.)");
            // The first applicable block ends the loop, because no later block could reach systemd
            // either, so the two error lines are logged once rather than once per block.
            return log;
        }
        const QString name = taskName(item);
        const QString shown = QStringLiteral(" (Name: ") + name + u')';
        try {
            // Any Error thrown while translating, building the unit or acting on it is turned into
            // one log line by the catch below, and the loop moves on to the next block.
            const TaskSettings settings = TaskSettings::translate(item.settings, owner.userName);
            const SystemdTask task =
                systemdTask(settings, owner.product, !owner.administratorInstall);
            if (kind == u"DELETE") {
                // When remove returns false, the log reports a missing task rather than a failure.
                log << (units->remove(task.unitName)
                            ? QStringLiteral("Success Deleting Task") + shown
                            : QStringLiteral("ERROR: Deleting Task") + shown +
                                  QStringLiteral(".  There is no such task."));
            } else if (kind == u"RUN") {
                // RUN logs success once start returns; a failed start reaches the log only if it
                // throws.
                units->start(task.unitName);
                log << QStringLiteral("Success Running Task") + shown;
            } else if (!task.unsupported.isEmpty()) {
                // A non-empty unsupported text refuses the whole task. Ignored settings do not
                // stop it; they are only listed after a successful create.
                log << QStringLiteral("ERROR: Creating Task") + shown +
                           QStringLiteral(".  Task not created. (") + task.unsupported +
                           QStringLiteral(")");
            } else if (units->has(task.unitName) && !made.contains(task.unitName)) {
                log << QStringLiteral("ERROR: Creating Task") + shown +
                           QStringLiteral(".  Task not created. (the systemd units ") +
                           task.unitName +
                           QStringLiteral(" exist already and were not made by this install)");
            } else {
                // install writes the service and the timer under the one name. The name goes into
                // made only after the created check, so only the first install of a name is
                // recorded.
                units->install(task.unitName, task.service, task.timer);
                // Replaced within the run, a task is still one task to delete.
                if (created && !made.contains(task.unitName))
                    created->append(item);
                made << task.unitName;
                log << QStringLiteral("Success Creating Task") + shown +
                           QStringLiteral(": systemd units ") + task.unitName +
                           QStringLiteral(".service and ") + task.unitName +
                           QStringLiteral(".timer") +
                           (task.ignored.isEmpty()
                                ? QString()
                                : QStringLiteral("; settings without a systemd form: ") +
                                      task.ignored.join(QStringLiteral(", ")));
            }
        } catch (const Error& error) {
            // The verb is chosen from the kind, and only a CREATE adds "Task not created",
            // matching the wording of the other lines.
            const QString verb = kind == u"CREATE"   ? QStringLiteral("Creating")
                                 : kind == u"DELETE" ? QStringLiteral("Deleting")
                                                     : QStringLiteral("Running");
            log << QStringLiteral("ERROR: ") + verb + QStringLiteral(" Task") + shown +
                       (kind == u"CREATE" ? QStringLiteral(".  Task not created. (")
                                          : QStringLiteral(". (")) +
                       QString::fromUtf8(error.what()) + u')';
        }
    }
    return log;
}

QStringList applyUninstallTasks(const QList<TaskSchedulerItem>& items, const TaskOwner& owner,
                                SystemdUnits* units) {
    // Example: "UninstallDelete" upper-cases to "UNINSTALLDELETE" and keeps "DELETE" after the
    // nine-character prefix, so it runs as an ordinary DELETE. A bare "UNINSTALL" leaves an empty
    // kind, which applyScheduledTasks skips.
    const QLatin1String prefix("UNINSTALL");
    QList<TaskSchedulerItem> tasks;
    for (TaskSchedulerItem item : items) {
        const QString kind = item.kind.trimmed().toUpper();
        if (!kind.startsWith(prefix))
            continue;
        item.kind = kind.mid(prefix.size());
        tasks << item;
    }
    // No created list is passed, so nothing records the units this call makes.
    return applyScheduledTasks(tasks, owner, units);
}

std::optional<SystemdUnits> taskUnits(bool administratorInstall,
                                      const QProcessEnvironment& environment,
                                      const std::optional<Account>& actingFor) {
    if (!systemdRuns())
        return std::nullopt;
    // forUser holds only for a standard-user install that root runs for an account. Then the
    // user's manager is addressed by that name and the units get the account's uid and gid as
    // owner.
    const bool forUser = !administratorInstall && actingFor;
    SystemdUnits units(administratorInstall ? systemUnitFolder() : userUnitFolder(environment),
                       !administratorInstall, forUser ? actingFor->name : QString(),
                       SystemdUnits::systemctl());
    if (forUser)
        units.setOwner(actingFor->uid, actingFor->gid);
    return units;
}

QStringList createScheduledTasks(const InstallSession& session, InstallRecord& record) {
    const QList<TaskSchedulerItem>& tasks = session.description.misc.tasks;
    if (tasks.isEmpty())
        return {};
    // The created entries are the resolved blocks, so a later deletion derives the same unit names
    // without needing the install's folders.
    return runTasks(session, withFoldersResolved(tasks, tokenFolders(session)),
                    &record.createdTasks);
}

QStringList deleteCreatedTasks(const InstallSession& session,
                               const QList<TaskSchedulerItem>& created) {
    QList<TaskSchedulerItem> deletions = created;
    // Each recorded block becomes a DELETE with its settings intact, so systemdTask derives the
    // unit name it created. An empty record skips runTasks, which would otherwise look up the
    // systemd manager for nothing.
    for (TaskSchedulerItem& task : deletions)
        task.kind = QStringLiteral("DELETE");
    return deletions.isEmpty() ? QStringList() : runTasks(session, deletions, nullptr);
}
