#pragma once

#include <QString>

class InstallLog;
struct InstallRecord;

// Takes a partial install back: deletes the files it wrote, puts the replaced system files and
// other files back from their backups (removing the backups), and removes the folders it
// created, deepest first, when they are empty. Steps that fail are logged and the rest goes on.
void rollBack(const InstallRecord& record, const QString& programFolder, InstallLog& log);
