#pragma once

#include <QString>

// Whether the name is a group of this machine's group database.
bool groupExists(const QString& name);
