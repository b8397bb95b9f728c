/*
 * Drives an upgrade around the old version. A run that may upgrade first puts back data left by an
 * upgrade killed halfway. prepareUpgrade then reads the old uninstall information, carries the
 * <UPGRADEFILES> into the state folder's carry folder and runs the old uninstaller, waiting on its
 * named lock. After the copy, placeUpgradeData lays the carried files over the new ones; a cancel
 * or failure calls putBackUpgradeData, and endUpgrade removes the folder once the install is
 * complete. record.upgradeCarry is the state they share: an empty value means there is nothing to
 * put back or remove.
 */
#include "setup/engine/upgrade_processing.h"

#include "platform/clock.h"
#include "platform/named_lock.h"
#include "platform/private_folder.h"
#include "platform/waiter.h"
#include "platform/whole_file.h"
#include "setup/engine/folder_tokens.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/install_session.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/previous_version.h"
#include "setup/engine/program_runner.h"
#include "setup/engine/section_parsers.h"
#include "setup/engine/uninstall_information.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

// Shown around recoverInterruptedUpgrade's put-back, after which the run goes on; kReversalText
// and kReversedText belong to a put-back after which the run ends.
const QString kInterruptedText = QStringLiteral(
    "Important: A previous upgrade installation failed but left behind some important data in an "
    "intermediate state.  When you click OK, Setup is going to try to restore that data to its "
    "original location. This may take anywhere from a few seconds to several minutes - please be "
    "patient!");
const QString kRecoveredText = QStringLiteral(
    "The attempted upgrade reversal has completed. When you click OK, Setup will continue.");
const QString kInformationText = QStringLiteral(
    "Error: The OLD version's uninstall information could not be accessed.  The upgrade has "
    "failed.  You may wish to try backing up all your important data relating to this program "
    "and then try removing the old version manually. Then re-run this setup program.");
const QString kNotRemovedText = QStringLiteral(
    "Error: The OLD version of the program WAS FOUND, but could NOT be removed.  The upgrade has "
    "failed.  You may wish to try removing the old version manually and then re-run this setup "
    "program.");
const QString kCrashedText = QStringLiteral(
    "Error: The OLD version of the program WAS FOUND, but could NOT be removed because the old "
    "version's uninstaller appears to have crashed.  The upgrade has failed.  You may wish to try "
    "removing the old version manually and then re-run this setup program.");
const QString kReversalText = QStringLiteral(
    "Because the upgrade failed in the middle of the upgrade procedure, when you click OK below, "
    "this program is going to try to reverse some of the changes already made to ensure there is "
    "no loss of your data. After clicking OK, it may take anywhere from a few seconds to several "
    "minutes for this to complete and it may appear that nothing is happening, but please "
    "continue waiting!");
const QString kReversedText = QStringLiteral(
    "The attempted upgrade reversal has completed. When you click OK, Setup will end.");
const QString kRegistryText =
    QStringLiteral("An error occurred while getting the old version's registry lines.");
const QString kUninstallLock = QStringLiteral("OSTRELUNINSTALL");

bool sameFolder(const QString& a, const QString& b) {
    return QDir::cleanPath(a) == QDir::cleanPath(b);
}

QString filePath(const QString& written, TokenFolders folders, const QString& programFolder) {
    // folders is taken by value, so setting the program folder here leaves the caller's copy
    // untouched.
    folders.programFolder = programFolder;
    QString path = resolveFolderTokens(written.trimmed(), folders);
    // A resolved path holding kFolderNotFound had a token whose folder is missing; the empty
    // result drops the line.
    if (path.isEmpty() || path.contains(QLatin1String(kFolderNotFound)))
        return {};
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::cleanPath(QDir(programFolder).filePath(path));
}

void logFailures(InstallLog& log, const QString& what, const QStringList& files) {
    for (const QString& file : files)
        log.note(QStringLiteral("ERROR: ") + what + file);
}

