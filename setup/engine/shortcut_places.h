#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>

struct TokenFolders;

// The install-window check box that allows shortcuts in a place; startup places need none.
enum class ShortcutBoxKind { None, Desktop, StartMenu, Programs };

// Where the shortcuts of one <LINKS> location go on this system.
struct ShortcutPlace {
    QString folder; // empty: this system has no such folder
    ShortcutBoxKind box = ShortcutBoxKind::None;
};

// The built-in locations as desktop folders: DESKTOPUSER the user's desktop; STARTMENU* and
// PROGRAMS* the applications menu (the user's "applications" data folder, or
// /usr/local/share/applications for every user); STARTUP* the session autostart. There is no
// desktop of every user here: DESKTOPALL has no folder. A subfolder after the keyword ("\Maker")
// is appended. std::nullopt for a location that is no built-in keyword (folder tokens).
// swapScope turns each form ending in USER into the one ending in ALL and the reverse.
std::optional<ShortcutPlace> shortcutPlace(const QString& location, bool swapScope,
                                           const QProcessEnvironment& environment);

// A location made of a folder token and an optional subfolder ("<&H10>\Maker"): its folder, and
// the box of the folder it lies in - the desktop box for the desktop; for the applications menu
// the Start-menu box when the token is a Start Menu number (0x0B, 0x16), else the Programs box.
// An empty folder when a token cannot be resolved here.
ShortcutPlace tokenShortcutPlace(const QString& location, const TokenFolders& folders);

// The location names a form ending in ALL, respectively USER (after swapScope).
bool isAllUsersLocation(const QString& location);
bool isCurrentUserLocation(const QString& location);
