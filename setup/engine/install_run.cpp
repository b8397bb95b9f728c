/*
 * Runs one install, from the log header to the completion line. It checks the description's link
 * scope, builds the copy list, closes running programs, prepares any upgrade and copies the files
 * with their backups. Then it applies file associations, shortcuts, registry statements, rights,
 * tasks and permissions, writes the uninstall entry and information, and runs the install
 * programs. Every change goes into the InstallRecord, which the catch blocks hand to cancelInstall
 * or rollBack. An InstallerStop passes through as it is, and any other Error is rolled back and
 * becomes a CopyFailed stop.
 */
#include "setup/engine/install_run.h"

#include "setup/engine/file_copy.h"
#include "setup/engine/file_list.h"
#include "setup/engine/file_type_associations.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/hive_folders.h"
#include "setup/engine/install_cancel.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/own_copy.h"
#include "setup/engine/patch_record.h"
#include "setup/engine/patch_uninstall_link.h"
#include "setup/engine/registry_statements.h"
#include "setup/engine/restore_point.h"
#include "setup/engine/rights_changes.h"
#include "setup/engine/rollback.h"
#include "setup/engine/run_programs.h"
#include "setup/engine/running_programs.h"
#include "setup/engine/scheduled_tasks.h"
#include "setup/engine/security_permissions.h"
#include "setup/engine/shortcuts.h"
#include "setup/engine/uninstall_entry.h"
#include "setup/engine/uninstall_information.h"
#include "setup/engine/uninstall_information_writer.h"
#include "setup/engine/uninstaller_file.h"
#include "setup/engine/update_module_file.h"
#include "setup/engine/upgrade_processing.h"

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace {

// String-table rows, read in the session's base language, for the two failure messages.
constexpr int kFilesExistRow = 36;
constexpr int kInstallErrorRow = 37;
// Fixed English texts passed to InstallerStop together with the row text.
const QString kFilesExistSilentText = QStringLiteral(
    "One or more of the files that need to be installed already exist in the target folder.");
const QString kInstallErrorSilentText =
    QStringLiteral("An error occurred while trying to install.");

// Expands each described file into copy entries relative to the source folder, with the folder
// tokens resolved once for all files. On a 32-bit system, a file aimed at the 64-bit system folder
// is left out with a note rather than failing the run.
QList<CopyEntry> fileList(const InstallSession& session, InstallLog& log) {
    log.begin(QStringLiteral("inserting the user chosen program path into the Ostrelset.dat "
                             "file"));
    QList<CopyEntry> entries;
    const TokenFolders folders = tokenFolders(session);
    for (const InstallFile& file : session.description.files) {
        if (!session.system.os.is64Bit && targets64BitSystemFolder(file)) {
            log.note(QStringLiteral("This OS is only 32-bit and thus this file cannot go to the "
                                    "64-bit system folder as it doesn't exist!"));
            continue;
        }
        entries += copyEntries(file, session.places.sourceFolder, folders);
    }
    log.end(QStringLiteral("inserting the user chosen program path into the Ostrelset.dat file"));
    return entries;
}

// The registry store's folders that the run's writes made, recorded once. None before they are
// known: nothing is written to the store until then.
void recordHiveFolders(const std::optional<HiveFolders>& hiveFolders, InstallRecord& record) {
    // Empty while the registry paths have not been captured yet, which is the case for any failure
    // before prepareUpgrade finished.
    if (!hiveFolders)
        return;
    for (const QString& folder : hiveFolders->made()) {
        // The contains check keeps each folder once, because this can run on success and again in
        // a later catch.
        if (!record.createdFolders.contains(folder))
            record.createdFolders << folder;
    }
}

// rmdir removes only empty folders, taken in the stored order. A failure, such as a folder that
// still holds files, is ignored.
void removeMadeFolders(const InstallSession& session) {
    for (const QString& folder : session.program.createdFolders)
        QDir().rmdir(folder);
}

// Files the version rule kept because a version could not be read: the run still succeeds, so
// the user of a run with windows is told once which files stay as they were; other runs log it.
void tellKeptFiles(InstallSession& session, const QStringList& kept) {
    // Only a Normal run is told. The title set below is used by showNotice for this one notice and
    // then cleared.
    if (kept.isEmpty() || session.mode.ui != UiMode::Normal)
        return;
    QStringList files;
    for (const QString& file : kept)
        files << QDir::toNativeSeparators(file);
    session.message.title = QStringLiteral("Information");
    session.tell(QStringLiteral("These files were already on this computer and were kept, "
                                "because their versions could not be compared with those of "
                                "this installation:\n\n") +
                 files.join(u'\n'));
}

} // namespace

