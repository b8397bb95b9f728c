#pragma once

#include "platform/error.h"
#include "setup/engine/setup_description.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

// An uninstall information file the uninstaller cannot read.
TALLYHOUR_ERROR_CLASS(UninstallInformationError);

// The uninstall information file ("Ostrelun.dat" in the program folder): what the install did,
// for the uninstaller to take back. 8-bit text (UTF-8, as Linux file names are bytes), every line
// ending with CR LF, in nine parts: comment header, uninstaller, <PROGRAMINFO>, <MISCELLANEOUS>,
// <UNINSTALLFILES>, <REGISTRY>, <RUNPROGRAMS>, <REMOVEPROGRAMFOLDERS>, end line. Paths are
// absolute Linux paths.
struct UninstallInformation {
    // Header and end line: name + version as the description writes them.
    QString name;
    QString version;
    QString installerVersion; // "major.minor" of setup
    QString uninstallerName;  // each written only when set
    QString uninstallerPath;

    // <PROGRAMINFO>
    QString type; // APPLICATION, APPWITHUPGRADE, UPGRADEONLY, PATCH
    bool manualUninstallSupport = true;
    bool removeProgramFolder = false;   // this run created the program folder
    bool oldRemovedSameFolder = false;  // an upgrade removed the old version from this folder
    bool administratorRequired = false; // to uninstall
    int installMode = 2;                // 1 machine, 2 user
    QString installedUnderUser;
    QString loggedOnUser;
    int bitMode = 0; // 1 64-bit files and registry, 2 64-bit files only, 0 neither

    // <MISCELLANEOUS>
    int language = 100;
    QString uninstDiag;
    int overwriteBackups = 0;  // "OVFOLDERNUM:", written when above 0
    int systemFileBackups = 0; // "SFBFOLDERNUM:", written when above 0
    QString autorunUninstallTo;
    bool autoKeepExtraFiles = false;
    QString mainProgram;
    bool requiresElevatedAdmin = false;
    int uninstallShellRefresh = 0;
    bool noVirtualStoreProcess = false;
    QString openUrlUninstall;
    // "MODIFYRIGHTS:" lines: the user rights the install changed, for the uninstaller to take
    // back (rights_changes.h).
    QStringList changedRights;
    // "TASKSCHEDULERITEM:" blocks of the kinds UNINSTALLCREATE, UNINSTALLRUN and
    // UNINSTALLDELETE, each after an empty line: the description's, then one UNINSTALLDELETE
    // for every task the install made.
    QList<TaskSchedulerItem> tasks;
    // "ACLCUSTOMLINE:" lines: permission tool command lines the uninstaller applies in order
    // (permission_tool.h).
    QStringList permissionLines;

    // <UNINSTALLFILES>: the files to delete, then, after "--SETUPCREATEDFOLDERSFLAG--", the
    // folders the install created, deepest first.
    QStringList files;
    QStringList createdFolders;
    // <REGISTRY>: statement lines ("DELETEKEY:HKEY_LOCAL_MACHINE\...").
    QStringList registry;
    // <RUNPROGRAMS>: command lines, "<NOWAIT>" at the end of those not waited for; the part is
    // written only when there are any.
    QStringList runPrograms;
    // <REMOVEPROGRAMFOLDERS>: the program folder levels this run created, in the order
    // remembered; written only when there are any.
    QStringList removeProgramFolders;

    // The information of a patch, which shares its program's folder and uninstaller.
    bool isPatch() const { return type.compare(QLatin1String("PATCH"), Qt::CaseInsensitive) == 0; }
};

QByteArray uninstallInformationText(const UninstallInformation& information);

// Reads a file written by uninstallInformationText(). Keys and part names ignore letter case;
// lines the reader does not know are skipped. Throws UninstallInformationError when the file
// has no <UNINSTALLFILES> part or a part is not closed.
UninstallInformation parseUninstallInformation(const QByteArray& text);

// "Ostrelun.dat", else "Ostrelun1.dat", "Ostrelun2.dat", ...: the first name not in use in the
// folder, neither by a file nor by the backup folders of a patch (backup_folders.h).
QString uninstallInformationPath(const QString& programFolder);

// The other uninstall information files ("Ostrelun*.dat") in the folder of `information`: the
// patched program's beside a patch's, and other patches'. Links are left out: they may lead
// anywhere.
QStringList otherInformationFiles(const QString& information);
