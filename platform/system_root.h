#pragma once

#include <QString>

// Root prefix of the system-wide places (machine registry hive, /opt, /etc/xdg, /usr/local/share):
// the folder named by TALLYHOUR_ROOT when that variable is set and not empty, else "/". Tests
// point it at a temporary folder so that nothing reaches the real system folders.
QString systemRoot();

// An absolute system path ("/var/lib/...") placed under the root prefix.
QString underSystemRoot(const QString& absolutePath);
