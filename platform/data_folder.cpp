/*
 * Picks the folder for data files, the program folder when writable or else an XDG path; only
 * dataFolder creates it.
 */
#include "platform/data_folder.h"

#include <QDir>

#include <unistd.h>

bool folderIsWritable(const QString& folder) {
    return ::access(QFile::encodeName(folder).constData(), W_OK | X_OK) == 0;
}

QString dataFolderPath(const QString& programFolder, const QProcessEnvironment& environment,
                       const std::function<bool(const QString&)>& writable) {
    if (writable(programFolder)) {
        return programFolder;
    }
    QString base = environment.value(QStringLiteral("XDG_DATA_HOME"));
    // An empty or relative XDG_DATA_HOME falls back to HOME.
    if (!QDir::isAbsolutePath(base)) {
        base = environment.value(QStringLiteral("HOME")) + QStringLiteral("/.local/share");
    }
    // cleanPath drops doubled slashes and the trailing one, hence the appended '/': HOME
    // "/home/a/" gives "/home/a/.local/share/tallyhour/".
    return QDir::cleanPath(base + QStringLiteral("/tallyhour")) + QLatin1Char('/');
}

QString dataFolder(const QString& programFolder, const QProcessEnvironment& environment,
                   const std::function<bool(const QString&)>& writable) {
    const QString folder = dataFolderPath(programFolder, environment, writable);
    if (folder != programFolder) {
        QDir().mkpath(folder);
    }
    return folder;
}
