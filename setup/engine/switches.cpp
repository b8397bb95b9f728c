/*
 * Holds the switches text of a run and answers switch tests against a copy with the /D= value cut
 * out. findFolderValue locates that value once for the constructor, which removes it from
 * testText_, and again for defaultFolder, which returns it. Every other test goes through has.
 */
#include "setup/engine/switches.h"

namespace {

const QLatin1String kFolderSwitch("/D=");

struct FolderValue {
    qsizetype begin = -1; // first character after "/D="
    qsizetype end = -1;   // one past the last character that belongs to the value
    QString value;
};

FolderValue findFolderValue(const QString& text) {
    const qsizetype at = text.indexOf(kFolderSwitch, 0, Qt::CaseInsensitive);
    if (at < 0)
        return {};
    FolderValue found;
    found.begin = at + kFolderSwitch.size();
    qsizetype start = found.begin;
    while (start < text.size() && text.at(start) == QLatin1Char(' '))
        ++start;
    // A quoted value runs to the closing quote, and the cut span includes the quotes; with no
    // closing quote it runs to the end. '/D="/opt/a b" /SILENT' gives the value '/opt/a b' and
    // leaves '/D= /SILENT' for the tests.
    if (start < text.size() && text.at(start) == QLatin1Char('"')) {
        const qsizetype close = text.indexOf(QLatin1Char('"'), start + 1);
        found.end = close < 0 ? text.size() : close + 1;
        found.value = text.mid(start + 1, (close < 0 ? text.size() : close) - start - 1);
    } else {
        const qsizetype slash = text.indexOf(QLatin1Char('/'), start);
        found.end = slash < 0 ? text.size() : slash;
        found.value = text.mid(start, found.end - start).trimmed();
    }
    return found;
}

} // namespace

Switches::Switches(const QString& text) : text_(text), testText_(text) {
    const FolderValue folder = findFolderValue(text_);
    if (folder.begin >= 0)
        testText_.remove(folder.begin, folder.end - folder.begin);
}

bool Switches::has(QStringView name) const {
    return testText_.contains(name, Qt::CaseInsensitive);
}

UiMode Switches::uiMode() const {
    if (has(u"/SILENT") || has(u"/VERYSILENT") || has(u"/QUIET"))
        return UiMode::Silent;
    if (has(u"/PASSIVE"))
        return UiMode::Passive;
    return UiMode::Normal;
}

bool Switches::helpRequested() const {
    return has(u"/?") || has(u"/HELP");
}

bool Switches::diagnosticOnly() const {
    // The whole trimmed text is compared, so '/DIAG /SILENT' is not a diagnostic run.
    return text_.trimmed().compare(QLatin1String("/DIAG"), Qt::CaseInsensitive) == 0;
}

std::optional<QString> Switches::defaultFolder() const {
    const FolderValue folder = findFolderValue(text_);
    if (folder.begin < 0 || folder.value.isEmpty())
        return std::nullopt;
    return folder.value;
}
