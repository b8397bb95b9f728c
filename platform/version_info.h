#pragma once

#include <QString>

// Reads the four-part FileVersion that our build embeds into an executable (ELF section
// ".fileversion"). Returns an empty text when the file has none or cannot be read.
QString readFileVersion(const QString& executablePath);
// Path of the running program file.
QString currentExecutablePath();
