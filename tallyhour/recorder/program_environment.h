#pragma once

#include "platform/clock.h"
#include "platform/regional_format.h"
#include "ui/prompts.h"

#include <QString>

#include <functional>

// What the windows take from the machine; tests pass fakes.
struct ProgramEnvironment {
    const Clock& clock;
    Prompts& prompts;
    // Folder of the program file, with a trailing slash; data files lie there.
    QString programFolder;
    RegionalFormat format;
    QString executablePath;
    std::function<QString()> userName;
    std::function<bool()> isAdministrator;
};
