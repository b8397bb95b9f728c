/*
 * Builds the text of a desktop entry from a DesktopEntry or WebLinkEntry, and writes it through
 * writeExecutable, which replaces the file atomically and then adds the owner's execute bit. The
 * Exec line is built in two layers: execArgument first quotes each argument for the command line,
 * and escapedValue then escapes the joined line as a string value, as it does for every other
 * string key.
 */
#include "platform/desktop_entry.h"

#include "platform/atomic_file.h"
#include "platform/error.h"

#include <QFile>

#include <algorithm>

namespace {

// An argument of the Exec key: quoted when it holds a reserved character, with '"', '`', '$'
// and '\' escaped inside the quotes; '%' doubled because it starts a field code.
QString execArgument(const QString& argument) {
    // The characters that force quotes; an argument with none of them, such as /usr/bin/app, is
    // written bare.
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString text = argument;
    // '%' is doubled before the quoting test, and it is not reserved, so "50%" is written as 50%%
    // without quotes.
    text.replace(QLatin1Char('%'), QStringLiteral("%%"));
    // An empty argument is quoted as "", so it stays an argument of its own instead of vanishing
    // from the line.
    const bool quote = text.isEmpty() || std::any_of(text.begin(), text.end(),
                                                     [](QChar c) { return reserved.contains(c); });
    if (!quote) {
        return text;
    }
    QString quoted = QStringLiteral("\"");
    for (const QChar c : text) {
        // Only these four keep a meaning inside the quotes, so only they get a backslash: $HOME
        // becomes "\$HOME".
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') {
            quoted += QLatin1Char('\\');
        }
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

// A value of type string or localestring: '\' and line breaks escaped.
QString escapedValue(const QString& value) {
    QString text;
    for (const QChar c : value) {
        if (c == u'\\') {
            text += QStringLiteral("\\\\");
        } else if (c == u'\n') {
            text += QStringLiteral("\\n");
        } else if (c == u'\t') {
            text += QStringLiteral("\\t");
        } else if (c == u'\r') {
            text += QStringLiteral("\\r");
        } else {
            text += c;
        }
    }
    return text;
}

QByteArray desktopEntryText(const DesktopEntry& entry) {
    QStringList exec{execArgument(entry.program)};
    for (const QString& argument : entry.arguments) {
        exec.append(execArgument(argument));
    }
    if (!entry.mimeTypes.isEmpty()) {
        // This is the field code for the file the desktop passes in, added only when the entry
        // names types it opens.
        exec.append(QStringLiteral("%f"));
    }
    QString text = QStringLiteral("[Desktop Entry]\nType=Application\nName=") +
                   escapedValue(entry.name) + QLatin1Char('\n');
    if (!entry.comment.isEmpty()) {
        text += QStringLiteral("Comment=") + escapedValue(entry.comment) + QLatin1Char('\n');
    }
    // The escaping comes after the quoting, so a backslash added by execArgument is written as
    // two: "\$HOME" appears as "\\$HOME" in the file.
    text += QStringLiteral("Exec=") + escapedValue(exec.join(QLatin1Char(' '))) +
            QStringLiteral("\nTerminal=false\n");
    if (!entry.icon.isEmpty()) {
        text += QStringLiteral("Icon=") + escapedValue(entry.icon) + QLatin1Char('\n');
    }
    if (!entry.workingFolder.isEmpty()) {
        text += QStringLiteral("Path=") + escapedValue(entry.workingFolder) + QLatin1Char('\n');
    }
    if (!entry.mimeTypes.isEmpty()) {
        text += QStringLiteral("MimeType=") + entry.mimeTypes.join(QLatin1Char(';')) +
                QStringLiteral(";\n");
    }
    if (entry.noDisplay) {
        text += QStringLiteral("NoDisplay=true\n");
    }
    return text.toUtf8();
}

QByteArray webLinkEntryText(const WebLinkEntry& entry) {
    return (QStringLiteral("[Desktop Entry]\nType=Link\nName=") + escapedValue(entry.name) +
            QStringLiteral("\nURL=") + escapedValue(entry.url) + QLatin1Char('\n'))
        .toUtf8();
}

void writeExecutable(const QString& path, const QByteArray& text) {
    writeFileAtomically(path, text);
    QFile file(path);
    // The execute bits are added to whatever permissions the atomic write left. A failure here
    // throws even though the new text is already in place.
    if (!file.setPermissions(file.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser)) {
        throw InOutError(QStringLiteral("Cannot make '%1' executable: %2")
                             .arg(path, file.errorString())
                             .toStdString());
    }
}

} // namespace

void writeDesktopEntry(const QString& path, const DesktopEntry& entry) {
    writeExecutable(path, desktopEntryText(entry));
}

void writeWebLinkEntry(const QString& path, const WebLinkEntry& entry) {
    writeExecutable(path, webLinkEntryText(entry));
}
