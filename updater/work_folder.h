#pragma once

#include "platform/error.h"

#include <QString>

// A new private folder ("tallyhour-update-XXXXXX") under `temporaryFolder` where this run's
// packages wait for their run. A setup package still runs after the module ends, so the folder
// that holds it stays; this user's folders of earlier runs that nothing touched for a day are
// removed here instead. Throws InOutError when no folder can be made.
QString makeWorkFolder(const QString& temporaryFolder);