// Writes the failure banner and closes the log before throwing, so nothing written after the stop
// is lost from it.
[[noreturn]] void endRun(InstallSession& session, InstallLog& log, ExitCode code,
                         const QString& message, const QString& silentMessage = {}) {
    log.line();
    log.line(QStringLiteral("**INSTALL FAILED!**"));
    log.close(session);
    throw InstallerStop(code, message, silentMessage);
}

// The upgrade failed after data was carried: told, the data put back, and the run ends.
[[noreturn]] void reverse(InstallSession& session, const InstallRecord& record, InstallLog& log,
                          ExitCode code, const QString& error) {
    // The user is told before the put-back, which may take minutes; the put-back precedes endRun
    // so that its failures still reach the log before it closes.
    log.note(error);
    session.tell(error);
    session.tell(kReversalText);
    putBackUpgradeData(record, log);
    // The error itself becomes the silent-run message, while kReversedText is the message shown.
    endRun(session, log, code, kReversedText, error);
}

// The <REGISTRY> lines of the old information file; none when it has no such part or a line is
// no registry statement.
std::optional<QStringList> oldRegistryLines(const QByteArray& text,
                                            const UninstallInformation& information) {
    // Scans the raw file for a <REGISTRY> header, so a file without that part yields nothing even
    // when information.registry is empty.
    bool found = false;
    for (const QByteArray& line : text.split('\n')) {
        if (line.trimmed().toUpper() == "<REGISTRY>")
            found = true;
    }
    if (!found)
        return std::nullopt;
    // Each line must parse to exactly one statement; a count mismatch means some line is no
    // registry statement.
    const QList<RegistryStatement> statements = parseRegistryStatements(information.registry);
    if (statements.size() != information.registry.size())
        return std::nullopt;
    for (const RegistryStatement& statement : statements) {
        if (statement.incomplete)
            return std::nullopt;
    }
    // Returns the raw lines, not the parsed statements.
    return information.registry;
}

// Whether the lock went free before the uninstaller counted as crashed.
bool waitForUninstaller(const InstallSession& session, const UninstallWait& wait,
                        const QDateTime& deadline) {
    // Shares the uninstaller run's deadline, so running plus holding the lock stays within
    // crashAfter. Example: if the process exits at 4 minutes with the lock held, polling lasts at
    // most 1 more minute, every wait.poll.
    while (NamedLock::isHeld(kUninstallLock)) {
        if (session.clock().now() >= deadline)
            return false;
        session.waiter().wait(wait.poll);
    }
    return true;
}

void removeOldVersion(InstallSession& session, InstallRecord& record, InstallLog& log,
                      const UninstallWait& wait) {
    const PreviousVersion& old = *session.previousVersion;
    const QString uninstaller = old.folder + QLatin1Char('/') + old.uninstaller;
    QStringList arguments{old.uninstallInformation, QStringLiteral("/AUTO"), QStringLiteral("/NS")};
    if (session.description.program.upgradeLeaveOldRegistry)
        arguments << QStringLiteral("/NR");
    log.step(QStringLiteral("Removing the old version: ") + uninstaller + QLatin1Char(' ') +
             arguments.join(QLatin1Char(' ')));
    // A missing or non-runnable uninstaller counts as the old version not being removable.
    if (!QFileInfo(uninstaller).isExecutable())
        reverse(session, record, log, ExitCode::OldVersionNotRemoved, kNotRemovedText);
    // One deadline, computed before the start, bounds both runWithin and the later lock wait.
    const QDateTime deadline = session.clock().now().addMSecs(wait.crashAfter.count());
    const LimitedRun run =
        session.programs().runWithin(uninstaller, arguments, session.places.tempFolder,
                                     {session.clock(), session.waiter(), deadline, wait.grace});
    if (run.end == RunEnd::Unstoppable) {
        // Putting the data back now could see it removed again: it stays in the carry folder.
        log.note(QStringLiteral("The old uninstaller could not be ended; the carried data stays "
                                "in ") +
                 record.upgradeCarry);
        log.note(kCrashedText);
        endRun(session, log, ExitCode::OldUninstallerCrashed, kCrashedText);
    }
    // Started, it ended without an exit code (killed or crashed), or was ended at the limit.
    if (run.end != RunEnd::Exited || !waitForUninstaller(session, wait, deadline))
        reverse(session, record, log, ExitCode::OldUninstallerCrashed, kCrashedText);
    // Checked only once the process has exited and the lock is free; any non-zero code counts as
    // not removed.
    if (run.exitCode != 0) {
        log.note(QStringLiteral("The old uninstaller ended with %1").arg(run.exitCode));
        reverse(session, record, log, ExitCode::OldVersionNotRemoved, kNotRemovedText);
    }
    log.note(QStringLiteral("The old version was removed"));
}

} // namespace

