#pragma once

#include <QProcessEnvironment>
#include <QString>

// The folder for temporary files: TMPDIR when it names, by an absolute path, a folder this user
// can write to; else /tmp (under the system root, see system_root.h). Never a relative path, so
// nothing meant for it lands in the current folder.
QString temporaryFolder(const QProcessEnvironment& environment);
