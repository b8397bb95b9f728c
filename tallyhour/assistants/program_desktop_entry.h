#pragma once

#include "platform/desktop_entry.h"

// The desktop entry that starts this program file, for the session's autostart and the
// shortcuts.
inline DesktopEntry programDesktopEntry(const QString& program, const QStringList& arguments) {
    DesktopEntry entry;
    entry.name = QStringLiteral("Tallyhour");
    entry.program = program;
    entry.arguments = arguments;
    entry.comment = QStringLiteral("Working time");
    return entry;
}
