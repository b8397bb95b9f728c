#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// A freedesktop desktop entry that starts a program: what desktops show in their menus, on the
// desktop and in the session's autostart.
struct DesktopEntry {
    QString name;
    // Absolute path of the program file.
    QString program;
    QStringList arguments;
    QString comment;
    // Optional: an icon file, and the folder the program starts in.
    QString icon = {};
    QString workingFolder = {};
    // Types of the files it opens (MimeType); the file to open then ends its command line.
    QStringList mimeTypes = {};
    // Kept out of the menus: an entry that only opens files.
    bool noDisplay = false;
};

// A desktop entry that opens a web address (Type=Link).
struct WebLinkEntry {
    QString name;
    QString url;
};

// Writes the entry (UTF-8) to path, replacing a file of that name atomically, and makes it
// executable by its owner: desktops start entries from the desktop folder only when they are.
// The Exec line quotes every argument that needs it, so that a program path with blanks, quotes,
// '$' or '%' reaches the program unchanged. Throws InOutError.
void writeDesktopEntry(const QString& path, const DesktopEntry& entry);

// Writes it like writeDesktopEntry().
void writeWebLinkEntry(const QString& path, const WebLinkEntry& entry);
