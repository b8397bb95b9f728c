/*
 * Adds or removes the program's autostart entry in a given folder and records the new state in the
 * "WinStart" setting. Every check that can fail comes before the setting is written, so a nullopt
 * return leaves the setting untouched.
 */
#include "tallyhour/assistants/session_start_entry.h"

#include "platform/data_folder.h"
#include "tallyhour/assistants/program_desktop_entry.h"
#include "tallyhour/recorder/settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <exception>

QString sessionStartEntryPath(const QString& folder) {
    return folder + QStringLiteral("/Tallyhour.desktop");
}

// Removing (starting true) first creates the folder, but only the later checks decide, so a folder
// that already existed or was just made both pass, and a missing entry counts as removed. Adding
// never creates the folder and keeps an entry that is already there.
std::optional<bool> toggleSessionStart(bool starting, const QString& program, const QString& folder,
                                       Settings& settings) {
    const QString path = sessionStartEntryPath(folder);
    if (starting) {
        QDir().mkpath(folder);
        if (!QFileInfo(folder).isDir() || !folderIsWritable(folder)) {
            return std::nullopt;
        }
        if (QFileInfo::exists(path) && !QFile::remove(path)) {
            return std::nullopt;
        }
    } else {
        if (!QFileInfo(folder).isDir() || !folderIsWritable(folder)) {
            return std::nullopt;
        }
        if (!QFileInfo::exists(path)) {
            try {
                writeDesktopEntry(path, programDesktopEntry(program, {}));
            } catch (const std::exception&) {
                return std::nullopt;
            }
        }
    }
    settings.setBoolean(QStringLiteral("WinStart"), !starting);
    return !starting;
}
