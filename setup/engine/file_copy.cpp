#include "setup/engine/file_copy.h"

#include "platform/atomic_file.h"
#include "platform/file_staging.h"
#include "platform/version_info.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"
#include "setup/engine/prerequisite_checks.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>

#include <cstdio>

namespace {

constexpr auto kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

bool isInside(const QString& path, const QString& folder) {
    return path.startsWith(folder + QLatin1Char('/'));
}

// A copy beside its target, waiting to be renamed over it.
struct StagedCopy {
    QString copy;
    QString target;
    qsizetype recorded; // its place in the installed-files list
    bool replaces;      // the target exists: its old content must not be lost in a crash
};

// Copies the source beside the target (recorded, so that a rollback removes it): a failed copy
// never leaves a half-written target behind.
// Returns the number of bytes copied.
qint64 stage(const CopyEntry& entry, InstallRecord& record, QList<StagedCopy>& staged) {
    const QString copy = entry.target + QStringLiteral(".ostrelpart");
    const bool replaces = QFileInfo::exists(entry.target);
    qint64 copied = 0;
    try {
        copied = copyToNewFile(entry.source, copy, replaces);
    } catch (const Error& error) {
        throw CopyError(std::string("the file cannot be installed: ") + error.what());
    }
    record.installedFiles << copy;
    staged.append({copy, entry.target, record.installedFiles.size() - 1, replaces});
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
    try {
        syncFileSystemsOf(copies);
    } catch (const Error& error) {
        throw CopyError(std::string("the files cannot be written: ") + error.what());
    }
    for (const StagedCopy& each : std::as_const(staged)) {
        if (std::rename(QFile::encodeName(each.copy).constData(),
                        QFile::encodeName(each.target).constData()) != 0)
            throw CopyError("the file cannot be replaced: " + each.target.toStdString());
        record.installedFiles[each.recorded] = each.target;
    }
    staged.clear();
}

QByteArray indexText(const QList<FileBackup>& backups) {
    QByteArray text;
    for (const FileBackup& backup : backups)
        text += QFileInfo(backup.copy).fileName().toUtf8() + '\t' + backup.original.toUtf8() + '\n';
    return text;
}

// Saves the file into the backup folder as prefix + number + ".bak" and rewrites the folder's
// index with every backup made so far.
void backUp(const QString& target, const QString& folder, const QString& prefix,
            QList<FileBackup>& backups) {
    if (!QDir().mkpath(folder))
        throw CopyError("the backup folder cannot be created: " + folder.toStdString());
    const QString copy = folder + QStringLiteral("/%1%2.bak").arg(prefix).arg(backups.size() + 1);
    QFile::remove(copy);
    if (!QFile::copy(target, copy))
        throw CopyError("the file to replace cannot be saved: " + target.toStdString());
    backups.append({target, copy});
    const QString index = folder + QStringLiteral("/ovindex.dat");
    try {
        writeFileAtomically(index, indexText(backups));
    } catch (const Error& error) {
        throw CopyError(std::string("the backup index cannot be written: ") + error.what());
    }
    QFile::setPermissions(index, kReadOnly);
}

// Whether the source's version is greater than that of the target it would replace; logged. A
// version that cannot be read keeps the target.
bool sourceIsNewer(const CopyEntry& entry, InstallLog& log) {
    const QString source = readFileVersion(entry.source);
    if (source.isEmpty()) {
        log.note(QStringLiteral("Cannot get version info for the source file...file NOT "
                                "copied!!!"));
        return false;
    }
    const QString target = readFileVersion(entry.target);
    if (target.isEmpty()) {
        log.note(QStringLiteral("Cannot get version info for the target file...file NOT "
                                "copied!!!"));
        return false;
    }
    if (compareVersions(source, target) <= 0) {
        log.note(QStringLiteral("The file there (version %1) is as new as this one (version %2) "
                                "or newer...file NOT copied")
                     .arg(target, source));
        return false;
    }
    log.note(QStringLiteral("Replacing version %1 with the newer version %2").arg(target, source));
    return true;
}

} // namespace

QString overwriteBackupFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("/OverwriteFileBackups");
}

