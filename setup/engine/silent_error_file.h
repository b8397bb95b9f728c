#pragma once

#include <QString>

// In silent runs the message of a failed run goes to one line in "ostrelreturnerror.dat" in the
// temp folder, for the caller to read after the exit code.
QString silentErrorFilePath(const QString& tempFolder);

// Replaces the file's content with the message as a single line (line breaks become blanks). The
// temp folder may be shared with other users: the file is replaced atomically, so a link planted
// under the name is replaced, never written through. Throws InOutError.
void writeSilentErrorFile(const QString& tempFolder, const QString& message);
