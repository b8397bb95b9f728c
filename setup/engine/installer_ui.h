#pragma once

#include "setup/engine/install_progress.h"
#include "setup/engine/notice.h"
#include "setup/engine/question.h"
#include "setup/engine/welcome_splash.h"

#include <QString>
#include <QStringList>

#include <optional>

class InstallForm;
class MissingRequirementForm;
class PatchForm;

// The windows of setup as the engine sees them. The session calls this only in normal and passive
// runs that found a display; a silent run has no windows. Tests script it.
class InstallerUi {
public:
    virtual ~InstallerUi() = default;

    // Shows the notice modally and reports its check boxes when it closes.
    virtual NoticeAnswer showNotice(const NoticeContent& notice) = 0;
    // True for Yes; closing the window is No.
    virtual bool ask(const Question& question) = 0;
    virtual void showHelp(const QString& title, const QStringList& lines) = 0;
    // Opens a text file for reading (the install log at the end of a run).
    virtual void openDocument(const QString& path) = 0;
    // Shows the welcome splash with its fade; returns when it is over.
    virtual void showWelcome(const WelcomeSplash& splash) = 0;
    // Shows the wizard or the classic window, as form.guiType() says; returns once form.ended().
    virtual void showInstallWindow(InstallForm& form) = 0;
    // Shows the patch window (Patch1); returns once form.ended().
    virtual void showPatchWindow(PatchForm& form) = 0;
    // The folder picker (folders only); none when cancelled.
    virtual std::optional<QString> pickFolder(const QString& start) = 0;
    // The missing-requirement window over the form; returns once form.ended().
    virtual void showMissingRequirement(MissingRequirementForm& form) = 0;
    // The install is under way: a passive run shows its InstallMSG window, a normal run the
    // progress in its install window. Called again as files are copied; the windows take input
    // meanwhile, so that a Cancel reaches the form.
    virtual void showProgress(const InstallProgress& progress) = 0;
    // The install is over: the InstallMSG window closes.
    virtual void endProgress() = 0;
};
