/*
 * Builds the uninstall information record from the install session and what the run recorded, then
 * writes it as a new, read-only file. uninstallInformation copies the product, user and mode
 * settings, resolves the description's folder-tokened paths, and gathers files, created folders,
 * registry statements, tasks and run programs in the order the uninstaller will read them; an
 * entry whose path cannot be resolved is logged and left out. writeUninstallInformation calls it
 * once, turns the result into text with uninstallInformationText and creates the file. Anything
 * the record gains after that call is not in the file.
 */
#include "setup/engine/uninstall_information_writer.h"

#include "platform/atomic_file.h"
#include "setup/engine/file_list.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_session.h"
#include "setup/engine/patch_record.h"
#include "setup/engine/registry_statements.h"
#include "setup/engine/scheduled_tasks.h"
#include "setup/engine/uninstall_entry.h"
#include "setup/engine/uninstall_information.h"

#include <QFileInfo>
#include <QProcess>

#include <algorithm>

namespace {

// Read bits for owner, group and others and no write bits, so once set the file cannot be written
// through its permissions.
constexpr auto kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

// Two description flags become one number: not installed as 64-bit gives 0, 64-bit with 64-bit
// registry gives 1, 64-bit files only gives 2.
int bitMode(const ProgramInfo& program) {
    if (!program.installAs64Bit)
        return 0;
    return program.processRegistryAs64Bit ? 1 : 2;
}

// A command line with its program as a path of this system, its folder tokens resolved; as
// written when it names none.
QString resolvedCommand(const RunProgram& program, const TokenFolders& folders) {
    // Splitting first keeps a quoted program path with spaces as one part; only that first part is
    // resolved, and the arguments stay as written.
    QStringList parts = QProcess::splitCommand(program.commandLine);
    if (!parts.isEmpty()) {
        try {
            parts.first() = installPath(parts.first(), folders);
        } catch (const FileListError&) {
            // A program found on the search path, such as "rm".
        }
    }
    // commandLineText joins the parts back into one line; a program not waited for gets "
    // <NOWAIT>" after it, so "a -x" becomes "a -x <NOWAIT>".
    return commandLineText(parts) + (program.noWait ? QStringLiteral(" <NOWAIT>") : QString());
}

// Depth is the count of '/' in the path: "/p/a/b" has 3, "/p/c" has 2.
qsizetype depth(const QString& folder) {
    return folder.count(QLatin1Char('/'));
}

} // namespace

