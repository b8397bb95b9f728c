#pragma once

#include <QProcessEnvironment>
#include <QString>

// The folder for temporary files: TMPDIR when it names, by an absolute path, a folder this user
// can write to; else /tmp (under the system root, see system_root.h). Never a relative path, so
// nothing meant for it lands in the current folder.
QString temporaryFolder(const QProcessEnvironment& environment);

// A new folder `prefix` + six random characters under `temporaryFolder` that only this user can
// enter (mode 0700) and that no one else held before. Throws InOutError when none can be made.
QString makePrivateFolder(const QString& temporaryFolder, const QString& prefix);

// Folders whose files must outlive their program (a package a setup reads later, an export
// another program shows) are removed later instead: removes the folders `prefix`* under
// `temporaryFolder` that belong to the owner of `keep` and that nothing touched for a day,
// except `keep` itself. Plain files and links are left alone.
void removeStaleFolders(const QString& temporaryFolder, const QString& prefix, const QString& keep);
