// <INSTALL>, <UNINSTALLFILES>, <RUNPROGRAMS>, <UNINSTALLRUNPROGRAMS> and <DISCLAIMER>: the
// sections made of lines rather than keys.

#include "setup/engine/description_keys.h"
#include "setup/engine/section_parsers.h"

#include <QRegularExpression>

namespace {

// Short form for the Latin-1 tag literals this file compares against.
QLatin1String L(const char* text) {
    return QLatin1String(text);
}

const QString kSystemWildcardMessage =
    QStringLiteral("Ostrelset.dat error: You cannot use multi-file copy lines (i.e. *.*) with "
                   "files going into the System folder.  You must list any System files one by "
                   "one.");
const QString kUninstallRecursiveMessage =
    QStringLiteral("Ostrelset.dat error: You cannot use <RECURSIVE> in the <UNINSTALLFILES> "
                   "section.");
const QString kUpgraderMessage = QStringLiteral(
    "Ostrelset.dat ERROR: It appears that you have the upgrader program running in the "
    "<RUNPROGRAMS> section.  Starting with version 3.0 of Ostrel Setup, the upgrader program is "
    "NO LONGER USED! See the help file. Ostrel Setup will now end.");

// The file-name part: the text after the last backslash.
QString fileNamePart(const QString& path) {
    // With no backslash, lastIndexOf gives -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('\\')) + 1);
}

bool isOnlyToken(const QString& target) {
    // True only when the whole target is one <...> token with no angle brackets inside, such as
    // "<X>".
    static const QRegularExpression token(QStringLiteral("^<[^<>]+>$"));
    return token.match(target).hasMatch();
}

// Expects a line containing <TO>; the caller skips the others.
InstallFile installFile(const QString& line, int errorMode, int overwriteMode) {
    const qsizetype to = line.indexOf(L("<TO>"), 0, Qt::CaseInsensitive);
    InstallFile file;
    file.errorMode = errorMode;
    file.overwriteMode = overwriteMode;
    // A trailing <RECURSIVE> on the source is removed and sets file.recursive; the source then
    // gets a leading backslash.
    file.source = withoutTrailingTag(line.left(to), L("<RECURSIVE>"), &file.recursive);
    if (!file.source.startsWith(QLatin1Char('\\')))
        file.source.prepend(QLatin1Char('\\'));
    file.multiFile = file.source.contains(L("*."));

    // The 4 skips the <TO> tag itself.
    QString target = line.mid(to + 4).trimmed();
    const std::pair<QLatin1String, DllRegistration> registrations[] = {
        {L("<NOREG>"), DllRegistration::None},
        {L("<REG32>"), DllRegistration::Reg32},
        {L("<REG64>"), DllRegistration::Reg64},
    };
    // Each registration tag is stripped when it trails the target; when several are found, the
    // later one in the table wins.
    for (const auto& [tag, registration] : registrations) {
        bool found = false;
        target = withoutTrailingTag(target, tag, &found);
        if (found)
            file.registration = registration;
    }
    // A target that is only a token, or a wildcard copy whose target names no pattern, gets the
    // source's file-name part; example: "bin\*.dll <TO> <X>" gives "<X>\*.dll".
    if (isOnlyToken(target) || (file.multiFile && !target.contains(L("*."))))
        target += QLatin1Char('\\') + fileNamePart(file.source);
    file.target = target;

    // Wildcard copies into the system folder are refused; the token's start is matched without
    // regard to case.
    if (file.multiFile && target.contains(L("<SYSTEMFOLDER"), Qt::CaseInsensitive))
        invalidDescription(kSystemWildcardMessage);
    return file;
}

} // namespace

QList<InstallFile> parseInstallLines(const QStringList& lines) {
    QList<InstallFile> files;
    // ERRORGENERATE: and OVERWRITE: lines set the modes for the file lines after them; file lines
    // before any such line get 1 and 0.
    int errorMode = 1;
    int overwriteMode = 0;
    bool anyFileLine = false;
    const KeyTable modes{
        {L("ERRORGENERATE:"), readNumber(errorMode)},
        {L("OVERWRITE:"), readNumber(overwriteMode)},
    };
    for (const QString& line : lines) {
        modes.readLine(line);
        const qsizetype to = line.indexOf(L("<TO>"), 0, Qt::CaseInsensitive);
        if (to < 0)
            continue;
        anyFileLine = true;
        // The update module comes from the installer's own payload; only the source names it.
        if (hasKey(line.left(to), L("OSTRELINTERNETUPDATER.EXE")))
            continue;
        files.append(installFile(line, errorMode, overwriteMode));
    }
    // A section with no <TO> line at all is an invalid description.
    if (!anyFileLine)
        invalidDescription(kMissingValuesMessage);
    return files;
}

QStringList parseUninstallFiles(const QStringList& lines) {
    QStringList files;
    for (const QString& line : lines) {
        // <RECURSIVE> anywhere in the section is refused; empty lines are dropped and the others
        // kept as written.
        if (hasKey(line, L("<RECURSIVE>")))
            invalidDescription(kUninstallRecursiveMessage);
        if (!line.isEmpty())
            files.append(line);
    }
    return files;
}

QList<RunProgram> parseRunPrograms(const QStringList& lines, bool refuseUpgrader) {
    QList<RunProgram> programs;
    for (const QString& line : lines) {
        if (line.isEmpty())
            continue;
        // The upgrader is refused only when refuseUpgrader is set.
        if (refuseUpgrader && hasKey(line, L("OSTRELUPGRADER.EXE")))
            invalidDescription(kUpgraderMessage);
        RunProgram program;
        program.commandLine = withoutTrailingTag(line, L("<NOWAIT>"), &program.noWait);
        // A trailing <NOWAIT> is removed and sets noWait; one leading backslash is removed, the
        // opposite of what install sources get.
        if (program.commandLine.startsWith(QLatin1Char('\\')))
            program.commandLine.remove(0, 1);
        programs.append(program);
    }
    return programs;
}

Disclaimer parseDisclaimer(const QStringList& lines) {
    Disclaimer disclaimer;
    const KeyTable keys{{L("DISCLAIMERTYPE:"), readNumber(disclaimer.type)}};
    for (const QString& line : lines) {
        keys.readLine(line);
        // "<language> <USE> file": the text file of one language, or DEFAULT for all others.
        const qsizetype use = line.indexOf(L("<USE>"), 0, Qt::CaseInsensitive);
        // Language names are stored upper-cased, and the 5 skips the <USE> tag; a later line for
        // the same language replaces the earlier file.
        if (use >= 0)
            disclaimer.files.insert(line.left(use).trimmed().toUpper(),
                                    line.mid(use + 5).trimmed());
        else if (!hasKey(line, L("DISCLAIMERTYPE:")))
            disclaimer.inlineText += line + QLatin1String("\r\n");
    }
    return disclaimer;
}