bool runInstall(InstallSession& session, InstallLog& log, InstallRecord& record) {
    // The result is not checked: an unopened log simply drops every line.
    log.open(session);
    log.writeHeader(session);
    // Known from the description alone: a misfit ends the run before anything is installed
    // rather than halfway, at the links.
    if (const std::optional<QString> problem = linkScopeProblem(session.description)) {
        // The problem is logged and the log closed, so it is deleted unless kept. The folders made
        // ahead of the run are then removed before the stop.
        log.line(*problem);
        log.close(session);
        removeMadeFolders(session);
        throw InstallerStop(ExitCode::DescriptionInvalid, *problem);
    }
    // The record starts from the folders already made for the program path, so a rollback and the
    // uninstall information cover them.
    record.createdFolders = session.program.createdFolders;
    QStringList keptFiles;
    // Stays empty until prepareUpgrade has run, and recordHiveFolders ignores it until then.
    std::optional<HiveFolders> hiveFolders;
    try {
        QList<CopyEntry> entries = fileList(session, log);
        try {
            closeRunningPrograms(session, entries, log, session.processes());
        } catch (const InstallerStop&) {
            // Nothing is installed yet: the folders made for the install go again.
            removeMadeFolders(session);
            throw;
        }
        if (const std::optional<QString> restorePoint = restorePointLine(session))
            log.step(*restorePoint);
        // Before the check for files in the folder: an upgrade into the old folder removes them.
        const QList<CarriedFile> recovered = recoverInterruptedUpgrade(session, log);
        prepareUpgrade(session, record, log);
        // Only now: the old version's uninstaller may have removed the store's folders with the
        // entry it took away, and this run's writes make them again.
        hiveFolders.emplace(session.registry().paths());
        const bool uninstallSupport = session.description.program.hasUninstallSupport();
        if (uninstallSupport) {
            // The uninstaller goes first in the copy list, and its target is kept in
            // session.files.uninstaller.
            if (const std::optional<CopyEntry> uninstaller = uninstallerEntry(session, log)) {
                entries.prepend(*uninstaller);
                session.files.uninstaller = uninstaller->target;
            }
        }
        // The own-copy entries and the update module entry go at the end of the list.
        entries += ownCopyEntries(session);
        if (const std::optional<CopyEntry> module = updateModuleEntry(session, log))
            entries.append(*module);

        log.begin(QStringLiteral("copying files"));
        // A patch replaces files of the program it patches.
        const bool patch = session.description.program.type == InstallType::Patch;
        // For a patch the list stays empty, so the failure branch below never applies to a patch.
        QStringList existing =
            patch ? QStringList() : existingProgramFiles(entries, session.program.path);
        // Files an interrupted upgrade left behind are removed from the existing list and handed
        // to the copy as leftovers to replace. Example: existing holds a.dll and b.dll, and only
        // a.dll is a leftover; the run still fails, naming b.dll.
        const QStringList leftovers =
            killedUpgradeLeftovers(recovered, existing, session.program.path);
        for (const QString& file : leftovers) {
            log.note(QStringLiteral("Left by an upgrade that ended halfway, replaced: ") + file);
            existing.removeOne(file);
        }
        // Only the first clashing file is logged. The upgrade's carried data is put back before
        // the log closes and the made folders are removed.
        if (!existing.isEmpty()) {
            log.note(QStringLiteral("File already exists in the program folder: ") +
                     existing.first());
            log.line(QStringLiteral("**INSTALL FAILED!**"));
            putBackUpgradeData(record, log);
            log.close(session);
            removeMadeFolders(session);
            // Set for both outcomes: the stop below and the false return.
            session.exitCode = ExitCode::FileAlreadyExists;
            // Once the old version is gone another folder cannot be offered: the next attempt
            // would look for the old version's uninstall information in vain (8).
            if (session.mode.ui != UiMode::Normal || record.oldVersionRemoved)
                throw InstallerStop(ExitCode::FileAlreadyExists, session.text(kFilesExistRow),
                                    kFilesExistSilentText);
            // A normal run still able to pick a folder is told the row text and gets false, so the
            // caller can offer another folder.
            session.tell(session.text(kFilesExistRow));
            return false;
        }
        const QString& folder = session.program.path;
        // A patch's backups are named after its uninstall information file, so its name is
        // chosen before the copy.
        const QString information = patch ? uninstallInformationPath(folder) : QString();
        const CopyDestination destination{
            folder, patch ? patchBackupFolders(information) : installBackupFolders(folder), patch,
            leftovers};
        const bool silent = session.mode.ui == UiMode::Silent;
        // copyFiles returns the files it kept because their versions could not be compared, and
        // tellKeptFiles reports them at the end. The first callback reports a possibly corrupted
        // file and lets the copy go on; a silent run only skips the message. The second callback
        // updates the progress after each file, and fileCopied can throw InstallCancelled from
        // inside the copy.
        keptFiles = copyFiles(
            entries, destination, record, log,
            [&session, silent](const QString& file) {
                if (!silent)
                    session.tell(QStringLiteral("ERROR: A serious problem occurred!  The "
                                                "file: ") +
                                 QDir::toNativeSeparators(file) +
                                 QStringLiteral(" may be corrupted! Installation will now "
                                                "continue."));
            },
            [&session, total = int(entries.size())](int done) { session.fileCopied(done, total); });
        log.end(QStringLiteral("copying files"));
        placeUpgradeData(session, record, log);
        if (uninstallSupport)
            session.files.uninstallInformation =
                patch ? information : uninstallInformationPath(folder);
        if (patch && uninstallSupport)
            linkPatchUninstall(session, record, log);
        associateFileTypes(session, record, log);
        createShortcuts(session, record, log, userEnvironment(session));
        applyRegistryStatements(session.description.registry, session.registry(),
                                tokenFolders(session), session.places.sourceFolder, log);
        for (const QString& line : modifyUserRights(session, record))
            log.note(line);
        for (const QString& line : createScheduledTasks(session, record))
            log.note(line);
        applySecurityPermissions(session, record, log);
        if (uninstallSupport) {
            // A patch with patchNoUninstallLink writes no uninstall entry. Otherwise the entry's
            // statements join uninstallRegistry, so a rollback removes the entry too.
            if (!patch || !session.description.program.patchNoUninstallLink) {
                record.uninstallRegistry << writeUninstallEntry(
                    session,
                    session.program.path + QLatin1Char('/') + installedUninstallerName(session),
                    session.files.uninstallInformation, log);
            }
            // The registry store's folders are recorded before the uninstall information is
            // written, so that file lists them.
            recordHiveFolders(hiveFolders, record);
            writeUninstallInformation(session, record, log);
            // acceptCancel is called only once the information file really exists on disk.
            if (QFileInfo(session.files.uninstallInformation).isFile())
                session.acceptCancel();
        }
        runInstallPrograms(session, log);
        if (patch)
            recordInstalledPatch(session, log);
    } catch (const InstallerStop&) {
        throw;
    } catch (const InstallCancelled&) {
        // Registry-store folders made so far are added, so that cancelInstall takes them back
        // along with the rest of the record.
        recordHiveFolders(hiveFolders, record);
        cancelInstall(session, record, log);
    } catch (const Error& error) {
        // Logs the error, rolls back through the record and closes the log. The failure then
        // becomes a CopyFailed stop with row 37 and its silent text.
        log.line();
        log.line(QStringLiteral("**CRITICAL ERROR ENCOUNTERED!**"));
        log.line(QStringLiteral("ERROR DESCRIPTION: ") + QString::fromStdString(error.what()));
        recordHiveFolders(hiveFolders, record);
        rollBack(session, record, log);
        log.line();
        log.line(QStringLiteral("**INSTALL FAILED!**"));
        log.close(session);
        throw InstallerStop(ExitCode::CopyFailed, session.text(kInstallErrorRow),
                            kInstallErrorSilentText);
    }
    // The log stays open here; the caller closes it.
    log.end(QStringLiteral("Program Installation"));
    log.line(QStringLiteral("**PROGRAM INSTALLATION COMPLETE!**"));
    // Kept files are reported after the completion line has been written.
    tellKeptFiles(session, keptFiles);
    return true;
}
