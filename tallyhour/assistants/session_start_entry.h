#pragma once

#include <QString>

#include <optional>

class Settings;

// The program's entry "Tallyhour.desktop" in the autostart folder of every user: with it, the
// program starts with each desktop session. Only an administrator may write that folder.
//
// The start-with-the-session button: with `starting` (the box ticked) the entry is removed, the
// folder being created when missing; otherwise an entry that starts `program` is added unless
// one is there, whose content is then kept. "WinStart" records the new state, which is returned.
// When the folder cannot be written (no rights, no folder to add to) or the entry cannot be
// changed, nothing changes and nullopt is returned: the button says nothing then.
std::optional<bool> toggleSessionStart(bool starting, const QString& program, const QString& folder,
                                       Settings& settings);

// Path of the entry in that folder.
QString sessionStartEntryPath(const QString& folder);
