#pragma once

#include <QString>

// Copies the file to `target` so that a crash at any moment leaves the target either as it was or
// a whole copy: the bytes and permissions go to a new file beside the target, are flushed to disk
// and renamed over it, and the folder is flushed. Missing folders above the target are created.
// Throws InOutError when a step fails; no half-written target or staging file is left then.
void copyFileDurably(const QString& source, const QString& target);
