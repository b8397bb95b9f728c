/*
 * Writes the setup description's shortcuts as desktop entry files, and checks before the run
 * whether the link-scope option fits their locations. createShortcuts resolves the token folders
 * once, then hands each shortcut to createShortcut. That function finds the place by keyword, with
 * the scope swapped by swapsScope, or else by token. It then adds the patch subfolder, applies the
 * check boxes and writes either a web link or a program entry. Skips are logged and return false;
 * failures throw an Error that createShortcuts counts, so one bad link never stops the others.
 */
#include "setup/engine/shortcuts.h"

#include "platform/desktop_entry.h"
#include "platform/error.h"
#include "platform/file_owner.h"
#include "setup/engine/file_copy.h"
#include "setup/engine/file_list.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_session.h"
#include "setup/engine/shortcut_places.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace {

// Row of the string table whose text is told once when any link failed.
constexpr int kLinksFailedRow = 38;

class ShortcutError : public Error {
public:
    using Error::Error;
    const char* className() const override { return "ShortcutError"; }
};

// Startup places have box None, and no box ever holds them back.
bool allowedByBox(const InstallChoices& choices, ShortcutBoxKind box) {
    switch (box) {
    case ShortcutBoxKind::Desktop:
        return choices.desktop.checked;
    case ShortcutBoxKind::StartMenu:
        return choices.startMenu.checked;
    case ShortcutBoxKind::Programs:
        return choices.programs.checked;
    case ShortcutBoxKind::None:
        break;
    }
    return true;
}

// Whether the location's scope turns over: the all-users box left unchecked turns every
// location; "/ALLUSERS" and "/CURRENTUSER" make each the one scope.
bool swapsScope(const InstallSession& session, const QString& location) {
    const bool all = isAllUsersLocation(location);
    bool wantAll = all;
    // The switches set the wanted scope outright, with /CURRENTUSER winning when both are given; a
    // shown, unchecked all-users box then flips the result. For PROGRAMSALL with /CURRENTUSER and
    // the box hidden, wantAll is false and all is true, so the scope swaps.
    if (session.mode.switches.has(u"/ALLUSERS"))
        wantAll = true;
    if (session.mode.switches.has(u"/CURRENTUSER"))
        wantAll = false;
    if (session.choices.allUsers.visible && !session.choices.allUsers.checked)
        wantAll = !wantAll;
    return wantAll != all;
}

// Only targets starting with WWW, in any case, get a scheme put in front; any other text is used
// as given.
QString webUrl(const QString& target) {
    return target.startsWith(QLatin1String("WWW"), Qt::CaseInsensitive)
               ? QStringLiteral("http://") + target
               : target;
}

