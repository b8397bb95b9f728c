#pragma once

#include <QStringList>

// The shared libraries this process has loaded, by path, each once, in the order of their first
// mapping (/proc/self/maps). Empty where the system does not tell.
QStringList loadedLibraries();
