#pragma once

#include "platform/error.h"

#include <QString>
#include <QStringList>

TALLYHOUR_ERROR_CLASS(ModuleUsageError);

// The update module's command line; switches are case-insensitive.
//   /URL:<address> /CHECK [/SILENT]          update check against the data file at <address>
//   /URL:<address> [/DEV] [/RMODE] /DL:<name>  download and run the component <name> of the
//                                             requirement list at <address>
struct ModuleCommandLine {
    enum class Mode { Check, Component };

    Mode mode = Mode::Check;
    QString address;
    bool silent = false;
    QString component;

    // Throws ModuleUsageError for an unknown switch, a missing address, or neither or both of
    // /CHECK and /DL:.
    static ModuleCommandLine parse(const QStringList& arguments);
};

// What the module says about its command line.
extern const char* const kModuleUsage;
