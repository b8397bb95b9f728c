/*
 * Turns the raw lines of a setup description into a SetupDescription. parseSections trims every
 * line and requires the PROGRAMINFO and INSTALL sections. It then hands each section's lines to
 * its own parser in a fixed order and fills the three message texts from their marker blocks.
 * parseSetupDescription lets InstallerStop pass and turns any other standard exception into the
 * missing-values error; parseSetupDescriptionAgain parses afresh and carries over the first pass's
 * GUI type.
 */
#include "setup/engine/description_parser.h"

#include "setup/engine/description_keys.h"
#include "setup/engine/description_sections.h"
#include "setup/engine/installer_stop.h"
#include "setup/engine/section_parsers.h"

namespace {

const QString kMissingSectionsMessage =
    QStringLiteral("Setup Error: The Setup definition file is missing the <PROGRAMINFO> and/or "
                   "<INSTALL> sections.  Setup aborted.");

struct MessageKey {
    QLatin1String open;
    QLatin1String close;
    // Pointer to the Messages member that receives the block's text, so one loop fills all three
    // messages.
    QString Messages::*field;
};

const MessageKey kMessageKeys[] = {
    {QLatin1String("MSGONSTARTUP:"), QLatin1String("/ENDMSGONSTARTUP"), &Messages::onStartup},
    {QLatin1String("MSGONFOLDERCHANGE:"), QLatin1String("/ENDMSGONFOLDERCHANGE"),
     &Messages::onFolderChange},
    {QLatin1String("MSGONSUCCESSEND:"), QLatin1String("/ENDMSGONSUCCESSEND"),
     &Messages::onSuccessEnd},
};

QLatin1String L(const char* text) {
    return QLatin1String(text);
}

SetupDescription parseSections(const QStringList& rawLines) {
    QStringList lines;
    lines.reserve(rawLines.size());
    for (const QString& line : rawLines)
        lines.append(line.trimmed());
    const DescriptionSections sections(lines);
    if (!sections.has(L("<PROGRAMINFO>"), L("</PROGRAMINFO>")) ||
        !sections.has(L("<INSTALL>"), L("</INSTALL>")))
        invalidDescription(kMissingSectionsMessage);

    SetupDescription description;
    // An optional section that is missing gives an empty line list, so its parser runs with
    // nothing to read.
    parseProgramInfo(sections.lines(L("<PROGRAMINFO>"), L("</PROGRAMINFO>")), description);
    parsePublisherInfo(sections.lines(L("<PUBLISHERINFO>"), L("</PUBLISHERINFO>")),
                       description.publisher);
    parseDistribution(sections.lines(L("<DISTRIBUTION>"), L("</DISTRIBUTION>")),
                      description.publisher);
    parseGui(sections.lines(L("<GUI>"), L("</GUI>")), description.gui, description.messages);
    parsePrerequisites(sections.lines(L("<PREREQUISITES>"), L("</PREREQUISITES>")),
                       description.prerequisites);
    parseMiscellaneous(sections.lines(L("<MISCELLANEOUS>"), L("</MISCELLANEOUS>")), description);
    // Blank lines are dropped; the others are kept as trimmed above.
    for (const QString& line : sections.lines(L("<UPGRADEFILES>"), L("</UPGRADEFILES>"))) {
        if (!line.isEmpty())
            description.upgradeFiles.append(line);
    }
    description.files = parseInstallLines(sections.lines(L("<INSTALL>"), L("</INSTALL>")));
    description.shortcuts = parseLinks(sections.lines(L("<LINKS>"), L("</LINKS>")));
    description.registry =
        parseRegistryStatements(sections.lines(L("<REGISTRY>"), L("</REGISTRY>")));
    description.uninstallRegistry = parseRegistryStatements(
        sections.lines(L("<UNINSTALLREGISTRY>"), L("</UNINSTALLREGISTRY>")));
    description.uninstallFiles =
        parseUninstallFiles(sections.lines(L("<UNINSTALLFILES>"), L("</UNINSTALLFILES>")));
    description.disclaimer = parseDisclaimer(sections.lines(L("<DISCLAIMER>"), L("</DISCLAIMER>")));
    // One parser reads both run-program sections; they are told apart by its last argument.
    description.runPrograms =
        parseRunPrograms(sections.lines(L("<RUNPROGRAMS>"), L("</RUNPROGRAMS>")), true);
    description.uninstallRunPrograms = parseRunPrograms(
        sections.lines(L("<UNINSTALLRUNPROGRAMS>"), L("</UNINSTALLRUNPROGRAMS>")), false);
    // Runs after parseGui: a block found here replaces what that field held, and without a block
    // the field keeps its value.
    for (const MessageKey& key : kMessageKeys) {
        if (const auto block = sections.messageBlock(key.open, key.close))
            description.messages.*key.field = *block;
    }
    return description;
}

} // namespace

SetupDescription parseSetupDescription(const QStringList& lines) {
    try {
        return parseSections(lines);
    } catch (const InstallerStop&) {
        throw;
    } catch (const std::exception&) {
        invalidDescription(kMissingValuesMessage);
    }
}

SetupDescription parseSetupDescriptionAgain(const QStringList& lines,
                                            const SetupDescription& firstPass) {
    SetupDescription description = parseSetupDescription(lines);
    // Only the GUI type comes from the first pass; everything else comes from this parse.
    description.gui.guiType = firstPass.gui.guiType;
    return description;
}
