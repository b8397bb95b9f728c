// <LINKS>: the shortcuts to create.

#include "setup/engine/description_keys.h"
#include "setup/engine/section_parsers.h"

namespace {

QLatin1String L(const char* text) {
    return QLatin1String(text);
}

// A tag's value runs to the next of these tags, so that folder tokens such as "<&H26>" inside a
// location or an icon path stay part of the value.
const QList<QLatin1String> kLinkTags{L("<LOCATION>"), L("<NAME>"),        L("<ARGUMENTS>"),
                                     L("<ICON>"),     L("<WINDOWSTATE>"), L("<NOUAC>")};

bool isWebAddress(const QString& target) {
    return target.startsWith(L("HTTP"), Qt::CaseInsensitive) ||
           target.startsWith(L("WWW."), Qt::CaseInsensitive);
}

// Any other value, including an empty or absent tag, gives a normal window.
WindowState windowState(const QString& value) {
    const QString state = value.toUpper();
    if (state == QLatin1String("MAX"))
        return WindowState::Maximized;
    if (state == QLatin1String("MIN"))
        return WindowState::Minimized;
    return WindowState::Normal;
}

} // namespace

QList<Shortcut> parseLinks(const QStringList& lines) {
    QList<Shortcut> shortcuts;
    for (const QString& line : lines) {
        const TaggedValue tagged = splitTags(line, kLinkTags);
        // A line without both tags, or with NAME before LOCATION, is skipped and gives no error.
        if (!tagged.has(L("<LOCATION>")) || !tagged.has(L("<NAME>")) ||
            tagged.position(L("<NAME>")) < tagged.position(L("<LOCATION>")))
            continue;
        Shortcut shortcut;
        // The head is the text before the first tag, which is the shortcut's target.
        shortcut.target = tagged.head;
        shortcut.webAddress = isWebAddress(shortcut.target);
        shortcut.location = tagged.value(L("<LOCATION>"));
        shortcut.name = tagged.value(L("<NAME>"));
        shortcut.arguments = tagged.value(L("<ARGUMENTS>"));
        if (tagged.has(L("<ICON>"))) {
            QString icon = tagged.value(L("<ICON>"));
            // The last comma is used, so commas earlier in the path stay part of it. "app.png,2"
            // gives icon "app.png" with index 2, while "a,b.png" has no number after its comma and
            // is kept whole.
            const qsizetype comma = icon.lastIndexOf(QLatin1Char(','));
            bool isIndex = false;
            const int index = comma < 0 ? 0 : icon.mid(comma + 1).trimmed().toInt(&isIndex);
            if (isIndex) {
                shortcut.iconIndex = index;
                icon = icon.left(comma).trimmed();
            }
            shortcut.icon = icon;
        } else if (!shortcut.webAddress) {
            // With no ICON tag a file target is its own icon, and a web address gets none.
            shortcut.icon = shortcut.target;
        }
        shortcut.windowState = windowState(tagged.value(L("<WINDOWSTATE>")));
        // Only the tag's presence counts; any value after it is ignored.
        shortcut.noUac = tagged.has(L("<NOUAC>"));
        shortcuts.append(shortcut);
    }
    return shortcuts;
}
