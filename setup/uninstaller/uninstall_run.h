#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <optional>

class InstallerUi;
class RegistryStore;
class StringTable;

// The uninstaller's exit codes.
enum class UninstallExit : int {
    Removed = 0,
    WrongCommandLine = 1,
    InformationUnreadable = 2, // the uninstall information file cannot be read
    Refused = 3,               // it asks to touch what the install did not make
    Declined = 4,              // the user answered No
    AnotherRunning = 5,        // another uninstall held "OSTRELUNINSTALL" too long
    PartlyRemoved = 6,         // some files or folders could not be removed, or a patch's
                               // uninstall this one ran failed
    AdministratorRequired = 7, // the install was for every user (ADMINREQ:1) and this is no root
};

// The command line: the uninstall information file and the switches.
struct UninstallRequest {
    QString informationFile;
    bool automatic = false;    // "/AUTO": no question, no closing notice
    bool noShow = false;       // "/NS": no window at all; problems go to standard error
    bool keepRegistry = false; // "/NR": the <REGISTRY> statements are not applied
};

// The arguments of the uninstaller: the information file and "/AUTO", "/NS", "/NR" in any
// order and letter case. Nothing when the file is missing or an argument is unknown.
std::optional<UninstallRequest> uninstallRequest(const QStringList& arguments);

// Where the uninstall runs: the user's variables (for the shortcut places), the store, the
// texts and the windows (null: no windows).
struct UninstallContext {
    QProcessEnvironment environment;
    RegistryStore& registry;
    const StringTable& strings;
    InstallerUi* ui = nullptr;
    int lockTimeoutMs = 120000;
    // Runs as root: only then may it take back an install made for every user.
    bool elevated = false;
};

struct UninstallOutcome {
    UninstallExit exit = UninstallExit::Removed;
    // The page of "OPENURLUNINSTALL:", for a run that shows windows to open at the end.
    QString openUrl;
};

// Reverses the install that wrote the information file, holding the named lock
// "OSTRELUNINSTALL" meanwhile: unless "/AUTO" asks first; then runs the <RUNPROGRAMS> (as
// argument lists, no shell; waiting unless "<NOWAIT>"), makes, runs and deletes the tasks of
// its UNINSTALL... blocks (deleting those the install made), takes back the user rights the
// install changed, applies the "ACLCUSTOMLINE:" permission lines in order, applies the
// <REGISTRY> statements (unless "/NR"), deletes the listed files,
// puts replaced files back from their backups, removes the recorded folders that are empty,
// removes its own uninstall entry when it still names this file, and deletes the information
// file; a patch's uninstall then takes the line that runs it out of the patched program's
// information file. Everything is checked first (uninstall_plan.h): a
// file that asks for more is refused before anything changed.
UninstallOutcome runUninstall(const UninstallRequest& request, UninstallContext& context);
