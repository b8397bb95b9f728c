#pragma once

#include "setup/engine/admin_state.h"
#include "setup/engine/os_record.h"

#include <QStringList>

// What the checks before the install found about the system, for the rest of the run.
struct RunSystem {
    OsRecord os;
    AdminState admin;
    // Lines for the install log, which does not exist yet while the checks run: the install
    // run writes them at its start.
    QStringList log;
    // The custom prerequisite checks, each check with its result, for the log's section of them.
    QStringList prerequisiteLog;
};
