#pragma once

#include <QString>
#include <QStringList>

// The help of "/?" and "/HELP": shown in a box, or printed to standard output in silent runs.
QString helpTitle();
// One entry per line, empty entries included; the box and the console join them with line feeds.
QStringList helpLines();
