#include "setup/engine/file_copy.h"

#include "platform/atomic_file.h"
#include "setup/engine/install_log.h"
#include "setup/engine/install_record.h"

#include <QDir>
#include <QFileInfo>

#include <cstdio>

namespace {

constexpr auto kReadOnly = QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

bool isInside(const QString& path, const QString& folder) {
    return path.startsWith(folder + QLatin1Char('/'));
}

// Copies beside the target and renames it over the target: a failed copy never leaves a
// half-written target behind.
void copyOver(const QString& source, const QString& target) {
    if (!QFileInfo(source).isFile())
        throw CopyError("the file to install cannot be found: " + source.toStdString());
    const QString part = target + QStringLiteral(".ostrelpart");
    QFile::remove(part);
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        throw CopyError("the file to install cannot be read: " + source.toStdString() + " (" +
                        in.errorString().toStdString() + ")");
    in.close();
    if (!QFile::copy(source, part)) {
        QFile::remove(part);
        throw CopyError("the file cannot be written: " + target.toStdString());
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) !=
        0) {
        QFile::remove(part);
        throw CopyError("the file cannot be replaced: " + target.toStdString());
    }
}

QByteArray indexText(const QList<FileBackup>& backups) {
    QByteArray text;
    for (const FileBackup& backup : backups)
        text += QFileInfo(backup.copy).fileName().toUtf8() + '\t' + backup.original.toUtf8() + '\n';
    return text;
}

void backUp(const QString& target, const QString& programFolder, InstallRecord& record) {
    const QString folder = overwriteBackupFolder(programFolder);
    if (!QDir().mkpath(folder))
        throw CopyError("the backup folder cannot be created: " + folder.toStdString());
    const QString copy =
        folder + QStringLiteral("/ov%1.bak").arg(record.overwriteBackups.size() + 1);
    QFile::remove(copy);
    if (!QFile::copy(target, copy))
        throw CopyError("the file to replace cannot be saved: " + target.toStdString());
    record.overwriteBackups.append({target, copy});
    const QString index = folder + QStringLiteral("/ovindex.dat");
    try {
        writeFileAtomically(index, indexText(record.overwriteBackups));
    } catch (const Error& error) {
        throw CopyError(std::string("the backup index cannot be written: ") + error.what());
    }
    QFile::setPermissions(index, kReadOnly);
}

} // namespace

QString overwriteBackupFolder(const QString& programFolder) {
    return programFolder + QStringLiteral("/OverwriteFileBackups");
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
               InstallLog& log, const std::function<void(const QString& file)>& tellCorrupted) {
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
    if (exists && !isInside(entry.target, programFolder)) {
        if (entry.overwriteMode != 1) {
            log.note(entry.target +
                     QStringLiteral(" already exists in the folder (not in or under the "
                                    "program folder.) Overwrite mode is not enabled, so this "
                                    "file will not be overwritten. This may possibly lead to "
                                    "unpredictable results for the user."));
            return;
        }
        backUp(entry.target, programFolder, record);
    }
    copyOver(entry.source, entry.target);
    record.installedFiles << entry.target;
    if (QFileInfo(entry.target).size() == QFileInfo(entry.source).size())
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
    int done = 0;
    for (const CopyEntry& entry : entries) {
        copyEntry(entry, programFolder, record, log, tellCorrupted);
        copied(++done);
    }
}
