/*
 * Redoes the MIME and application-entry state after an install's files were deleted, once for the
 * user's places and once for the system's. Deleted ".xml" files lying directly in a packages
 * folder mark that database for a rebuild. Deleted ".desktop" files lying directly in an
 * applications folder are taken out of the defaults list, which marks the entries' cache for a
 * rebuild only when the list named them. After the rebuilds, an empty database or cache in a
 * folder the install made is deleted. Only the user's rewritten files are handed back to an owner.
 * The failure texts of both places are joined.
 */
#include "setup/engine/file_type_cleanup.h"

#include "platform/error.h"
#include "platform/file_owner.h"
#include "platform/mime_apps_list.h"
#include "platform/mime_database.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isIn(const QString& file, const QString& folder) {
    // Compares only the file's direct parent: "/a/b/x.xml" is in "/a/b" but not in "/a". An empty
    // folder, one that is not known, never matches.
    return !folder.isEmpty() && QFileInfo(file).path() == QDir::cleanPath(folder);
}

QStringList cleanUp(const MimePlace& place, const QStringList& deletedFiles,
                    const QStringList& createdFolders, const std::optional<Account>& owner) {
    QStringList failed;
    bool packages = false;
    bool entries = false;
    for (const QString& file : deletedFiles) {
        if (file.endsWith(QLatin1String(".xml")) && isIn(file, place.packagesFolder())) {
            packages = true;
        } else if (file.endsWith(QLatin1String(".desktop")) &&
                   isIn(file, place.applicationsFolder)) {
            // Only an entry the defaults named opened files; a shortcut needs no rebuild.
            try {
                // Once any entry has been named, |= keeps the flag true. A failure is noted, and
                // the loop goes on with the next file.
                entries |= forgetApplication(place.defaultsList, QFileInfo(file).fileName());
            } catch (const Error& error) {
                failed << QString::fromStdString(error.what());
            }
        }
    }
    // createdFolders is already cleaned by the caller; cleaning the folder too lets "/x/y/" match
    // "/x/y".
    const auto madeByInstall = [&createdFolders](const QString& folder) {
        return createdFolders.contains(QDir::cleanPath(folder));
    };
    QStringList rewritten;
    if (packages) {
        // A failed rebuild is noted, and the steps after it still run.
        if (!refreshMimeDatabase(place.mimeFolder))
            failed << place.mimeFolder;
        if (!hasMimePackages(place.mimeFolder) && madeByInstall(place.mimeFolder))
            deleteMimeDatabase(place.mimeFolder);
        rewritten << mimeDatabaseFiles(place.mimeFolder);
    }
    if (entries) {
        if (!refreshDesktopDatabase(place.applicationsFolder))
            failed << place.applicationsFolder;
        if (!hasApplicationEntries(place.applicationsFolder) &&
            madeByInstall(place.applicationsFolder))
            deleteDesktopDatabase(place.applicationsFolder);
        for (const QString& file :
             {place.defaultsList, place.applicationsFolder + QStringLiteral("/mimeinfo.cache")}) {
            if (QFileInfo::exists(file))
                rewritten << file;
        }
    }
    // Without an owner nothing is handed over. A failure lists every rewritten file, not only the
    // ones that failed.
    if (owner && !handOverInHome(rewritten, *owner))
        failed << QStringLiteral("not given back to ") + owner->name + QStringLiteral(": ") +
                      rewritten.join(QStringLiteral(", "));
    return failed;
}

} // namespace

QStringList cleanUpFileTypes(const QStringList& deletedFiles, const QStringList& createdFolders,
                             const QProcessEnvironment& environment,
                             const std::optional<Account>& owner) {
    QStringList cleanFolders;
    for (const QString& folder : createdFolders)
        cleanFolders << QDir::cleanPath(folder);
    // The folders are cleaned once here for both calls. The system place gets no owner, so its
    // files stay as they are.
    return cleanUp(userMimePlace(environment), deletedFiles, cleanFolders, owner) +
           cleanUp(systemMimePlace(), deletedFiles, cleanFolders, std::nullopt);
}
