#pragma once

#include "platform/regional_format.h"

#include <QChar>
#include <QDateTime>
#include <QProcessEnvironment>
#include <QString>

// What a command takes from the machine; tests pass their own.
struct CommandEnvironment {
    // Folder of the program file, with a trailing slash: the language files lie there, and the
    // data files too when the user may write there.
    QString programFolder;
    QString executablePath;
    QProcessEnvironment variables;
    RegionalFormat format;
    QChar decimalPoint = u'.';
    QDateTime now;
};
