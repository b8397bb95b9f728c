#pragma once

#include "platform/logged_on_user.h"

#include <QProcessEnvironment>
#include <QStringList>

#include <optional>

// What must be redone once the files of an install are gone (the uninstaller's or a rollback's
// work), for the file-type associations of the install: a MIME package deleted from the user's or
// the system's MIME database rebuilds that database; an application entry deleted from their
// applications folder leaves their list of defaults, and when the list named it, the entries'
// cache is rebuilt. A database or cache that then describes nothing, in a folder the install made
// (createdFolders), is deleted too, so that the folder can go as well. Run as root for the user at
// the desktop (`owner`), what it rewrites in her home - the list of defaults, the database, the
// cache - is given back to her. Failures are returned as texts; the files are gone either way.
QStringList cleanUpFileTypes(const QStringList& deletedFiles, const QStringList& createdFolders,
                             const QProcessEnvironment& environment,
                             const std::optional<Account>& owner);
