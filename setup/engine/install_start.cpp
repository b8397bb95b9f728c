/*
 * Starts the install from the user's choices: checks the folder, decides the program folder, then
 * runs the install while the progress is on show. It ends with an exit code and a choice between
 * going back, the finish state or ending the run. A problem is told in a notice so a normal run
 * can choose again, while passive and silent runs end through InstallerStop. loadProgramPlace must
 * fill session.program first, because startInstall hands its base and defaultCreatable to
 * decideProgramFolder.
 */
#include "setup/engine/install_start.h"

#include "platform/clock.h"
#include "platform/waiter.h"
#include "setup/engine/default_base_folder.h"
#include "setup/engine/diagnostics.h"
#include "setup/engine/install_cancel.h"
#include "setup/engine/install_finish.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_progress.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_run.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/requirement_checks.h"
#include "setup/engine/upgrade_folder.h"
#include "setup/engine/upgrade_processing.h"

#include <QDir>

namespace {

// Rows of the string table, read through session.text() in the run's language.
constexpr int kNotValidRow = 40;
constexpr int kInstallErrorRow = 37;
constexpr int kInstallingRow = 20;
constexpr int kPleaseWaitRow = 21;

// Windows-style folder names of the setup description ("Maker\Product") as Linux paths.
QString linuxPath(const QString& path) {
    // The copy is needed because replace() changes its string in place; "Maker\Product" becomes
    // "Maker/Product".
    return QString(path).replace(QLatin1Char('\\'), QLatin1Char('/'));
}

// Only a normal run can go back to its first screen, so the other runs end here with the message
// and code.
InstallOutcome backOrStop(InstallSession& session, ExitCode code, const QString& message) {
    if (session.mode.ui != UiMode::Normal)
        throw InstallerStop(code, message);
    session.tell(message);
    return InstallOutcome::ChooseAgain;
}

// The message is row 20, a space, the product title and row 21; for "Tool 2.0" that is row20 + "
// Tool 2.0" + row21.
InstallProgress progressOf(const InstallSession& session) {
    InstallProgress progress;
    progress.passive = session.mode.ui == UiMode::Passive;
    progress.title = session.product.text();
    progress.message = session.text(kInstallingRow) + QLatin1Char(' ') + session.product.text() +
                       session.text(kPleaseWaitRow);
    progress.bar = session.description.gui.showProgressBar;
    return progress;
}

// The progress is on show from the start of the install to the end of its minimum time.
class ProgressShown {
public:
    // Replaces the whole progress, so counts from an earlier attempt do not carry over.
    explicit ProgressShown(InstallSession& session) : session_(session) {
        session_.progress = progressOf(session_);
        session_.showProgress();
    }
    // Runs on every way out of the block, including the ChooseAgain return and thrown exceptions.
    ~ProgressShown() { session_.endProgress(); }
    ProgressShown(const ProgressShown&) = delete;
    ProgressShown& operator=(const ProgressShown&) = delete;

    // Keeps the progress in sight for its minimum time after an install that took `took`.
    void keepInSight(std::chrono::milliseconds took) {
        if (!session_.hasWindows())
            return;
        InstallProgress& progress = session_.progress;
        if (progress.bar) {
            // An install that counted no files still ends on a full bar: total 0 becomes 1, and
            // done becomes 1.
            progress.total = std::max(progress.total, 1);
            progress.done = progress.total;
            session_.showProgress();
        }
        session_.waiter().wait(minimumVisibleWait(took, progress.bar));
    }

private:
    InstallSession& session_;
};

} // namespace