QList<UpgradeFile> upgradeFiles(const InstallSession& session, const QString& oldFolder) {
    const TokenFolders folders = tokenFolders(session);
    QList<UpgradeFile> files;
    for (const QString& line : session.description.upgradeFiles) {
        // Splits at the first "<TO>", whatever its letter case; 4 is its length. Example:
        // "cfg.ini<TO>conf/cfg.ini" gives "cfg.ini" and "conf/cfg.ini", while a line without it
        // names the same path on both sides.
        const qsizetype to = line.indexOf(QLatin1String("<TO>"), 0, Qt::CaseInsensitive);
        const QString from = to < 0 ? line : line.left(to);
        const QString into = to < 0 ? line : line.mid(to + 4);
        UpgradeFile file{filePath(from, folders, oldFolder),
                         filePath(into, folders, session.program.path)};
        // A line is kept only when both sides resolve.
        if (!file.original.isEmpty() && !file.destination.isEmpty())
            files.append(file);
    }
    return files;
}

QList<CarriedFile> recoverInterruptedUpgrade(InstallSession& session, InstallLog& log) {
    // mayUpgrade rather than isUpgrade, because an upgrade killed after the old version was
    // removed leaves no old version to find.
    if (!mayUpgrade(session))
        return {};
    const QString folder = upgradeCarryFolder(session.places.stateFolder);
    if (!QFileInfo(folder).isDir())
        return {};
    if (!isPrivateFolder(folder)) {
        // Others could have changed what it names: nothing in it is put back, and it stays.
        log.note(QStringLiteral("ERROR: left from an earlier upgrade, but other users may change "
                                "it: not put back, left as it is: ") +
                 folder);
        return {};
    }
    const QList<CarriedFile> carried = carriedFiles(folder);
    // No index or no valid line in it: the folder is removed.
    if (carried.isEmpty()) {
        // Ended before anything was carried: nothing to put back.
        log.note(QStringLiteral("Left from an earlier upgrade, without data: ") + folder);
        removeCarryFolder(folder);
        return {};
    }
    log.note(QStringLiteral("An earlier upgrade ended halfway; putting its data back from ") +
             folder);
    session.tell(kInterruptedText);
    // Failures are logged but the run goes on; putBackCarriedFiles keeps the folder, with every
    // copy, when any file failed.
    logFailures(log, QStringLiteral("could not put back "), putBackCarriedFiles(folder));
    session.tell(kRecoveredText);
    // The carried list is returned even after failures, for killedUpgradeLeftovers.
    return carried;
}

QStringList killedUpgradeLeftovers(const QList<CarriedFile>& recovered, const QStringList& existing,
                                   const QString& programFolder) {
    // The trailing slash keeps "C:/App2/x" from counting as inside "C:/App".
    const QString folder = QDir::cleanPath(programFolder) + QLatin1Char('/');
    QSet<QString> carried;
    bool intoThisFolder = false;
    for (const CarriedFile& file : recovered) {
        const QString destination = QDir::cleanPath(file.file.destination);
        intoThisFolder = intoThisFolder || destination.startsWith(folder);
        // Originals are excluded too, so user data put back into this same folder is never listed.
        // Example: with folder C:/App, a recovered destination C:/App/data.ini, and existing
        // C:/App/app.exe and C:/App/data.ini, only C:/App/app.exe is returned.
        carried << destination << QDir::cleanPath(file.file.original);
    }
    if (!intoThisFolder)
        return {};
    QStringList leftovers;
    for (const QString& file : existing) {
        if (!carried.contains(QDir::cleanPath(file)))
            leftovers << file;
    }
    return leftovers;
}

