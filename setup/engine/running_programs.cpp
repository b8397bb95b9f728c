/*
 * Decides, before an upgrade or a patch replaces files, which running processes stand in its way,
 * and asks whether to end them. closeRunningPrograms logs the whole process table and has
 * blockingProcesses gather the processes inside the program's folders, plus any whose executable
 * is a copy target, minus setup's own lineage. It then asks through closeQuestion. A refusal, or a
 * process that cannot be ended, may end the run through stop, which logs the failure, closes the
 * log and throws InstallerStop.
 */
#include "setup/engine/running_programs.h"

#include "platform/process_end.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/previous_version.h"

#include <QDir>
#include <QSet>

#include <algorithm>

namespace {

// Row numbers in the session's text table, passed to session.text for the parts of the question;
// the upgrade reason is a literal instead.
constexpr int kPatchReasonRow = 83;
constexpr int kRecommendedRow = 84;
constexpr int kCloseThemRow = 85;
constexpr int kYesRow = 18;
constexpr int kNoRow = 19;

// The program's own folders. Targets elsewhere (a library folder, the home folder) hold other
// programs too: there only a process running one of the files to replace blocks the install.
QStringList blockedFolders(const InstallSession& session) {
    // The previous version's folder joins the new one, so an upgrade into a new folder still
    // catches programs running from the old one. cleanPath turns "/opt/app/" into "/opt/app", so
    // removeDuplicates sees the two as one entry.
    QStringList folders{session.program.path};
    if (session.previousVersion)
        folders << session.previousVersion->folder;
    for (QString& folder : folders)
        folder = QDir::cleanPath(folder);
    // A folder of "/" would take in every process of the machine.
    folders.removeIf([](const QString& folder) { return folder.isEmpty() || folder == u"/"; });
    folders.removeDuplicates();
    return folders;
}

std::vector<RunningProcess> blockingProcesses(const std::vector<RunningProcess>& all,
                                              const InstallSession& session,
                                              const QList<CopyEntry>& entries,
                                              const ProcessTable& table) {
    std::vector<RunningProcess> blocking = processesInside(all, blockedFolders(session));
    QSet<QString> replaced;
    for (const CopyEntry& entry : entries)
        replaced.insert(QDir::cleanPath(entry.target));
    // The pids already found by folder are recorded, so a process that is both inside a folder and
    // running a replaced file is listed once.
    QSet<qint64> listed;
    for (const RunningProcess& process : blocking)
        listed.insert(process.pid);
    for (const RunningProcess& process : all) {
        if (!listed.contains(process.pid) && replaced.contains(QDir::cleanPath(process.executable)))
            blocking.push_back(process);
    }
    // Setup's own process and its parents are dropped last, whatever matched them, because ending
    // one of them would end the very run that asks.
    const std::vector<qint64> lineage = table.ownLineage();
    std::erase_if(blocking, [&lineage](const RunningProcess& process) {
        return std::find(lineage.begin(), lineage.end(), process.pid) != lineage.end();
    });
    return blocking;
}

Question closeQuestion(const InstallSession& session) {
    // A patch takes its reason from the text table. Any other run that gets here is an upgrade and
    // gets the fixed upgrade sentence.
    const QString reason =
        session.description.program.type == InstallType::Patch
            ? session.text(kPatchReasonRow)
            : QStringLiteral("In order to upgrade this program, it is important that one or more "
                             "of your open programs be closed.");
    return {QuestionKind::InstallQuestion,
            session.product.text(),
            reason + QStringLiteral("\n\n") + session.text(kRecommendedRow) +
                QStringLiteral("\n\n") + session.text(kCloseThemRow),
            session.text(kYesRow),
            session.text(kNoRow),
            true};
}

// An upgrade that removes the old version from the folder it installs into. A patch replaces its
// program's files by renaming over them, which a running program survives: it goes on.
bool upgradeIntoOldFolder(const InstallSession& session) {
    // Both folders are compared after cleanPath, so a trailing slash on either one does not make
    // them differ.
    return isUpgrade(session) && QDir::cleanPath(session.program.path) ==
                                     QDir::cleanPath(session.previousVersion->folder);
}

// Logs the message and the failure line, and closes the log, before throwing, so the log is
// complete when InstallerStop carries ProgramsNotClosed out of the run.
[[noreturn]] void stop(InstallSession& session, InstallLog& log, const QString& message) {
    log.note(message);
    log.line(QStringLiteral("**INSTALL FAILED!**"));
    log.close(session);
    throw InstallerStop(ExitCode::ProgramsNotClosed, message);
}

} // namespace

void closeRunningPrograms(InstallSession& session, const QList<CopyEntry>& entries, InstallLog& log,
                          const ProcessTable& table) {
    // A patch counts only when a previous version was found; without one there is no patched
    // program whose processes could block.
    const bool patch =
        session.description.program.type == InstallType::Patch && session.previousVersion;
    if (!isUpgrade(session) && !patch)
        return;
    // The table is read once, so the logged list and the blocking test see the same snapshot.
    const std::vector<RunningProcess> all = table.processes();
    log.line(QStringLiteral("**BEGIN RUNNING PROCESSES**"));
    for (const RunningProcess& process : all)
        log.note(QString::number(process.pid) + QStringLiteral(": ") + process.executable);
    log.line(QStringLiteral("**END RUNNING PROCESSES**"));

    const std::vector<RunningProcess> blocking = blockingProcesses(all, session, entries, table);
    if (blocking.empty())
        return;
    // A refusal stops the run only for an upgrade into the old folder, where removing the old
    // version would delete files under the running programs; elsewhere the install goes on.
    if (!session.ask(closeQuestion(session))) {
        log.note(QStringLiteral("The user chose to leave the programs running"));
        if (upgradeIntoOldFolder(session)) {
            stop(session, log,
                 QStringLiteral("Because of the nature of this upgrade, since you chose not to "
                                "end the interferring processes, the upgrade cannot continue.  "
                                "You should manually close all open programs and then try "
                                "again."));
        }
        return;
    }
    bool allEnded = true;
    for (const RunningProcess& process : blocking) {
        // Every blocking process is tried, even after one fails, so allEnded covers the whole
        // batch and the log names each pid.
        const bool ended = endProcess(table, process.pid, session.waiter(), kProgramEndGrace);
        log.note((ended ? QStringLiteral("Ended ") : QStringLiteral("Could not end ")) +
                 QString::number(process.pid) + QStringLiteral(": ") + process.executable);
        allEnded = allEnded && ended;
    }
    if (allEnded)
        return;
    // Passive and silent runs cannot wait for the user to close programs by hand, so an unended
    // process stops them. A normal run only shows the warning and goes on.
    if (session.mode.ui != UiMode::Normal) {
        stop(session, log,
             QStringLiteral("One or more of your open processes needed to be closed for install "
                            "to be successful, but couldn't be automatically ended."));
    }
    session.tell(QStringLiteral("One or more of the processes that needed to be closed for install "
                                "to be successful, couldn't be ended. It is recommended that you "
                                "manually close all of your non-Setup-related open programs "
                                "before clicking OK."));
}
