#pragma once

#include "platform/registry_store.h"

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A private machine for runs of the built setup programs: each run gets its own system root,
// HOME (with its XDG folders), temporary folder, and no display, so nothing it does reaches the
// machine's registry hive, system folders or desktop.
//   root/    TALLYHOUR_ROOT, with root/tmp (the fallback temporary folder), root/run and root's
//            state folder (they are there on every machine; runs as root keep state there)
//   home/    HOME; home/.config is XDG_CONFIG_HOME
//   state/   XDG_STATE_HOME (apart from home/, whose folders the install records as it makes them)
//   tmp/     TMPDIR
//   source/  a folder for packages and descriptions
//   work/    a scratch folder
class SetupSandbox {
public:
    SetupSandbox();

    bool isValid() const { return valid_; }
    QString path(const QString& relative) const;

    // The variables of a run: the places above, and no display.
    QProcessEnvironment environment() const;
    // environment() with the user's data folder in the sandbox too (home/.local/share), where a
    // user install goes: a run with environment() inherits the test's own.
    QProcessEnvironment installEnvironment() const;
    // The registry hives that runs in the sandbox use.
    RegistryHivePaths registryHives() const;
    // Where runs in the sandbox keep state (platform/state_folder.h): root's under the system
    // root, anyone else's state/.
    QString stateFolder() const;

    struct Run {
        bool finished = false; // false: it did not end in time and was killed
        bool crashed = false;
        int exitCode = -1;
        QString output;
        QString errors;
    };
    Run run(const QString& program, const QStringList& arguments, const QString& folder) const;
    Run run(const QString& program, const QStringList& arguments, const QString& folder,
            const QProcessEnvironment& environment) const;

    // Makes the package source/Setup with setup-builder from a plain description (written to
    // work/plain.dat and removed again), with the permission tool and, when asked, the
    // uninstaller as its payload.
    Run buildPackage(const QByteArray& description, bool withUninstaller = false) const;

    void write(const QString& relative, const QByteArray& bytes) const;
    // The content, or "<missing>" when the file cannot be read.
    QByteArray read(const QString& relative) const;

private:
    QTemporaryDir dir_;
    bool valid_ = false;
};

// The first line of the silent error file in the folder, without its line end.
QString silentErrorLine(const QString& folder);

// The English texts that runs end with.
inline const QString kFilesMissingText = QStringLiteral(
    "Setup Error! Did you extract your files?  This setup program could not access one or more "
    "of the files it needed.  If you received this program as a .ZIP file, make sure you "
    "EXTRACT all of the files to the same folder before running Setup.");
