#pragma once

#include "platform/clock.h"
#include "platform/regional_format.h"
#include "ui/prompts.h"

#include <QChar>
#include <QString>

#include <functional>

// What the windows take from the machine; tests pass fakes.
struct ProgramEnvironment {
    const Clock& clock;
    Prompts& prompts;
    // Folder of the program file, with a trailing slash: the shipped files (languages) lie there.
    QString programFolder;
    // Folder of the data files (settings, logs, start log, backups), with a trailing slash: the
    // program folder when the user may write there (platform/data_folder.h).
    QString dataFolder;
    RegionalFormat format;
    QString executablePath;
    std::function<QString()> userName;
    std::function<bool()> isAdministrator;
    // The numeric locale's decimal point, for the numbers the user types and the program prints.
    QChar decimalPoint = u'.';
};
