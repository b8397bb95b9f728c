#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <functional>

// Whether this user may create and replace files in the folder.
bool folderIsWritable(const QString& folder);

// The folder of the program's data files (settings, logs, start log, backups), with a trailing
// '/': the program folder when the user can write there, so that a copy in the home folder or on
// a stick keeps everything beside itself; otherwise, as for a machine-wide install, the user's
// "$XDG_DATA_HOME/tallyhour/" (XDG_DATA_HOME unset or not absolute: "$HOME/.local/share"),
// created when missing. When it cannot be created the path is still returned: the first write
// there reports the reason. programFolder ends with '/'.
QString dataFolder(const QString& programFolder, const QProcessEnvironment& environment,
                   const std::function<bool(const QString&)>& writable = folderIsWritable);

// The same folder as dataFolder, never created: for runs that only read the data files.
QString dataFolderPath(const QString& programFolder, const QProcessEnvironment& environment,
                       const std::function<bool(const QString&)>& writable = folderIsWritable);
