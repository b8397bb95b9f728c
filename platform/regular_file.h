#pragma once

#include <QString>

// A regular file, or a symbolic link to one. FIFOs, devices, sockets and folders share the file
// names but are no files to read: a FIFO waits for a writer that may never come, and a device may
// never end.
bool isRegularFile(const QString& path);
