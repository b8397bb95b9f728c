#pragma once

#include <QString>

// Copies the file to `target` so that a crash at any moment leaves the target either as it was or
// a whole copy: the bytes and permissions go to a new file beside the target, are flushed to disk
// and renamed over it, and the folder is flushed. Missing folders above the target are created.
// Throws InOutError when a step fails; no half-written target or staging file is left then.
void copyFileDurably(const QString& source, const QString& target);

// Moves the file to `target`: a rename, or, when the two lie on different file systems, a durable
// copy as above followed by the removal of the source. False when it could not be moved; the
// source is then still there.
bool moveFileDurably(const QString& source, const QString& target);
