#pragma once

#include "platform/running_processes.h"
#include "setup/engine/exit_code.h"
#include "setup/engine/host_facts.h"
#include "setup/engine/installer_ui.h"
#include "setup/engine/language.h"
#include "setup/engine/notice.h"
#include "setup/engine/previous_version.h"
#include "setup/engine/program_folder.h"
#include "setup/engine/question.h"
#include "setup/engine/run_system.h"
#include "setup/engine/setup_description.h"
#include "setup/engine/string_table.h"
#include "setup/engine/switches.h"
#include "setup/engine/welcome_splash.h"

#include <QString>
#include <QStringList>

#include <optional>

class Clock;
class DesktopLauncher;
class InstallForm;
class MissingRequirementForm;
class PatchForm;
class ProgramRunner;
class RegistryStore;
class SystemRestart;
class Waiter;

// How a run was started: how much it shows, and its switches.
struct RunMode {
    UiMode ui = UiMode::Normal;
    Switches switches;
};

// The places a run works with, found when the program starts.
struct RunPlaces {
    // Holds the setup description and the files to install; the current folder once entered.
    QString sourceFolder;
    // For helper files and the silent error file.
    QString tempFolder;
    // The running setup program, whose payload may carry the setup description.
    QString programFile;
    // Where programs are installed (platform/program_files.h).
    QString programFilesFolder;
    // A "cdflag.dat" in the source folder: the run started from removable media.
    bool removableMedia = false;
    // This user's own place for what must outlive a killed run (platform/state_folder.h).
    QString stateFolder{};
};

// A shortcut check box of the install windows.
struct ShortcutBox {
    bool visible = false;
    bool checked = false;
};

// What the user chose in the install windows (in passive and silent runs, the defaults); the
// install reads them from here only.
struct InstallChoices {
    QString folder;
    ShortcutBox programs;
    ShortcutBox startMenu;
    ShortcutBox desktop;
    // Shown with SHOWLINKCHANGEOPTION; unchecked moves every shortcut to the other scope.
    ShortcutBox allUsers{false, true};
};

// The program folder: its default, and once the install started the folder decided.
struct ProgramPlace {
    ProgramFolderBase base;
    // Tested when the install form loads: the default folder can be made.
    bool defaultCreatable = false;
    QString path;               // ProgramPath
    QStringList createdFolders; // deepest first; the uninstall removes them
    bool made = false;          // ProgramPathMade
};

// The language of the string table's texts.
struct RunLanguage {
    int base = 100; // 100 English ... 1200 Russian
    SystemLanguage system;
};

// The product as titles show it: name + display version.
struct ProductTitle {
    QString name;
    QString displayVersion; // " " + VERSION, or empty
    // A patch: the title of the installed product it updates, once found.
    QString patched;

    QString text() const { return name + displayVersion; }
};

// The next message, and a title for it that is used once.
struct PendingMessage {
    QString line;
    QString title;
};

// Files the run keeps track of until it ends.
struct RunFiles {
    QString installLog;
    bool showLogAtEnd = false; // the run marked the log to be opened (besides "/SHOWLOG")
    // Helper files this run put into the temp folder; the end of the run deletes them.
    QStringList temporary;
    // With uninstall support: the uninstaller in the program folder and the uninstall
    // information file chosen for it (written near the end of the install run).
    QString uninstaller;
    QString uninstallInformation;
};

// The state of one setup run, shared by every step, and the way steps talk to the user: notices
// and questions go to the windows when the run has them; a silent run writes its notices to the
// silent error file, and a run without a display to standard error. Without windows, questions
// take their silent answer.
class InstallSession {
public:
    // ui is null when the run shows no windows: always in silent runs, and where no display can
    // be opened.
    InstallSession(const StringTable& strings, RegistryStore& registry, SystemRestart& restart,
                   RunPlaces places, InstallerUi* ui);

    RunMode mode;
    RunPlaces places;
    RunLanguage language;
    ProductTitle product;
    PendingMessage message;
    RunFiles files;
    ProgramPlace program;
    InstallChoices choices;
    // What the windows show while the install runs.
    InstallProgress progress;
    ExitCode exitCode = ExitCode::Success;
    // The install left the computer needing a restart for the program to work: REBOOT:1 asks
    // for it. (Files in use are replaced at once on Linux, so nothing else needs one.)
    bool restartRequired = false;
    // The system as the checks before the install found it (requirement_checks.h).
    RunSystem system;
    // The parsed setup description (description_step.h).
    SetupDescription description;
    // The earlier version this run upgrades or patches (previous_version.h).
    std::optional<PreviousVersion> previousVersion;

