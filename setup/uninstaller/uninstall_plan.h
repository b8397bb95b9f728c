#pragma once

#include "platform/error.h"
#include "setup/engine/install_record.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

struct UninstallInformation;

// An uninstall information file that asks to touch something outside what the install made: a
// file outside the program folder, the folders it recorded and the desktop-entry places, or a
// path that a link leads out of them. Nothing has been changed when it is raised.
TALLYHOUR_ERROR_CLASS(UnsafeUninstallError);

// What the uninstaller will change on disk, checked before anything is.
struct UninstallPlan {
    QString programFolder; // the folder holding the information file
    QString informationFile;
    // Listed files to delete, in the order listed.
    QStringList files;
    // Files that the install replaced - outside the program folder, in the system folder, or
    // the program's own files that a patch replaced: their backups go back.
    QList<FileBackup> restores;
    // The backup folders, each with its index, removed once the backups are back.
    QStringList backupFolders;
    // Folders to remove when empty, deepest first.
    QStringList folders;
    // Where listed files may lie (resolved): the program folder and the recorded folders; and
    // the shortcut places, for desktop entries only.
    QStringList roots;
    QStringList desktopEntryRoots;
    // The MIME package folders of the user and the system, for packages ("*.xml") only: the
    // file types the install registered.
    QStringList mimePackageRoots;

    // Whether the file, with its links resolved now, lies in the roots. Asked again right
    // before each delete, since links may change after the plan was made.
    bool allows(const QString& file) const;
};

// The plan for the information file at informationFile. The program folder is the folder that
// holds it. Each listed file must lie - as written and with every link resolved - in the program
// folder or a folder the install recorded as created, or be a desktop entry ("*.desktop") in one
// of the shortcut places of the environment's user, or a MIME package ("*.xml") of the user's or
// the system's MIME database; a file that the backup index of the install's backup folders
// (backup_folders.h: the program folder's, or a patch's own, named after its information file)
// names as replaced is put back from its backup instead. A file in the system folder without a
// backup stays: another program may use it since. Files that are gone already are skipped. Throws
// UnsafeUninstallError for anything else.
UninstallPlan planUninstall(const UninstallInformation& information, const QString& informationFile,
                            const QProcessEnvironment& environment);