void loadProgramPlace(InstallSession& session) {
    const ProgramInfo& program = session.description.program;
    ProgramFolderBase& base = session.program.base;
    base.programFiles = session.places.programFilesFolder;
    base.base = decideDefaultBase(session);
    // Without INITIALFOLDER the folder is named after the product title, such as "Tool 2.0".
    base.folderName =
        program.initialFolder.isEmpty() ? session.product.text() : linuxPath(program.initialFolder);
    if (!QDir::isAbsolutePath(base.base))
        throw InstallerStop(ExitCode::ProgramPathsFailed, session.text(kInstallErrorRow));
    // Worked out once here; startInstall hands it to decideProgramFolder on every attempt.
    session.program.defaultCreatable = folderCanBeCreated(base.defaultFolder());
}

InstallOutcome startInstall(InstallSession& session, const InstallChoices& choices) {
    // Stored before any check, since the install steps read the choices only from the session.
    session.choices = choices;
    const QString folder = choices.folder.trimmed();
    // A folder of only spaces counts as none.
    if (folder.isEmpty()) {
        return backOrStop(session, ExitCode::ProgramPathsFailed,
                          QStringLiteral("Error: You have not selected a folder to install to."));
    }
    // A relative folder would land wherever setup happens to run.
    if (!QDir::isAbsolutePath(folder))
        return backOrStop(session, ExitCode::ProgramPathsFailed, session.text(kNotValidRow));
    // No message is told here when the space check fails.
    if (!checkDiskSpace(session, folder))
        return InstallOutcome::ChooseAgain;

    ProgramFolderDecision decision;
    try {
        // The question is asked only if decideProgramFolder calls the lambda; a run without
        // windows takes its silent answer.
        decision =
            decideProgramFolder(folder, session.program.base, session.program.defaultCreatable,
                                [&session] { return session.ask(session.createDirQuestion()); });
    } catch (const ProgramFolderError& error) {
        // The log keeps the error's class and text; the user sees only the general install error
        // row.
        qCWarning(setupEngine).noquote() << error.className() << ": " << error.what();
        return backOrStop(session, ExitCode::ProgramPathsFailed, session.text(kInstallErrorRow));
    }
    // Not accepted means the user declined the folder; a passive or silent run cannot ask again,
    // so it ends as cancelled.
    if (!decision.accepted) {
        if (session.mode.ui != UiMode::Normal)
            throw InstallerStop(ExitCode::Cancelled);
        return InstallOutcome::ChooseAgain;
    }
    if (!acceptUpgradeFolder(session, decision.folder))
        return InstallOutcome::ChooseAgain;
    session.program.path = decision.folder;
    session.program.createdFolders = decision.createdFolders;
    session.program.made = !decision.createdFolders.isEmpty();

    {
        // The block makes the progress end before the exit code is set and any finish message is
        // shown.
        ProgressShown shown(session);
        InstallLog log(session.clock());
        InstallRecord record;
        // Measured on the session's clock, so a test's clock decides how long the minimum-time
        // wait lasts.
        const QDateTime start = session.clock().now();
        if (!runInstall(session, log, record))
            return InstallOutcome::ChooseAgain;
        try {
            // The cancel check comes after the wait, so a cancel requested up to then is still
            // taken.
            shown.keepInSight(std::chrono::milliseconds(start.msecsTo(session.clock().now())));
            session.checkCancelled();
        } catch (const InstallCancelled&) {
            cancelInstall(session, record, log);
        }
        log.close(session);
        endUpgrade(record);
    }
    // Only REBOOT:1 asks for a restart; any other value counts as none.
    session.restartRequired = session.description.misc.reboot == 1;
    // Also clears the code that an attempt into a folder holding the files left behind.
    session.exitCode = session.restartRequired ? ExitCode::RestartRequired : ExitCode::Success;

    // Either one skips every success message and ends with the exit code just set.
    if (session.mode.switches.has(u"/NOINSTSUCCESSMSG") || !session.description.misc.showSuccessful)
        throw InstallerStop(session.exitCode);
    if (session.mode.ui == UiMode::Normal)
        return InstallOutcome::Finished;
    finishUnattended(session);
    throw InstallerStop(session.exitCode);
}
