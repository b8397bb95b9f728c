#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

// Where the file types of one scope live on a freedesktop desktop: the shared MIME database
// (its sources in "packages/"), the folder of application entries, and the list of default
// applications ("mimeapps.list").
struct MimePlace {
    QString mimeFolder;
    QString applicationsFolder;
    QString defaultsList;

    QString packagesFolder() const { return mimeFolder + QStringLiteral("/packages"); }
};

// The user's: "$XDG_DATA_HOME/mime", "$XDG_DATA_HOME/applications" and
// "$XDG_CONFIG_HOME/mimeapps.list" (each base folder defaulting below HOME). Empty folders when
// HOME is not an absolute path.
MimePlace userMimePlace(const QProcessEnvironment& environment);

// Every user's, under the system root: "/usr/local/share/mime",
// "/usr/local/share/applications" and "/etc/xdg/mimeapps.list".
MimePlace systemMimePlace();

// A MIME package source (shared-mime-info XML) that defines one type for the files whose names
// match "*." + extension, in any letter case.
QByteArray mimePackageText(const QString& type, const QString& comment, const QString& extension);

// Rebuilds the MIME database of the folder from its packages (update-mime-database), or the
// cache of application entries of the folder (update-desktop-database), when the tool is
// installed; started as an argument list and waited for. False when the tool ran and failed.
bool refreshMimeDatabase(const QString& mimeFolder);
bool refreshDesktopDatabase(const QString& applicationsFolder);

// Whether the MIME database still has a package, respectively the folder an application entry
// (in it or below).
bool hasMimePackages(const QString& mimeFolder);
bool hasApplicationEntries(const QString& applicationsFolder);

// What update-mime-database generated in the folder, as it is now: the database files, the
// media-type folders and the files in them.
QStringList mimeDatabaseFiles(const QString& mimeFolder);

// Deletes what the tools above generate for a folder that has nothing left to describe: the
// database files and the media-type folders they leave empty, respectively the entries' cache
// "mimeinfo.cache". Sources and anything else stay.
void deleteMimeDatabase(const QString& mimeFolder);
void deleteDesktopDatabase(const QString& applicationsFolder);
