#include "setup/engine/file_copy.h"

#include "platform/file_staging.h"
#include "platform/version_info.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/prerequisite_checks.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>
#include <optional>

namespace {

bool isInside(const QString& path, const QString& folder) {
    return path.size() > folder.size() && path[folder.size()] == u'/' && path.startsWith(folder);
}

// The folder part of a target path, which the file list gives absolute and clean.
QString folderOf(const QString& target) {
    const qsizetype slash = target.lastIndexOf(u'/');
    return slash == 0 ? QStringLiteral("/") : target.left(slash);
}

// A copy beside its target, waiting to be renamed over it.
struct StagedCopy {
    QString copy;
    QString target;
    qsizetype recorded; // its place in the installed-files list
    bool replaces;      // the target exists: its old content must not be lost in a crash
    QString backup;     // the saved old content, if any
};

CopyError installError(const Error& error) {
    return CopyError(std::string("the file cannot be installed: ") + error.what());
}

// Copies the source beside the target (recorded, so that a rollback removes it): a failed copy
// never leaves a half-written target behind.
// Returns the number of bytes copied.
qint64 stage(const CopyEntry& entry, bool replaces, InstallRecord& record,
             QList<StagedCopy>& staged) {
    const QString copy = entry.target + QStringLiteral(".ostrelpart");
    qint64 copied = 0;
    try {
        copied = copyToNewFile(entry.source, copy, replaces);
    } catch (const Error& error) {
        throw installError(error);
    }
    record.installedFiles << copy;
    staged.append({copy, entry.target, record.installedFiles.size() - 1, replaces, {}});
    return copied;
}

// Waits once until the copies that replace a file are on disk, then renames each copy over its
// target: a crash leaves every replaced file old or new. A new file has no old content to lose,
// so its copy is not waited for - like the files of any other copy, it reaches the disk in the
// system's own time; the records of the install (its information file, the registry) are
// written atomically and waited for.
void putInPlace(QList<StagedCopy>& staged, InstallRecord& record) {
    QStringList copies;
    for (const StagedCopy& each : std::as_const(staged)) {
        if (each.replaces)
            copies << each.copy;
    }
    // The saved old contents reach the disk before anything is replaced too.
    if (!copies.isEmpty()) {
        for (const FileBackup& backup : record.overwriteBackups + record.systemFileBackups)
            copies << backup.copy;
    }
    try {
        syncFileSystemsOf(copies);
    } catch (const Error& error) {
        throw CopyError(std::string("the files cannot be written: ") + error.what());
    }
    // Only the copies not renamed stay staged: their targets were not replaced.
    for (qsizetype each = 0; each < staged.size(); ++each) {
        if (std::rename(QFile::encodeName(staged[each].copy).constData(),
                        QFile::encodeName(staged[each].target).constData()) != 0) {
            staged.remove(0, each);
            throw CopyError("the file cannot be replaced: " + staged[0].target.toStdString());
        }
        record.installedFiles[staged[each].recorded] = staged[each].target;
    }
    staged.clear();
}

void writeIndex(const QString& folder, const QList<FileBackup>& backups) {
    try {
        writeBackupIndex(folder, backups);
    } catch (const Error& error) {
        throw CopyError(std::string("the backup index cannot be written: ") + error.what());
    }
}

// Takes a backup whose file was not replaced out again, so that the record lists only replaced
// files: a rollback or uninstall would otherwise "restore" a file that never changed. A folder
// left empty goes. When the index cannot be rewritten, the backup stays as it is listed.
void dropBackup(const QString& copy, QList<FileBackup>& backups) {
    QList<FileBackup> kept;
    for (const FileBackup& backup : std::as_const(backups)) {
        if (backup.copy != copy)
            kept << backup;
    }
    if (copy.isEmpty() || kept.size() == backups.size())
        return;
    const QString folder = folderOf(copy);
    if (kept.isEmpty()) {
        QFile::remove(folder + QStringLiteral("/ovindex.dat"));
    } else {
        try {
            writeIndex(folder, kept);
        } catch (const CopyError&) {
            return;
        }
    }
    backups = kept;
    QFile::remove(copy);
    QDir().rmdir(folder);
}

void dropBackups(const QString& copy, InstallRecord& record) {
    dropBackup(copy, record.overwriteBackups);
    dropBackup(copy, record.systemFileBackups);
}

// Saves the file into the backup folder as prefix + number + ".bak" and rewrites the folder's
// index with every backup made so far. Returns the copy. A folder made for a backup that failed
// goes again.
QString backUp(const QString& target, const QString& folder, const QString& prefix,
               QList<FileBackup>& backups) {
    const bool existed = QFileInfo(folder).isDir();
    if (!QDir().mkpath(folder))
        throw CopyError("the backup folder cannot be created: " + folder.toStdString());
    const QString copy = folder + QStringLiteral("/%1%2.bak").arg(prefix).arg(backups.size() + 1);
    QFile::remove(copy);
    if (!QFile::copy(target, copy)) {
        QFile::remove(copy);
        if (!existed)
            QDir().rmdir(folder);
        throw CopyError("the file to replace cannot be saved: " + target.toStdString());
    }
    backups.append({target, copy});
    try {
        writeIndex(folder, backups);
    } catch (const CopyError&) {
        dropBackup(copy, backups);
        throw;
    }
    return copy;
}

enum class VersionOrder { SourceNewer, TargetAsNew, Unknown };

// Whether the source's version is greater than that of the target it would replace; logged. A
// version that cannot be read keeps the target.
VersionOrder compareWithTarget(const CopyEntry& entry, InstallLog& log) {
    const QString source = readFileVersion(entry.source);
    if (source.isEmpty()) {
        log.note(QStringLiteral("Cannot get version info for the source file...file NOT "
                                "copied!!!"));
        return VersionOrder::Unknown;
    }
    const QString target = readFileVersion(entry.target);
    if (target.isEmpty()) {
        log.note(QStringLiteral("Cannot get version info for the target file...file NOT "
                                "copied!!!"));
        return VersionOrder::Unknown;
    }
    if (compareVersions(source, target) <= 0) {
        log.note(QStringLiteral("The file there (version %1) is as new as this one (version %2) "
                                "or newer...file NOT copied")
                     .arg(target, source));
        return VersionOrder::TargetAsNew;
    }
    log.note(QStringLiteral("Replacing version %1 with the newer version %2").arg(target, source));
    return VersionOrder::SourceNewer;
}

} // namespace

