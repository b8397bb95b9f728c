/*
 * Finds the folder for the chosen place and writes a desktop entry there that starts the program
 * with exactly one argument.
 */
#include "tallyhour/assistants/shortcut_maker.h"

#include "platform/user_folders.h"
#include "tallyhour/assistants/program_desktop_entry.h"

#include <QDir>
#include <QFileInfo>

QString makeShortcut(const QString& program, const QString& argument, ShortcutPlace place,
                     const QProcessEnvironment& environment) {
    QString folder;
    if (place == ShortcutPlace::Desktop) {
        folder = userDesktopFolder(environment);
    } else {
        folder = userAutostartFolder(environment);
        // An autostart folder that cannot be created counts as not found, so nothing is written
        // and the caller gets an empty path.
        if (!folder.isEmpty() && !QDir().mkpath(folder)) {
            folder.clear();
        }
    }
    if (folder.isEmpty()) {
        return {};
    }
    // Only the last suffix is dropped: "/opt/app/tally.run" gives "tally.desktop".
    const QString path = folder + QLatin1Char('/') + QFileInfo(program).completeBaseName() +
                         QStringLiteral(".desktop");
    writeDesktopEntry(path, programDesktopEntry(program, {argument}));
    return path;
}