    QString text(int row) const;
    RegistryStore& registry() const { return registry_; }
    // The machine the checks look at: this one, unless a test hands in another.
    const HostFacts& host() const { return *host_; }
    void setHost(const HostFacts& host) { host_ = &host; }
    // Starts programs and opens files and web addresses: the desktop's, unless a test hands in
    // another.
    DesktopLauncher& launcher() const { return *launcher_; }
    void setLauncher(DesktopLauncher& launcher) { launcher_ = &launcher; }
    // Runs the programs the run waits for: as processes, unless a test hands in another runner.
    ProgramRunner& programs() const { return *programs_; }
    void setPrograms(ProgramRunner& programs) { programs_ = &programs; }
    // The time, and the way to wait: the system's, unless a test hands in others.
    const Clock& clock() const { return *clock_; }
    void setClock(const Clock& clock) { clock_ = &clock; }
    Waiter& waiter() const { return *waiter_; }
    void setWaiter(Waiter& waiter) { waiter_ = &waiter; }
    // The running processes: this system's, unless a test hands in a table of its own.
    const ProcessTable& processes() const { return processes_; }
    void setProcesses(const ProcessTable& table) { processes_ = table; }
    // Silent runs never show a window, even where there is a display.
    bool hasWindows() const { return ui_ != nullptr && mode.ui != UiMode::Silent; }

    // Shows message.line in the notice window (the title: message.title once, else row 22). In a
    // silent run writes silentText (when given, else the message) to the silent error file.
    // Closing the window with "Don't remove Installation LOG file" shown and unchecked makes the
    // install log writable again; with the restart box shown and unchecked restarts the computer.
    void showNotice(NoticeBoxes boxes = {}, const QString& silentText = {});
    // Sets message.line and shows it.
    void tell(const QString& line, const QString& silentText = {}, NoticeBoxes boxes = {});
    // Yes (true) or No; a run without windows takes the question's silent answer.
    bool ask(const Question& question);
    // The question before creating a missing program folder; a silent run creates it.
    Question createDirQuestion() const;
    // The help box; printed to standard output by a run without windows.
    void showHelp();
    // Opens the file for reading when the run has windows.
    void openDocument(const QString& path);
    // The welcome splash; returns when it is over. Nothing without windows.
    void showWelcome(const WelcomeSplash& splash);
    // The wizard or the classic window over the form; returns once the form has ended.
    void showInstallWindow(InstallForm& form);
    // The patch window over the form; returns once the form has ended.
    void showPatchWindow(PatchForm& form);
    // The folder picker opened at start; none when cancelled or without windows.
    std::optional<QString> pickFolder(const QString& start);
    // The missing-requirement window; returns once the form has ended (without windows, cancelled).
    void showMissingRequirement(MissingRequirementForm& form);
    // Asks the system to restart the computer. False when it refused (logged): the restart is
    // then still pending, and the run ends with ExitCode::RestartRequired.
    bool restartComputer();
    // Shows `progress` in the windows; nothing in a silent run.
    void showProgress();
    void endProgress();
    // The copy has done `done` of `total` files. Throws InstallCancelled when the user
    // cancelled meanwhile (requestCancel()).
    void fileCopied(int done, int total);
    // The uninstall information file exists: from now on a cancel is taken again.
    void acceptCancel() { progress.cancellable = true; }
    // Throws InstallCancelled when the user cancelled (requestCancel()) since it was taken.
    void checkCancelled() const;
    // Cancel while the install runs: taken while progress.cancellable, else ignored.
    void requestCancel();

private:
    void closeNotice(const NoticeContent& notice, const NoticeAnswer& answer);

    const StringTable& strings_;
    RegistryStore& registry_;
    SystemRestart& restart_;
    InstallerUi* ui_;
    const HostFacts* host_ = &systemHostFacts();
    DesktopLauncher* launcher_;
    ProgramRunner* programs_;
    const Clock* clock_;
    Waiter* waiter_;
    bool cancelRequested_ = false;
    ProcessTable processes_;
};
