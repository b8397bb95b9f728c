/*
 * Builds and checks the uninstall plan before anything on disk changes; the first unsafe entry
 * aborts the whole plan through refuse with UnsafeUninstallError. planUninstall validates the
 * recorded folders and gathers the allowed roots: the program folder, the recorded folders, the
 * shortcut places and the MIME package folders. It then loads the backup indexes and sorts each
 * listed file into restores, deletes or skips. allows resolves links at the moment it is called,
 * so it serves both while planning and again right before each delete.
 */
#include "setup/uninstaller/uninstall_plan.h"

#include "platform/mime_database.h"
#include "setup/engine/backup_folders.h"
#include "setup/engine/patch_record.h"
#include "setup/engine/shell_folders.h"
#include "setup/engine/shortcut_places.h"
#include "setup/engine/uninstall_information.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include <algorithm>

namespace {

// Each location is asked for its folder in planUninstall; a location without a folder adds no
// root.
const QStringList kShortcutLocations{
    QStringLiteral("DESKTOPUSER"), QStringLiteral("STARTMENUUSER"), QStringLiteral("PROGRAMSUSER"),
    QStringLiteral("STARTUPUSER"), QStringLiteral("STARTMENUALL"),  QStringLiteral("PROGRAMSALL"),
    QStringLiteral("STARTUPALL")};

bool isInside(const QString& path, const QString& folder) {
    // The added '/' keeps a sibling with a shared prefix out: /opt/app2 is not inside /opt/app.
    return path == folder || path.startsWith(folder + QLatin1Char('/'));
}

bool isInsideAny(const QString& path, const QStringList& folders) {
    return std::any_of(folders.begin(), folders.end(),
                       [&path](const QString& folder) { return isInside(path, folder); });
}

// The folder with its links resolved; as written (cleaned) when it does not exist.
QString resolvedFolder(const QString& folder) {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath is empty for a missing path, so a recorded folder that is already gone
    // still counts as a root, as written.
    return canonical.isEmpty() ? QDir::cleanPath(folder) : canonical;
}

// Where the file really lies: its folder with links resolved, and a link at the file itself
// followed as far as it leads. Empty when its folder does not exist (nothing to delete).
QString resolvedFile(const QString& file) {
    const QFileInfo info(file);
    // Only the folder is canonicalized for a plain file, so a file that no longer exists still
    // gets a resolved path to check.
    const QString folder = info.dir().canonicalPath();
    if (folder.isEmpty())
        return {};
    if (!info.isSymLink())
        return folder + QLatin1Char('/') + info.fileName();
    const QString target = info.canonicalFilePath();
    // A dangling link: where it points, as written.
    return target.isEmpty() ? QDir::cleanPath(QDir(folder).absoluteFilePath(info.symLinkTarget()))
                            : target;
}

[[noreturn]] void refuse(const QString& reason, const QString& path) {
    throw UnsafeUninstallError((reason + QStringLiteral(": ") + path).toStdString());
}

} // namespace

bool UninstallPlan::allows(const QString& file) const {
    const QString resolved = resolvedFile(file);
    // An unresolvable folder gives an empty path, which is refused rather than matched against any
    // root.
    if (resolved.isEmpty())
        return false;
    if (isInsideAny(resolved, roots))
        return true;
    // Package and desktop-entry roots admit only their own kind of file, so any other file lying
    // there is rejected.
    if (resolved.endsWith(QLatin1String(".xml")) && isInsideAny(resolved, mimePackageRoots))
        return true;
    return resolved.endsWith(QLatin1String(".desktop")) && isInsideAny(resolved, desktopEntryRoots);
}