void prepareUpgrade(InstallSession& session, InstallRecord& record, InstallLog& log,
                    const UninstallWait& wait) {
    if (!isUpgrade(session))
        return;
    const PreviousVersion& old = *session.previousVersion;
    const ProgramInfo& program = session.description.program;
    log.begin(QStringLiteral("upgrade processing"));
    QByteArray text;
    UninstallInformation information;
    // Read first: when it is unreadable, the run ends before anything is carried, so nothing needs
    // putting back.
    try {
        text = readWholeFile(old.uninstallInformation);
        information = parseUninstallInformation(text);
    } catch (const Error& error) {
        log.note(QString::fromStdString(error.what()));
        endRun(session, log, ExitCode::OldUninstallInfoUnreadable, kInformationText);
    }

    const QString folder = upgradeCarryFolder(session.places.stateFolder);
    // Set before carrying, so reverse and any later cancel find the folder even if carryFiles
    // throws partway.
    record.upgradeCarry = folder;
    try {
        for (const CarriedFile& file : carryFiles(folder, upgradeFiles(session, old.folder)))
            log.note(QStringLiteral("Carried over: ") + file.file.original);
    } catch (const Error& error) {
        log.note(QStringLiteral("ERROR: the data to carry over cannot be saved: ") +
                 QString::fromStdString(error.what()));
        reverse(session, record, log, ExitCode::OldVersionNotRemoved, kNotRemovedText);
    }

    if (!program.upgradeLeaveOld) {
        // Read before the uninstaller runs, so a failure here ends the run with the old version
        // still installed.
        if (program.upgradeLeaveOldRegistry) {
            const std::optional<QStringList> lines = oldRegistryLines(text, information);
            if (!lines) {
                log.note(kRegistryText);
                // The originals still exist, so putBackCarriedFiles skips each one and then
                // removes the folder.
                putBackUpgradeData(record, log);
                endRun(session, log, ExitCode::OldRegistryUnreadable, kRegistryText);
            }
            record.oldUninstallRegistry << *lines;
        }
        removeOldVersion(session, record, log, wait);
        // Reached only when removeOldVersion returns, and it returns only on success.
        record.oldVersionRemoved = true;
        if (sameFolder(old.folder, session.program.path)) {
            // The old uninstaller may have removed the folder with the old version.
            QDir().mkpath(session.program.path);
            record.oldRemovedSameFolder = true;
        }
    }
    log.end(QStringLiteral("upgrade processing"));
}

void placeUpgradeData(InstallSession& session, const InstallRecord& record, InstallLog& log) {
    if (!isUpgrade(session))
        return;
    // Every file is tried; all failures are logged, and the exception names the first.
    const QStringList failed = placeCarriedFiles(record.upgradeCarry);
    logFailures(log, QStringLiteral("could not place carried file "), failed);
    if (!failed.isEmpty())
        throw InOutError("the carried file cannot be written: " + failed.first().toStdString());
    const QString& program = session.previousVersion->upgradeProgram;
    // Prepended, so the old version's upgrade program runs before every other listed program.
    if (!program.isEmpty())
        session.description.runPrograms.prepend({program, false});
}

void putBackUpgradeData(const InstallRecord& record, InstallLog& log) {
    // Empty when this run carried nothing, so a cancelled non-upgrade run touches no folder.
    if (record.upgradeCarry.isEmpty())
        return;
    logFailures(log, QStringLiteral("could not put back "),
                putBackCarriedFiles(record.upgradeCarry));
}

void endUpgrade(const InstallRecord& record) {
    // Called only once the install is complete; up to then the copies are kept so that a failure
    // can still put them back.
    if (!record.upgradeCarry.isEmpty())
        removeCarryFolder(record.upgradeCarry);
}