// True when an entry was written; false when it was skipped for a reason told in the log.
// Throws on a failure.
bool createShortcut(InstallSession& session, const Shortcut& shortcut, InstallRecord& record,
                    InstallLog& log, const TokenFolders& folders) {
    // The <UNINSTALLPROGRAM> target stands for this install's uninstaller, named in session.files
    // rather than in the shortcut.
    const bool uninstaller =
        shortcut.target.compare(QLatin1String("<UNINSTALLPROGRAM>"), Qt::CaseInsensitive) == 0;
    if (uninstaller && !session.description.program.hasUninstallSupport()) {
        log.note(QStringLiteral("Uninstall support is not enabled so we can't create this link"));
        return false;
    }
    // Keyword locations are tried first; only non-keywords get nullopt and go to token resolution.
    // An empty folder from either path, as for DESKTOPALL, is logged as unresolved.
    std::optional<ShortcutPlace> place =
        shortcutPlace(shortcut.location, swapsScope(session, shortcut.location), folders.user);
    if (!place)
        place = tokenShortcutPlace(shortcut.location, folders);
    if (!place || place->folder.isEmpty()) {
        log.note(QStringLiteral("Link not created because the special folder code (i.e. <&Hx> ) "
                                "location couldn't be located on this computer"));
        return false;
    }
    // A patch's shortcuts are kept apart from the program's, in a folder of their own; not those
    // that start with the session, whose folder has no subfolders.
    if (session.description.program.type == InstallType::Patch &&
        place->box != ShortcutBoxKind::None)
        place->folder += QStringLiteral("/Installed Updates");
    // The test reads the place's box, so a token folder inside the applications menu is still
    // governed by the Start-menu or Programs box.
    if (!allowedByBox(session.choices, place->box)) {
        log.note(QStringLiteral("Link not created because the user chose not to allow links to "
                                "this location"));
        return false;
    }
    const QString file =
        place->folder + QLatin1Char('/') + shortcut.name + QStringLiteral(".desktop");
    // An existing entry is left as it is and is not added to record.installedFiles.
    if (QFileInfo::exists(file)) {
        log.note(QStringLiteral("Link already exists - it is kept: ") + file);
        return false;
    }
    QString program;
    // Web links have no program. For others the program must be a regular file before any folder
    // is made, so a missing program leaves no new folder behind.
    if (!shortcut.webAddress) {
        program = uninstaller ? session.files.uninstaller : installPath(shortcut.target, folders);
        if (!QFileInfo(program).isFile()) {
            log.note(QStringLiteral("ERROR: Link path is not valid - link not created"));
            throw ShortcutError("the link's program does not exist: " + program.toStdString());
        }
    }
    // The count before createFolder lets mid(foldersBefore) below yield just the folders recorded
    // for this entry.
    const qsizetype foldersBefore = record.createdFolders.size();
    // A false result becomes a failure counted by createShortcuts.
    if (!createFolder(place->folder, record))
        throw ShortcutError("the link's folder cannot be created: " + place->folder.toStdString());
    if (shortcut.webAddress) {
        writeWebLinkEntry(file, {shortcut.name, webUrl(shortcut.target)});
    } else {
        DesktopEntry entry;
        entry.name = shortcut.name;
        // A <NOUAC> shortcut is made like any other: Linux asks for no elevation when a program
        // starts, so there is nothing for an intermediary program or a helper task to spare the
        // user, and the entry runs the program itself.
        entry.program = program;
        // The uninstaller is told which install to remove.
        entry.arguments = uninstaller ? QStringList{session.files.uninstallInformation}
                                      : QProcess::splitCommand(shortcut.arguments);
        // Only program entries reach this; the working folder is the program's own folder.
        entry.workingFolder = QFileInfo(program).path();
        // The program file itself is no icon here; only an icon file of its own counts.
        const QString icon = shortcut.icon.isEmpty() || uninstaller
                                 ? QString()
                                 : installPath(shortcut.icon, folders);
        // The icon is empty when none is given and for the uninstaller, and it is also dropped
        // when it resolves to the program path.
        if (icon != program)
            entry.icon = icon;
        writeDesktopEntry(file, entry);
    }
    // Recorded before the hand-over, so an entry that cannot be given to the user is still part of
    // the install record.
    record.installedFiles << file;
    // When acting for another account, the new folders and the entry are handed to that user. A
    // failure only adds a log note, and the link still counts as created.
    if (const std::optional<Account>& user = session.system.admin.actingFor;
        user && !handOverInHome(record.createdFolders.mid(foldersBefore) << file, *user))
        log.note(QStringLiteral("The link could not be given to ") + user->name +
                 QStringLiteral(": ") + file);
    log.note(QStringLiteral("Link created: ") + file);
    return true;
}

} // namespace

std::optional<QString> linkScopeProblem(const SetupDescription& description) {
    // Nothing to check when the option is hidden. DESKTOPUSER with PROGRAMSALL sets both flags and
    // gives the first message; only token locations leave both false and give the second.
    if (!description.gui.showLinkChangeOption)
        return std::nullopt;
    const QList<Shortcut>& shortcuts = description.shortcuts;
    const auto any = [&shortcuts](bool (*test)(const QString&)) {
        return std::any_of(shortcuts.begin(), shortcuts.end(),
                           [test](const Shortcut& shortcut) { return test(shortcut.location); });
    };
    const bool all = any(isAllUsersLocation);
    const bool user = any(isCurrentUserLocation);
    if (all && user)
        return QStringLiteral(
            "ERROR: You currently have specified both ALL and USER link locations. This is not "
            "recommended - you should pick one or the other. Normally Setup will allow a mixture "
            "(though not recommended) but because you have specified the SHOWLINKCHANGEOPTION:1 "
            "setting, you cannot continue. Setup will now end.");
    if (!all && !user)
        return QStringLiteral(
            "ERROR: You specified to use the SHOWLINKCHANGEOPTION:1, but in order for this to "
            "work, you must have at least 1 link location that uses one of the built-in keywords "
            "(DesktopALL, DesktopUser, ProgramsALL, etc.) Setup will now end.");
    return std::nullopt;
}

void createShortcuts(InstallSession& session, InstallRecord& record, InstallLog& log,
                     const QProcessEnvironment& environment) {
    log.begin(QStringLiteral("processing links"));
    // Tokens are resolved once for all shortcuts. The given environment replaces folders.user, so
    // keyword and token places read the same HOME and XDG_DATA_HOME.
    TokenFolders folders = tokenFolders(session);
    folders.user = environment;
    int failed = 0;
    for (const Shortcut& shortcut : std::as_const(session.description.shortcuts)) {
        log.note(QStringLiteral("Processing link: ") + shortcut.target + QStringLiteral("<TO>") +
                 shortcut.location);
        try {
            // The result is not needed: skips are already logged, and only thrown errors count as
            // failures.
            createShortcut(session, shortcut, record, log, folders);
        } catch (const Error& error) {
            ++failed;
            log.note(QStringLiteral("Link failed: ") + QString::fromStdString(error.what()));
        }
    }
    log.end(QStringLiteral("processing links"));
    // One notice covers all failures, and silent runs get none.
    if (failed > 0 && session.mode.ui != UiMode::Silent)
        session.tell(session.text(kLinksFailedRow));
}