bool isSharedLibrary(const QString& path) {
    static const QRegularExpression library(QStringLiteral(R"(\.so(\.\d+)*$)"));
    const QString name = QFileInfo(path).fileName();
    return library.match(name).hasMatch() ||
           name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".ocx"), Qt::CaseInsensitive);
}

QStringList existingProgramFiles(const QList<CopyEntry>& entries, const QString& programFolder) {
    // Most targets lie in folders the install is about to create: one look at the folder
    // instead of one at each file.
    QHash<QString, bool> folderExists;
    QStringList existing;
    for (const CopyEntry& entry : entries) {
        if (!isInside(entry.target, programFolder))
            continue;
        const QString folder = folderOf(entry.target);
        auto known = folderExists.constFind(folder);
        if (known == folderExists.cend())
            known = folderExists.insert(folder, QFileInfo(folder).isDir());
        if (*known && QFileInfo::exists(entry.target))
            existing << entry.target;
    }
    return existing;
}

bool createFolder(const QString& folder, InstallRecord& record) {
    QStringList missing;
    for (QString level = QDir::cleanPath(folder); !QFileInfo::exists(level);) {
        missing.prepend(level);
        const QString parent = QFileInfo(level).path();
        if (parent == level)
            break;
        level = parent;
    }
    for (const QString& level : std::as_const(missing)) {
        if (!QDir().mkdir(level))
            return false;
        record.createdFolders << level;
    }
    return QFileInfo(folder).isDir();
}

