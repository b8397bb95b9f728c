#pragma once

#include <QProcessEnvironment>
#include <QString>

// HOME when it is an absolute path (cleaned), else empty.
QString userHome(const QProcessEnvironment& environment);

// An XDG base folder: the variable ("XDG_DATA_HOME", ...) when it is an absolute path, else
// "$HOME/" + underHome (".local/share", ...). Empty when neither gives an absolute path.
QString xdgBaseFolder(const QProcessEnvironment& environment, const QString& variable,
                      const QString& underHome);

// The user's desktop folder as xdg-user-dirs names it (XDG_DESKTOP_DIR in
// "$XDG_CONFIG_HOME/user-dirs.dirs"), else "$HOME/Desktop". Empty when HOME is not an absolute
// path or the folder does not exist: a desktop folder is the user's to create.
QString userDesktopFolder(const QProcessEnvironment& environment);

// The folder of the user's own session autostart entries: "$XDG_CONFIG_HOME/autostart", else
// "$HOME/.config/autostart"; it may not exist yet. Empty when HOME is not an absolute path.
QString userAutostartFolder(const QProcessEnvironment& environment);

// The folder of the session autostart entries of every user, under the system root: writing
// there needs the rights of an administrator.
QString systemAutostartFolder();

// A folder of xdg-user-dirs by its key ("XDG_DOCUMENTS_DIR", "XDG_MUSIC_DIR", ...), else
// "$HOME/" + fallbackName; it may not exist. Empty when HOME is not an absolute path.
QString xdgUserDirectory(const QProcessEnvironment& environment, const QString& key,
                         const QString& fallbackName);