QString systemFileBackupFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("/SystemFileBackups");
}

bool isSharedLibrary(const QString& path) {
    static const QRegularExpression library(QStringLiteral(R"(\.so(\.\d+)*$)"));
    const QString name = QFileInfo(path).fileName();
    return library.match(name).hasMatch() ||
           name.endsWith(QLatin1String(".dll"), Qt::CaseInsensitive) ||
           name.endsWith(QLatin1String(".ocx"), Qt::CaseInsensitive);
}

QStringList existingProgramFiles(const QList<CopyEntry>& entries, const QString& programFolder) {
    QStringList existing;
    for (const CopyEntry& entry : entries) {
        if (isInside(entry.target, programFolder) && QFileInfo::exists(entry.target))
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

void copyEntry(const CopyEntry& entry, const QString& programFolder, InstallRecord& record,
               QList<StagedCopy>& staged, InstallLog& log,
               const std::function<void(const QString& file)>& tellCorrupted) {
    log.note(QStringLiteral("Processing file (ERROR MODE %1): %2<TO>%3")
                 .arg(entry.errorMode)
                 .arg(entry.source, entry.target));
    const QString folder = QFileInfo(entry.target).path();
    if (!QFileInfo(folder).isDir()) {
        log.note(QStringLiteral("The target folder does not exist"));
        log.note(QStringLiteral("Creating target folder: ") + folder);
        if (!createFolder(folder, record))
            throw CopyError("the target folder cannot be created: " + folder.toStdString());
    }
    const bool exists = QFileInfo::exists(entry.target);
    const bool outside = !isInside(entry.target, programFolder);
    const bool library = isSharedLibrary(entry.target);
    if (exists && (entry.systemFile || entry.uninstaller || library)) {
        if (!sourceIsNewer(entry, log))
            return;
        if (entry.systemFile)
            backUp(entry.target, systemFileBackupFolder(programFolder), QStringLiteral("sf"),
                   record.systemFileBackups);
        else if (outside)
            backUp(entry.target, overwriteBackupFolder(programFolder), QStringLiteral("ov"),
                   record.overwriteBackups);
    } else if (exists && outside) {
        if (entry.overwriteMode != 1) {
            log.note(entry.target +
                     QStringLiteral(" already exists in the folder (not in or under the "
                                    "program folder.) Overwrite mode is not enabled, so this "
                                    "file will not be overwritten. This may possibly lead to "
                                    "unpredictable results for the user."));
            return;
        }
        backUp(entry.target, overwriteBackupFolder(programFolder), QStringLiteral("ov"),
               record.overwriteBackups);
    }
    const qint64 copied = stage(entry, record, staged);
    if (entry.systemFile && exists)
        QFile::setPermissions(staged.last().copy, QFile::permissions(entry.target));
    // Shared libraries have no registration entry point: the loader finds them by their folder.
    if (entry.systemFile && library)
        log.note(QStringLiteral("File registration: not needed for a shared library on this "
                                "system"));
    if (copied == QFileInfo(entry.source).size())
        return;
    if (entry.errorMode == 0) {
        log.note(QStringLiteral("WARNING: Seemingly unsuccessful file copy - error mode is 0"));
    } else {
        log.note(QStringLiteral("WARNING: Seemingly unsuccessful file copy"));
        tellCorrupted(entry.target);
    }
}

} // namespace

void copyFiles(const QList<CopyEntry>& entries, const QString& programFolder, InstallRecord& record,
               InstallLog& log, const std::function<void(const QString& file)>& tellCorrupted,
               const std::function<void(int done)>& copied) {
    QList<StagedCopy> staged;
    QSet<QString> stagedTargets;
    int done = 0;
    for (const CopyEntry& entry : entries) {
        // A later line that copies to the same target again finds the earlier copy in place.
        if (stagedTargets.contains(entry.target)) {
            putInPlace(staged, record);
            stagedTargets.clear();
        }
        copyEntry(entry, programFolder, record, staged, log, tellCorrupted);
        if (!staged.isEmpty())
            stagedTargets.insert(staged.last().target);
        copied(++done);
    }
    putInPlace(staged, record);
}
