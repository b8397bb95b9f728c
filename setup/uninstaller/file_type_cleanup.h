#pragma once

#include <QProcessEnvironment>
#include <QStringList>

// What the uninstall must redo once the listed files are gone, for the file-type associations
// of the install: a MIME package deleted from the user's or the system's MIME database rebuilds
// that database; an application entry deleted from their applications folder leaves their list
// of defaults, and when the list named it, the entries' cache is rebuilt. A database or cache that
// then describes nothing, in a folder the install made (createdFolders), is deleted too, so that
// the folder can go as well. Failures are returned as texts; the files are gone either way.
QStringList cleanUpFileTypes(const QStringList& deletedFiles, const QStringList& createdFolders,
                             const QProcessEnvironment& environment);