UninstallPlan planUninstall(const UninstallInformation& information, const QString& informationFile,
                            const QProcessEnvironment& environment) {
    UninstallPlan plan;
    plan.informationFile = QFileInfo(informationFile).absoluteFilePath();
    // Resolved so that roots compare with resolved files; the path is empty when the folder does
    // not exist.
    plan.programFolder = QFileInfo(plan.informationFile).dir().canonicalPath();
    if (plan.programFolder.isEmpty())
        refuse(QStringLiteral("The program folder cannot be found"), informationFile);

    QStringList folders = information.createdFolders + information.removeProgramFolders;
    for (const QString& folder : std::as_const(folders)) {
        if (!QDir::isAbsolutePath(folder))
            refuse(QStringLiteral("A recorded folder is not an absolute path"), folder);
        // Cleaning first catches forms such as "//" or "/." that would otherwise make every path
        // lie inside this root.
        if (QDir::cleanPath(folder) == QLatin1String("/"))
            refuse(QStringLiteral("A recorded folder is the root folder"), folder);
    }
    plan.roots << plan.programFolder;
    // The literal roots keep the unresolved forms and serve only to tell a file reached through a
    // link from one lying outside.
    QStringList literalRoots{QFileInfo(plan.informationFile).path()};
    for (const QString& folder : std::as_const(folders)) {
        plan.roots << resolvedFolder(folder);
        literalRoots << QDir::cleanPath(folder);
    }
    for (const QString& location : kShortcutLocations) {
        const std::optional<ShortcutPlace> place = shortcutPlace(location, false, environment);
        if (place && !place->folder.isEmpty())
            plan.desktopEntryRoots << resolvedFolder(place->folder);
    }
    for (const MimePlace& place : {userMimePlace(environment), systemMimePlace()}) {
        if (!place.mimeFolder.isEmpty())
            plan.mimePackageRoots << resolvedFolder(place.packagesFolder());
    }

    QList<FileBackup> replaced;
    const bool patch = information.isPatch();
    const BackupFolders backupFolders =
        patch ? patchBackupFolders(plan.informationFile) : installBackupFolders(plan.programFolder);
    // Only the backup folders with recorded backups are read here and removed after the restores.
    if (information.overwriteBackups > 0)
        plan.backupFolders << backupFolders.overwrite;
    if (information.systemFileBackups > 0)
        plan.backupFolders << backupFolders.systemFiles;
    for (const QString& folder : std::as_const(plan.backupFolders))
        replaced += backupIndex(folder);
    const QString sharedLibraries = QDir::cleanPath(systemFolder());
    QSet<QString> listed;
    for (const QString& file : information.files) {
        if (!QDir::isAbsolutePath(file))
            refuse(QStringLiteral("A listed file is not an absolute path"), file);
        const QString clean = QDir::cleanPath(file);
        // Every listed path is remembered so that the backup index can be checked against the list
        // afterwards.
        listed.insert(clean);
        const auto backup =
            std::find_if(replaced.cbegin(), replaced.cend(),
                         [&clean](const FileBackup& entry) { return entry.original == clean; });
        if (backup != replaced.cend()) {
            const QFileInfo copy(backup->copy);
            // A missing copy or a link is refused now, because the restore later moves this copy
            // over the original.
            if (copy.isSymLink() || !copy.isFile())
                refuse(QStringLiteral("A backup is missing or not a plain file"), backup->copy);
            plan.restores.append(*backup);
            continue;
        }
        const QFileInfo info(clean);
        // A dangling link still counts as present, so the link itself is deleted instead of
        // skipped.
        if (!info.exists() && !info.isSymLink())
            continue;
        if (isInside(clean, sharedLibraries))
            continue;
        // A link to a folder passes this check; allows then decides by where it leads.
        if (info.isDir() && !info.isSymLink())
            refuse(QStringLiteral("A listed file is a folder"), file);
        if (!plan.allows(clean)) {
            // When the path as written lies in a root but its resolved path does not, a link leads
            // out of the roots.
            const bool linkLeadsOut = isInsideAny(clean, plan.roots + literalRoots);
            refuse(linkLeadsOut ? QStringLiteral("A listed file leads outside the program's "
                                                 "folders through a link")
                                : QStringLiteral("A listed file lies outside the program's "
                                                 "folders"),
                   file);
        }
        plan.files << clean;
    }
    // The record of installed patches goes with the folder's last patch.
    if (patch && otherPatchesInstalled(plan.informationFile)) {
        // Another installed patch still needs the record, so it is kept; the comparison resolves
        // each file, since plan.files holds cleaned but unresolved paths.
        const QString record = patchRecordFile(plan.programFolder);
        plan.files.removeIf(
            [&record](const QString& file) { return resolvedFile(file) == record; });
    }
    // A backup whose file the information does not list was not made by this install.
    if (plan.restores.size() != replaced.size()) {
        // This scan runs only when the number of restores differs from the number of index
        // entries.
        for (const FileBackup& backup : std::as_const(replaced)) {
            if (!listed.contains(backup.original))
                refuse(QStringLiteral("The backup index names a file the install did not list"),
                       backup.original);
        }
    }

    for (const QString& folder : std::as_const(folders))
        plan.folders << QDir::cleanPath(folder);
    plan.folders.removeDuplicates();
    std::stable_sort(plan.folders.begin(), plan.folders.end(),
                     [](const QString& a, const QString& b) {
                         // More slashes means deeper, so /opt/a/b (2 slashes) comes before /opt/a
                         // (1), and removing empty folders can work upward; stable_sort keeps the
                         // recorded order among folders of equal depth.
                         return a.count(QLatin1Char('/')) > b.count(QLatin1Char('/'));
                     });
    return plan;
}
