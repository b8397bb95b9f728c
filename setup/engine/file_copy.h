#pragma once

#include "platform/error.h"
#include "setup/engine/backup_folders.h"
#include "setup/engine/file_list.h"

#include <QList>
#include <QString>

#include <functional>

class InstallLog;
struct InstallRecord;

// A copy the run cannot go on from: an unreadable source, a target that cannot be written.
class CopyError : public Error {
public:
    using Error::Error;
    const char* className() const override { return "CopyError"; }
};

// Where the copy installs and how it treats the files it replaces.
struct CopyDestination {
    QString programFolder;
    BackupFolders backups;
    // A patch replaces files of the program folder: each is saved to the backups first, and the
    // new file takes the permissions of the one it replaces.
    bool patch = false;
    // Targets in the program folder that a killed run's copy left: replaced whole, whatever they
    // hold, without a backup or a version check.
    QStringList leftovers = {};
};

// A shared library by its name: "*.so" or "*.so.N..." here, and the ".dll" and ".ocx" names of
// descriptions written for Windows.
bool isSharedLibrary(const QString& path);

// The targets of the list that already exist in the program folder or below it.
QStringList existingProgramFiles(const QList<CopyEntry>& entries, const QString& programFolder);

// Copies the entries in order, logging each. A target that does not exist is created in place,
// exclusively (platform/file_staging.h): it replaces nothing, and a failed copy removes it. A
// target that exists is copied beside it first, and once all are copied and on disk, the copies
// are renamed over their targets: a crash leaves every replaced target old or new, without a
// wait for the disk after each file. Missing target folders are created and recorded.
// A system file, a shared library or the uninstaller that exists is replaced only when both
// versions (platform/version_info.h) can be read and the source's is greater; a replaced system
// file is saved to the system-file backups first and the new one takes its permissions, a
// replaced library outside the program folder is saved to the overwrite backups. Any other target
// that exists outside the program folder is replaced only with overwrite mode 1, after its
// content was saved to the backup folder; with mode 0 it is left alone. A patch saves every file
// it replaces, and the new file takes the replaced file's permissions. A copied file whose
// size differs from its source is "seemingly unsuccessful": logged, and with an error mode other
// than 0 also passed to tellCorrupted; the copy goes on. Every file written is recorded before
// the next one starts, so a CopyError leaves a record a rollback can take back completely; so
// does an exception out of `copied`, which is called after each entry with the number of
// entries done.
// Returns the targets kept because the version of the source or of the target could not be read
// (most shared libraries carry none).
QStringList copyFiles(const QList<CopyEntry>& entries, const CopyDestination& destination,
                      InstallRecord& record, InstallLog& log,
                      const std::function<void(const QString& file)>& tellCorrupted,
                      const std::function<void(int done)>& copied);

// Creates the missing levels of the folder, recording each level created (the highest first).
// False when it cannot be created.
bool createFolder(const QString& folder, InstallRecord& record);
