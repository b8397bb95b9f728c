/*
 * Decides whether this patch can be applied, builds the patch window's texts, and runs the patch.
 * A PatchForm first finds the previous version, then fixes its state and texts once from it.
 * next() calls installPatch, which points the session at the patched program's folder, keeps a
 * scoped PatchProgress display up while runInstall works, and settles the exit code; the form
 * stores every ending in end_. showPatch either shows the window or drives the form directly, and
 * always turns the stored ending into a thrown InstallerStop.
 */
#include "setup/engine/patch_form.h"

#include "platform/clock.h"
#include "platform/waiter.h"
#include "setup/engine/already_installed.h"
#include "setup/engine/backup_folders.h"
#include "setup/engine/hidden_keys.h"
#include "setup/engine/install_cancel.h"
#include "setup/engine/install_finish.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_run.h"
#include "setup/engine/install_session.h"
#include "setup/engine/previous_version.h"

namespace {

// Each row indexes the session's text table read through session.text(); the window, the notices
// and the stop messages take their visible strings from it.
constexpr int kCancelRow = 11;
constexpr int kInstallingRow = 20;
constexpr int kPleaseWaitRow = 21;
constexpr int kInstallErrorRow = 37;
constexpr int kNoRestartRow = 41;
constexpr int kRestartRow = 47;
constexpr int kAlreadyInstalledRow = 54;
constexpr int kNothingFoundRow = 55;
constexpr int kRemovableRow = 56;
constexpr int kNotRemovableRow = 57;
constexpr int kClickNextRow = 58;
constexpr int kInstalledRow = 59;
constexpr int kDescriptionRow = 60;
constexpr int kNextRow = 61;

// Reads session.previousVersion, so it must run after findPreviousVersion has filled it, as the
// constructor ensures. A found program whose own uninstall entry already exists gives
// AlreadyInstalled; only a found program without one gives Ready.
PatchState patchState(const InstallSession& session) {
    if (!session.previousVersion)
        return PatchState::NothingToPatch;
    return ownUninstallEntryExists(session) ? PatchState::AlreadyInstalled : PatchState::Ready;
}

// Caption, Next and Cancel are filled in every state; only Ready fills description and
// instruction, so the other two states leave those strings empty.
PatchFormTexts patchTexts(const InstallSession& session, PatchState state) {
    PatchFormTexts texts;
    texts.caption = session.product.text();
    texts.next = session.text(kNextRow);
    texts.cancel = session.text(kCancelRow);
    switch (state) {
    case PatchState::NothingToPatch:
        texts.heading = session.text(kNothingFoundRow);
        break;
    case PatchState::AlreadyInstalled:
        texts.heading = session.text(kAlreadyInstalledRow);
        break;
    case PatchState::Ready:
        texts.heading = session.text(kDescriptionRow);
        texts.description = session.description.program.patchInfo;
        // Example: with a previous version titled "Editor 2", the result is the click-next text, a
        // space, "Editor 2", a full stop and two spaces, then the removable or not-removable text,
        // chosen by the description's uninstall support.
        texts.instruction =
            session.text(kClickNextRow) + QLatin1Char(' ') + session.previousVersion->title +
            QStringLiteral(".  ") +
            session.text(session.description.program.hasUninstallSupport() ? kRemovableRow
                                                                           : kNotRemovableRow);
        break;
    }
    return texts;
}

// The patch shows the InstallMSG window while it installs, in normal runs too.
class PatchProgress {
public:
    // Resets every progress field before filling it, so nothing from an earlier progress display
    // carries over. The message joins the installing text, a space, the product text, then the
    // please-wait text with no separator of its own.
    explicit PatchProgress(InstallSession& session) : session_(session) {
        InstallProgress& progress = session_.progress;
        progress = {};
        progress.passive = true;
        progress.title = session_.product.text();
        progress.message = session_.text(kInstallingRow) + QLatin1Char(' ') +
                           session_.product.text() + session_.text(kPleaseWaitRow);
        session_.showProgress();
    }
    // The object lives on installPatch's stack, so the display is ended on every way out of it,
    // including a thrown InstallerStop.
    ~PatchProgress() { session_.endProgress(); }
    // Copying is deleted so that exactly one object ends the display it started.
    PatchProgress(const PatchProgress&) = delete;
    PatchProgress& operator=(const PatchProgress&) = delete;

private:
    InstallSession& session_;
};

// Installs the patch into the patched program's folder; throws InstallerStop on every ending
// but success.
void installPatch(InstallSession& session) {
    // Dereferenced unchecked: the only caller is next(), which requires the Ready state, and Ready
    // is only set when a previous version was found.
    const PreviousVersion& patched = *session.previousVersion;
    // The run then installs into the patched program's existing folder, with no folders recorded
    // as created and the folder not marked as made by this run.
    session.program.path = patched.folder;
    session.program.createdFolders.clear();
    session.program.made = false;
    session.product.patched = patched.title;
    // The patch window has no shortcut boxes: the description's values stand.
    const GuiOptions& gui = session.description.gui;
    // Every choice gets false as its first member; the second is the description's check value,
    // and allUsers always gets true.
    session.choices.programs = {false, gui.programsCheckValue};
    session.choices.startMenu = {false, gui.startMenuCheckValue};
    session.choices.desktop = {false, gui.desktopCheckValue};
    session.choices.allUsers = {false, true};
    // Declared before the log and record, so it is destroyed after them and ends the display
    // whether the run returns or throws.
    PatchProgress shown(session);
    InstallLog log(session.clock());
    InstallRecord record;
    try {
        // A plain false return, without an exception, becomes the patch-failed ending with the
        // install-error text.
        if (!runInstall(session, log, record))
            throw InstallerStop(ExitCode::PatchFailed, session.text(kInstallErrorRow));
    } catch (const InstallerStop& stop) {
        // A failed copy was rolled back by the run; for a patch it ends with the patch's code.
        if (stop.code() == ExitCode::CopyFailed)
            throw InstallerStop(ExitCode::PatchFailed, stop.message(), stop.silentMessage());
        // Every other code is rethrown unchanged, including the patch-failed stop thrown inside
        // this try.
        throw;
    }
    // A cancel taken once the patch's uninstall information exists (while its end programs ran)
    // takes the patch back, as for any install.
    try {
        // checkCancelled throws InstallCancelled when a cancel was requested during the run.
        // cancelInstall then takes the patch back using the record and log that runInstall filled.
        session.checkCancelled();
    } catch (const InstallCancelled&) {
        cancelInstall(session, record, log);
    }
    // Without an uninstall nothing will put the replaced files back.
    if (!session.description.program.hasUninstallSupport()) {
        // The backups are discarded only when the description has no uninstall support.
        discardBackups(record.overwriteBackups);
        discardBackups(record.systemFileBackups);
    }
    log.close(session);
    // Only the value 1 of the reboot setting asks for a restart; any other value gives Success.
    session.restartRequired = session.description.misc.reboot == 1;
    session.exitCode = session.restartRequired ? ExitCode::RestartRequired : ExitCode::Success;
}

} // namespace