UninstallInformation uninstallInformation(const InstallSession& session,
                                          const InstallRecord& record, InstallLog& log) {
    const SetupDescription& description = session.description;
    const QString& folder = session.program.path;
    // Program paths and uninstall files may hold any folder token.
    const TokenFolders folders = tokenFolders(session);
    const UserFacts user = session.host().user();
    UninstallInformation information;
    information.name = description.program.name;
    information.version = description.program.version;
    information.installerVersion = installerVersion(session.places.programFile);
    information.uninstallerPath = session.files.uninstaller;
    if (!session.files.uninstaller.isEmpty())
        information.uninstallerName = QFileInfo(session.files.uninstaller).fileName();

    information.type = installTypeName(description.program.type);
    information.manualUninstallSupport = description.program.hasUninstallSupport();
    information.removeProgramFolder = session.program.made;
    information.oldRemovedSameFolder = record.oldRemovedSameFolder;
    information.administratorRequired = session.system.admin.mode == InstallMode::Administrator;
    // The enum's value is written as it stands, so the file's numbers follow InstallMode.
    information.installMode = static_cast<int>(session.system.admin.mode);
    information.installedUnderUser = user.name;
    // The user an administrator run acts for comes first, then the session's logged-on user, and
    // only without both the installing user.
    information.loggedOnUser = session.system.admin.actingFor ? session.system.admin.actingFor->name
                               : user.loggedOn                ? user.loggedOn->name
                                                              : user.name;
    information.bitMode = bitMode(description.program);

    const Miscellaneous& misc = description.misc;
    information.language = session.language.base;
    information.uninstDiag = misc.uninstDiag;
    // Counts of backup folders; the text writes each only when above 0.
    information.overwriteBackups = int(record.overwriteBackups.size());
    information.systemFileBackups = int(record.systemFileBackups.size());
    information.autoKeepExtraFiles = misc.autoKeepExtraFiles != 0;
    // Only a patch records its program folder as the folder to uninstall from.
    if (description.program.type == InstallType::Patch)
        information.autorunUninstallTo = folder;
    if (misc.openProgram) {
        try {
            // When the open program's path names no place on this system it is kept as written,
            // not dropped.
            information.mainProgram = installPath(misc.openProgram->path, folders);
        } catch (const FileListError&) {
            information.mainProgram = misc.openProgram->path;
        }
    }
    information.requiresElevatedAdmin = description.prerequisites.requiresElevatedAdmin;
    information.uninstallShellRefresh = misc.uninstallShellRefresh;
    information.noVirtualStoreProcess = misc.noVirtualStoreProcess;
    information.openUrlUninstall = misc.openUrlUninstall;
    information.changedRights = record.changedRights;
    // Only the description's tasks whose kind begins with "UNINSTALL" are kept, ignoring letter
    // case and surrounding spaces.
    for (const TaskSchedulerItem& task : withFoldersResolved(misc.tasks, tokenFolders(session))) {
        if (task.kind.trimmed().toUpper().startsWith(QLatin1String("UNINSTALL")))
            information.tasks << task;
    }
    // The task is a copy, so relabelling it UNINSTALLDELETE leaves the record's list unchanged.
    for (TaskSchedulerItem task : record.createdTasks) {
        task.kind = QStringLiteral("UNINSTALLDELETE");
        information.tasks << task;
    }
    information.permissionLines = record.permissionLines;

    // The description's uninstall files go in reverse order: a list "a, b" is written "b, a". A
    // line that cannot be resolved is noted in the log and skipped.
    for (auto line = description.uninstallFiles.crbegin();
         line != description.uninstallFiles.crend(); ++line) {
        try {
            information.files << installPath(*line, folders);
        } catch (const FileListError& error) {
            log.note(QStringLiteral("Uninstall file left out: ") +
                     QString::fromStdString(error.what()));
        }
    }
    // A patch shares the patched program's uninstaller, which stays when the patch goes; one
    // that the patch replaced by a greater version goes back to the one it replaced.
    const bool patch = description.program.type == InstallType::Patch;
    // Order of files: the description's, then the uninstaller (not for a patch), then the
    // installed files, then the patch record.
    if (!session.files.uninstaller.isEmpty() && !patch)
        information.files << session.files.uninstaller;
    const bool uninstallerReplaced =
        patch && std::any_of(record.overwriteBackups.cbegin(), record.overwriteBackups.cend(),
                             [&session](const FileBackup& backup) {
                                 return backup.original == session.files.uninstaller;
                             });
    // For a non-patch the uninstaller is skipped here because it was added above, so it appears
    // once. For a patch it is listed only when the patch backed up and replaced it, so a shared
    // uninstaller survives the patch's uninstall.
    for (const QString& file : record.installedFiles) {
        if (file != session.files.uninstaller || uninstallerReplaced)
            information.files << file;
    }
    if (const std::optional<QString> file = patchRecordToList(session))
        information.files << *file;
    information.createdFolders = record.createdFolders;
    // Deepest first, so a folder comes before its parent: "/p/a/b" (3) before "/p/c" (2).
    // stable_sort keeps the recorded order among folders of the same depth.
    std::stable_sort(information.createdFolders.begin(), information.createdFolders.end(),
                     [](const QString& a, const QString& b) { return depth(a) > depth(b); });

    // Statements are resolved against the program and source folders; any Error drops only that
    // statement, with a note.
    for (const RegistryStatement& statement : description.uninstallRegistry) {
        try {
            information.registry << resolvedStatementLine(statement, folder,
                                                          session.places.sourceFolder);
        } catch (const Error& error) {
            log.note(QStringLiteral("Uninstall registry statement left out: ") +
                     QString::fromStdString(error.what()));
        }
    }
    // The recorded statements, then the old version's, come after the description's.
    information.registry << record.uninstallRegistry << record.oldUninstallRegistry;
    for (const RunProgram& program : description.uninstallRunPrograms)
        information.runPrograms << resolvedCommand(program, folders);
    information.removeProgramFolders = session.program.createdFolders;
    return information;
}

void writeUninstallInformation(InstallSession& session, const InstallRecord& record,
                               InstallLog& log) {
    const QString& path = session.files.uninstallInformation;
    log.begin(QStringLiteral("writing the uninstall information file"));
    log.note(path);
    try {
        // A false return means the path already exists; it is turned into an error so that an
        // existing file is never replaced.
        if (!createFileAtomically(
                path, uninstallInformationText(uninstallInformation(session, record, log))))
            throw InOutError("the file already exists: " + path.toStdString());
        // Permissions are changed only after the whole text is in place.
        QFile::setPermissions(path, kReadOnly);
        log.note(QStringLiteral("Success"));
    } catch (const Error& error) {
        log.note(QStringLiteral("Failed (") + QString::fromStdString(error.what()) +
                 QLatin1Char(')'));
        // The failure is told to the user and swallowed, so the install goes on; log.end runs on
        // both paths.
        session.tell(QStringLiteral("Error Creating the Uninstall Information file!  This "
                                    "program may not be able to be uninstalled!"));
    }
    log.end(QStringLiteral("writing the uninstall information file"));
}
