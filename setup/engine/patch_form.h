#pragma once

#include "setup/engine/installer_stop.h"

#include <QString>

#include <optional>

class InstallSession;

// What the patch window can offer: nothing when no program to patch was found or this patch's
// own uninstall entry exists already; else the patch.
enum class PatchState { NothingToPatch, AlreadyInstalled, Ready };

// The texts of the patch window (Patch1) in the run's language.
struct PatchFormTexts {
    QString caption;     // the patch title (name + display version), also its title line
    QString heading;     // "Description" (row 60); row 55 or row 54 when there is nothing to do
    QString description; // PATCHINFO, when ready
    // Row 58, the patched program's title and row 56 (the patch can be removed) or row 57.
    QString instruction;
    QString next;
    QString cancel;
};

// The patch window and the patch run behind it: finds the program to patch (PATCHTHIS) when it
// is made, then applies the patch into that program's folder on next().
class PatchForm {
public:
    explicit PatchForm(InstallSession& session);

    PatchState state() const { return state_; }
    const PatchFormTexts& texts() const { return texts_; }
    // Next is shown only when the patch can be applied, until it runs.
    bool canGoNext() const { return state_ == PatchState::Ready && !ended() && !installing_; }

    // Applies the patch: the InstallMSG window while it installs, then row 59 (with row 47 and
    // the restart box when a restart is required). Ends the run: 0, 3010 with a restart pending,
    // ExitCode::PatchFailed with row 37 on an install error, or the ending of the install run
    // (7 for programs that could not be ended, 11, 22 on a cancel).
    void next();
    // Cancel or closing the window: ExitCode::Cancelled; while installing, asks the install to
    // stop (InstallSession::requestCancel()).
    void cancel();
    // Alt+F12: keep the install log and open it at the end.
    void keepLog();
    // Alt+F11: a restore point before the patch; none on this system.
    void askForRestorePoint();

    bool ended() const { return end_.has_value(); }
    // How the run ends; a message that came with it has been told.
    const InstallerStop& end() const { return *end_; }

private:
    InstallSession& session_;
    PatchState state_ = PatchState::NothingToPatch;
    PatchFormTexts texts_;
    bool installing_ = false;
    std::optional<InstallerStop> end_;
};

// The patch step of a run (install type PATCH): a normal run shows the patch window; a passive or
// silent run applies the patch at once, or ends with ExitCode::NothingToPatch (row 55) or
// ExitCode::PatchAlreadyInstalled (row 54). Always ends the run by throwing InstallerStop.
[[noreturn]] void showPatch(InstallSession& session);
