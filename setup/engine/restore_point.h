#pragma once

#include <QString>

#include <optional>

class InstallSession;

// Whether the run asks for a restore point: NOSYSTEMRESTORE gives the start, the builder's key
// in the machine hive or "/SRN" turn it off, "/SRY" turns it on.
bool restorePointWanted(const InstallSession& session);

// The install log's line for the restore point of a run that asks for one: Linux keeps no
// restore points, so there is nothing to begin, finish or take back, and the line says so.
// None when the run does not ask for one.
std::optional<QString> restorePointLine(const InstallSession& session);
