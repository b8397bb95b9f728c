#include "setup/engine/shortcuts.h"

#include "platform/desktop_entry.h"
#include "platform/error.h"
#include "setup/engine/file_copy.h"
#include "setup/engine/file_list.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_session.h"
#include "setup/engine/shortcut_places.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace {

constexpr int kLinksFailedRow = 38;

class ShortcutError : public Error {
public:
    using Error::Error;
    const char* className() const override { return "ShortcutError"; }
};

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
    if (session.mode.switches.has(u"/ALLUSERS"))
        wantAll = true;
    if (session.mode.switches.has(u"/CURRENTUSER"))
        wantAll = false;
    if (session.choices.allUsers.visible && !session.choices.allUsers.checked)
        wantAll = !wantAll;
    return wantAll != all;
}

QString webUrl(const QString& target) {
    return target.startsWith(QLatin1String("WWW"), Qt::CaseInsensitive)
               ? QStringLiteral("http://") + target
               : target;
}

// True when an entry was written; false when it was skipped for a reason told in the log.
// Throws on a failure.
bool createShortcut(InstallSession& session, const Shortcut& shortcut, InstallRecord& record,
                    InstallLog& log, const QProcessEnvironment& environment) {
    if (shortcut.target.compare(QLatin1String("<UNINSTALLPROGRAM>"), Qt::CaseInsensitive) == 0) {
        log.note(QStringLiteral("Uninstall support is not enabled so we can't create this link"));
        return false;
    }
    const std::optional<ShortcutPlace> place =
        shortcutPlace(shortcut.location, swapsScope(session, shortcut.location), environment);
    if (!place || place->folder.isEmpty()) {
        log.note(QStringLiteral("Link not created because the special folder code (i.e. <&Hx> ) "
                                "location couldn't be located on this computer"));
        return false;
    }
    if (!allowedByBox(session.choices, place->box)) {
        log.note(QStringLiteral("Link not created because the user chose not to allow links to "
                                "this location"));
        return false;
    }
    const QString file =
        place->folder + QLatin1Char('/') + shortcut.name + QStringLiteral(".desktop");
    if (QFileInfo::exists(file)) {
        log.note(QStringLiteral("Link already exists - it is kept: ") + file);
        return false;
    }
    QString program;
    if (!shortcut.webAddress) {
        program = installPath(shortcut.target, session.program.path);
        if (!QFileInfo(program).isFile()) {
            log.note(QStringLiteral("ERROR: Link path is not valid - link not created"));
            throw ShortcutError("the link's program does not exist: " + program.toStdString());
        }
    }
    if (!createFolder(place->folder, record))
        throw ShortcutError("the link's folder cannot be created: " + place->folder.toStdString());
    if (shortcut.webAddress) {
        writeWebLinkEntry(file, {shortcut.name, webUrl(shortcut.target)});
    } else {
        DesktopEntry entry;
        entry.name = shortcut.name;
        entry.program = program;
        entry.arguments = QProcess::splitCommand(shortcut.arguments);
        entry.workingFolder = QFileInfo(program).path();
        // The program file itself is no icon here; only an icon file of its own counts.
        const QString icon =
            shortcut.icon.isEmpty() ? QString() : installPath(shortcut.icon, session.program.path);
        if (icon != program)
            entry.icon = icon;
        writeDesktopEntry(file, entry);
    }
    record.installedFiles << file;
    log.note(QStringLiteral("Link created: ") + file);
    return true;
}

} // namespace

void createShortcuts(InstallSession& session, InstallRecord& record, InstallLog& log,
                     const QProcessEnvironment& environment) {
    log.begin(QStringLiteral("processing links"));
    int failed = 0;
    for (const Shortcut& shortcut : std::as_const(session.description.shortcuts)) {
        log.note(QStringLiteral("Processing link: ") + shortcut.target + QStringLiteral("<TO>") +
                 shortcut.location);
        try {
            createShortcut(session, shortcut, record, log, environment);
        } catch (const Error& error) {
            ++failed;
            log.note(QStringLiteral("Link failed: ") + QString::fromStdString(error.what()));
        }
    }
    log.end(QStringLiteral("processing links"));
    if (failed > 0 && session.mode.ui != UiMode::Silent)
        session.tell(session.text(kLinksFailedRow));
}
