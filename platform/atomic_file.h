#pragma once

#include <QByteArray>
#include <QString>

// Replaces a file so that a crash at any moment leaves either the old or the new file whole:
// the bytes go to a temporary file in the same folder, are flushed to disk, and the temporary
// file is renamed over the target. Throws InOutError when any step fails; the target is then
// unchanged and no temporary file is left behind.
void writeFileAtomically(const QString& path, const QByteArray& bytes);