// The order matters: previousVersion is filled first because both patchState and patchTexts read
// it. State and texts then stay fixed for the form's life.
PatchForm::PatchForm(InstallSession& session) : session_(session) {
    session_.previousVersion = findPreviousVersion(session_);
    state_ = patchState(session_);
    texts_ = patchTexts(session_, state_);
}

void PatchForm::next() {
    // canGoNext is false once the form has ended, while the patch is installing, and in any state
    // but Ready, so a second click does nothing.
    if (!canGoNext())
        return;
    // While this is set, cancel() only requests a cancel from the session instead of ending the
    // form.
    installing_ = true;
    try {
        installPatch(session_);
        if (session_.mode.ui == UiMode::Normal) {
            NoticeBoxes boxes;
            QString text = session_.text(kInstalledRow);
            // The restart text follows a blank line, and the notice gets its noRestart box set.
            if (session_.restartRequired) {
                text += QStringLiteral("\n\n") + session_.text(kRestartRow);
                boxes.noRestart = true;
            }
            // Closing the notice with the restart box unchecked restarts the computer.
            session_.tell(text, {}, boxes);
        } else {
            // Passive and silent runs skip the notice and finish through finishUnattended instead.
            finishUnattended(session_);
        }
        // Takes the exit code installPatch set. An InstallerStop thrown by the notice step or by
        // finishUnattended lands in the catch instead.
        end_.emplace(session_.exitCode);
    } catch (const InstallerStop& stop) {
        // A stop without a message ends the form without a notice. A stop with one is told, with
        // its silent form, before the ending is stored, which keeps end()'s promise that its
        // message has been told.
        if (!stop.message().isEmpty())
            session_.tell(stop.message(), stop.silentMessage());
        end_.emplace(stop.code());
    }
    // Cleared on both paths. By then end_ is set, so a later cancel() returns without effect.
    installing_ = false;
}

void PatchForm::cancel() {
    // Once ended, the form ignores a late cancel, so the stored ending cannot be overwritten.
    if (ended())
        return;
    // During the run, a cancel is only a request; installPatch notices it through checkCancelled
    // or the run itself, and the form ends through next().
    if (installing_) {
        session_.requestCancel();
        return;
    }
    end_.emplace(ExitCode::Cancelled);
}

void PatchForm::keepLog() {
    keepInstallLog(session_);
}

void PatchForm::askForRestorePoint() {
    ::askForRestorePoint(session_);
}

// A normal run shows the window and checks the ending once it returns. An unattended run throws at
// once in the two states that have nothing to patch, and applies the patch directly when the state
// is Ready.
void showPatch(InstallSession& session) {
    PatchForm form(session);
    if (session.mode.ui == UiMode::Normal) {
        session.showPatchWindow(form);
    } else if (form.state() == PatchState::NothingToPatch) {
        throw InstallerStop(ExitCode::NothingToPatch, session.text(kNothingFoundRow));
    } else if (form.state() == PatchState::AlreadyInstalled) {
        throw InstallerStop(ExitCode::PatchAlreadyInstalled, session.text(kAlreadyInstalledRow));
    } else {
        form.next();
    }
    // A form that has not ended here had no ending stored by next() or cancel(); that is treated
    // as a cancel.
    if (!form.ended()) // a window closed by other means than the form's own
        throw InstallerStop(ExitCode::Cancelled);
    // Its message has been told.
    throw InstallerStop(form.end().code());
}
