#pragma once

#include "setup/engine/install_finish.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/setup_description.h"

#include <QString>

#include <optional>

class InstallSession;
struct InstallChoices;

// The screens of the install wizard: the folder, the licence (only with a licence text), and
// the install itself, which turns into the finish state once the program is installed.
enum class WizardScreen { Folder = 1, Information = 2, Install = 3 };

// The texts of the wizard, the classic window and its Disclaimer window in the run's language.
struct InstallFormTexts {
    QString wizardCaption;
    QString welcomeTitle;
    QString instruction;
    QString ready;
    QString change;
    QString programs;
    QString startMenu;
    QString desktop;
    QString allUsers;
    QString agree;
    QString disagree;
    QString back;
    QString next;
    QString cancel;
    QString installing;
    QString classicCaption;
    QString classicInstruction;
    QString selectedFolder;
    QString restoreDefaults;
    QString installNow;
    QString disclaimerTitle;
    QString disclaimerAgreement;
    QString disclaimerInstall;
};

// GUI type AUTO is the WIZARD3 family on a current desktop; WIZARD4 to WIZARD6 are its looks.
GuiType resolvedGuiType(GuiType type);

// The licence/disclaimer text for the run's language: its own file, else the default file, else
// the inline text; empty when there is none. A named file that is missing or cannot be read
// ends the run with ExitCode::LicenceUnavailable.
QString readLicence(const InstallSession& session);

// What the wizard and the classic window show and do, for the windows to display: the user's
// choices, the wizard's screen, the licence agreement, and how the windows end the run.
class InstallForm {
public:
    // Normal runs read the licence here (see readLicence()).
    explicit InstallForm(InstallSession& session);

    GuiType guiType() const { return guiType_; }
    const InstallFormTexts& texts() const { return texts_; }
    InstallChoices& choices();
    bool aboutVisible() const;

    WizardScreen screen() const { return screen_; }
    const QString& licence() const { return licence_; }
    bool hasLicence() const { return !licence_.isEmpty(); }
    // The classic Disclaimer window shows a long text (or, when DISCLAIMERTYPE asks, any text)
    // in a scrolling box rather than a label.
    bool licenceInBox() const;
    bool agreed() const { return agreed_; }
    void setAgreed(bool agreed) { agreed_ = agreed; }
    // Next is locked on the licence screen until the user agrees, and while installing.
    bool canGoNext() const;
    bool canGoBack() const { return screen_ == WizardScreen::Information; }

    // To the next screen; the window shows the install screen and then calls install().
    void next();
    void back();
    // Cancel or closing the window: ends the run with ExitCode::Cancelled; while installing it
    // asks the install to stop (InstallSession::requestCancel()); in the finish state it ends
    // as the install left it and opens the OPENURLINSTALL page (closeFinished()).
    void cancel();
    // The classic Install button (after the Disclaimer window was agreed to), the wizard once it
    // shows its install screen, and passive and silent runs at once. On a problem with the
    // folder the wizard returns to its first screen; after the install a normal run shows the
    // finish state (see startInstall()). A second call while installing does nothing.
    void install();

    // The program is installed: the wizard's last screen and the classic InstSuccess window
    // show this until OK (finish()) or closing (cancel()).
    bool finished() const { return finish_.has_value(); }
    const FinishContent& finishContent() const { return *finish_; }
    // OK in the finish state (finishInstall()); ends the run.
    void finish(const FinishAnswer& answer);

    // "Change...": MSGONFOLDERCHANGE, then the folder picker. A cancelled picker changes
    // nothing; an empty choice restores the initial folder.
    void changeFolder();
    void restoreDefaults();
    void showAbout();
    // Alt+F12: keep the install log and open it at the end.
    void keepLog();
    // Alt+F11: a restore point before the install; none on this system.
    void askForRestorePoint();

    // The form ended the run; the windows close.
    bool ended() const { return end_.has_value(); }
    // How: the run ends with this stop's exit code; a message that came with it has been told.
    const InstallerStop& end() const { return *end_; }

private:
    InstallSession& session_;
    GuiType guiType_;
    InstallFormTexts texts_;
    QString initialFolder_;
    QString licence_;
    WizardScreen screen_ = WizardScreen::Folder;
    bool agreed_ = false;
    bool installing_ = false;
    std::optional<FinishContent> finish_;
    std::optional<InstallerStop> end_;
};
