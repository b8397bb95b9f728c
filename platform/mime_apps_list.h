#pragma once

#include <QString>

// The list of default applications of a desktop ("mimeapps.list"): groups of "type=entries;"
// lines, where entries are desktop entry ids ("tool-tly.desktop"). Both functions change only
// the lines they are about, keep every other line as it is, and replace the file atomically.
// Throws InOutError when the file cannot be read or written.

// Makes desktopId the default application of the type ("[Default Applications]"), creating the
// file and the group when missing.
void setDefaultApplication(const QString& listFile, const QString& type, const QString& desktopId);

// Takes desktopId out of every line that names it; a line left without entries goes, and so
// does a group left without lines. A file left with nothing in it is deleted. False when no line
// named it (or there is no such file): nothing changed.
bool forgetApplication(const QString& listFile, const QString& desktopId);
