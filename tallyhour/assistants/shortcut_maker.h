#pragma once

#include <QProcessEnvironment>
#include <QString>

// The folders a shortcut to the program can go to: the user's desktop, and the user's session
// autostart.
enum class ShortcutPlace { Desktop, Startup };

// Writes a desktop entry that starts `program` with `argument`, named after the program file
// ("tallyhour" gives "tallyhour.desktop"), into the folder of that place, replacing a file of
// that name. A missing autostart folder is created; a missing desktop folder is not. Returns the
// entry's path, or an empty text when the folder cannot be found (nothing is written then).
// Throws InOutError when the entry cannot be written.
QString makeShortcut(const QString& program, const QString& argument, ShortcutPlace place,
                     const QProcessEnvironment& environment);