namespace {

// The run's state between the entries: the folders known to exist, and the copies waiting to
// be renamed over the files they replace.
struct CopyRun {
    const CopyDestination& destination;
    InstallRecord& record;
    InstallLog& log;
    const std::function<void(const QString& file)>& tellCorrupted;
    QSet<QString> folders;
    QList<StagedCopy> staged;
    QStringList keptUnversioned;
};

// What follows each copy: the log's note for a shared library in the system folder, and a copy
// that fell short of its source's size logged, and told unless the error mode is 0.
void afterCopy(const CopyEntry& entry, qint64 copied, qint64 sourceSize, CopyRun& run) {
    // Shared libraries have no registration entry point: the loader finds them by their folder.
    if (entry.systemFile && isSharedLibrary(entry.target))
        run.log.note(QStringLiteral("File registration: not needed for a shared library on this "
                                    "system"));
    if (copied == sourceSize)
        return;
    if (entry.errorMode == 0) {
        run.log.note(QStringLiteral("WARNING: Seemingly unsuccessful file copy - error mode is 0"));
    } else {
        run.log.note(QStringLiteral("WARNING: Seemingly unsuccessful file copy"));
        run.tellCorrupted(entry.target);
    }
}

void ensureFolder(const QString& folder, CopyRun& run) {
    if (run.folders.contains(folder))
        return;
    if (!QFileInfo(folder).isDir()) {
        run.log.note(QStringLiteral("The target folder does not exist"));
        run.log.note(QStringLiteral("Creating target folder: ") + folder);
        if (!createFolder(folder, run.record))
            throw CopyError("the target folder cannot be created: " + folder.toStdString());
    }
    run.folders.insert(folder);
}

// A target that exists: the version rule, the overwrite mode and the backups decide whether it
// is replaced, through a copy beside it.
void replaceEntry(const CopyEntry& entry, CopyRun& run) {
    const CopyDestination& destination = run.destination;
    const bool outside = !isInside(entry.target, destination.programFolder);
    if (entry.systemFile || entry.uninstaller || isSharedLibrary(entry.target)) {
        const VersionOrder order = compareWithTarget(entry, run.log);
        if (order == VersionOrder::Unknown)
            run.keptUnversioned << entry.target;
        if (order != VersionOrder::SourceNewer)
            return;
    } else if (outside && entry.overwriteMode != 1) {
        run.log.note(entry.target +
                     QStringLiteral(" already exists in the folder (not in or under the program "
                                    "folder.) Overwrite mode is not enabled, so this file will "
                                    "not be overwritten. This may possibly lead to unpredictable "
                                    "results for the user."));
        return;
    }
    // A file in the program folder that a patch replaces is the patched program's own: a failed
    // patch or its uninstall puts it back.
    QString backup;
    if (entry.systemFile)
        backup = backUp(entry.target, destination.backups.systemFiles, QStringLiteral("sf"),
                        run.record.systemFileBackups);
    else if (outside || destination.patch)
        backup = backUp(entry.target, destination.backups.overwrite, QStringLiteral("ov"),
                        run.record.overwriteBackups);
    qint64 copied = 0;
    try {
        copied = stage(entry, true, run.record, run.staged);
    } catch (const CopyError&) {
        dropBackups(backup, run.record);
        throw;
    }
    run.staged.last().backup = backup;
    // The program's executable stays executable, a private file private.
    if (entry.systemFile || destination.patch)
        QFile::setPermissions(run.staged.last().copy, QFile::permissions(entry.target));
    afterCopy(entry, copied, QFileInfo(entry.source).size(), run);
}

void copyEntry(const CopyEntry& entry, CopyRun& run) {
    run.log.note(QStringLiteral("Processing file (ERROR MODE %1): %2<TO>%3")
                     .arg(entry.errorMode)
                     .arg(entry.source, entry.target));
    ensureFolder(folderOf(entry.target), run);
    if (!isInside(entry.target, run.destination.programFolder)) {
        // Elsewhere a file left partly written by a crash would pass for someone else's and be
        // kept by the next run: a new file there arrives whole, renamed into place.
        if (QFileInfo::exists(entry.target)) {
            replaceEntry(entry, run);
            return;
        }
        const qint64 copied = stage(entry, false, run.record, run.staged);
        afterCopy(entry, copied, QFileInfo(entry.source).size(), run);
        return;
    }
    // A new file in the program folder replaces nothing, so it is written in place: a crash can
    // leave it partly written, which loses nothing and which the next run finds in the folder
    // (it ends with 35); a failed copy removes it again. Created exclusively, it never replaces a
    // file that appeared meanwhile.
    std::optional<CopiedFile> created;
    try {
        created = copyToAbsentFile(entry.source, entry.target);
    } catch (const Error& error) {
        throw installError(error);
    }
    if (!created && run.destination.leftovers.contains(entry.target)) {
        const qint64 copied = stage(entry, true, run.record, run.staged);
        afterCopy(entry, copied, QFileInfo(entry.source).size(), run);
        return;
    }
    if (!created) {
        replaceEntry(entry, run);
        return;
    }
    run.record.installedFiles << entry.target;
    afterCopy(entry, created->copied, created->sourceSize, run);
}

} // namespace

QStringList copyFiles(const QList<CopyEntry>& entries, const CopyDestination& destination,
                      InstallRecord& record, InstallLog& log,
                      const std::function<void(const QString& file)>& tellCorrupted,
                      const std::function<void(int done)>& copied) {
    const InstallLog::Batch batch(log);
    CopyRun run{destination, record, log, tellCorrupted, {}, {}, {}};
    QSet<QString> stagedTargets;
    int done = 0;
    // Whatever ends the copying, the staged copies' targets were not replaced.
    try {
        for (const CopyEntry& entry : entries) {
            // A later line that copies to the same target again finds the earlier copy in place.
            if (stagedTargets.contains(entry.target)) {
                putInPlace(run.staged, record);
                stagedTargets.clear();
            }
            const qsizetype before = run.staged.size();
            copyEntry(entry, run);
            if (run.staged.size() > before)
                stagedTargets.insert(entry.target);
            copied(++done);
        }
        putInPlace(run.staged, record);
    } catch (...) {
        for (auto each = run.staged.crbegin(); each != run.staged.crend(); ++each)
            dropBackups(each->backup, record);
        throw;
    }
    return run.keptUnversioned;
}
