// <PREREQUISITES>: what the machine and the user must offer, with the custom prerequisite
// blocks.

#include "setup/engine/description_keys.h"
#include "setup/engine/description_sections.h"
#include "setup/engine/section_parsers.h"

#include <QRegularExpression>

namespace {

// Wraps a C string as QLatin1String so the key tables below stay short.
QLatin1String L(const char* text) {
    return QLatin1String(text);
}

const QString kAdminBackupMessage =
    QStringLiteral("OstrelSet.dat error: The ADMINBYNONADMINBACKUP setting can only be a 0, 2, "
                   "or 3. See help for further info.");
// Handed to splitBlocks together with the opening and closing keys of a custom prerequisite block.
const QString kMissingCloseMessage =
    QStringLiteral("OSTRELSET.DAT ERROR: You are missing a closing /CUSTOMPREREQUISITE line in "
                   "the <PREREQUISITES> section.");
const QString kVideoResMessage =
    QStringLiteral("VIDEORES: setting must be in format like 800x600, etc.");

const QString kCpuUnitsMessage =
    QStringLiteral("CPU: setting must specify M or G (for megahertz or gigahertz) after number");

// The key is put in front so that the one message serves both sizes, e.g. "HD: setting must
// specify B,K,M, or G ...".
QString sizeUnitsMessage(QLatin1String key) {
    return key + QStringLiteral(" setting must specify B,K,M, or G (for bytes, kilobytes, "
                                "megabytes, gigabytes) after number");
}

// A number followed by one of the units.
HardwareAmount hardwareAmount(const QString& value, QLatin1String units, const QString& message) {
    // The unit is the last character, upper-cased, and the amount is everything before it, trimmed
    // and kept as written text. For example " 512 m" gives the amount "512" and the unit 'M'.
    const QString text = value.trimmed();
    // The empty test must come first, because back() is only called on a non-empty string.
    if (text.isEmpty() || !QString(units).contains(text.back().toUpper()))
        invalidDescription(message);
    return {text.chopped(1).trimmed(), text.back().toUpper()};
}

VideoResolution videoResolution(const QString& value) {
    // Static, so it is compiled once. It takes up to six digits on each side of an x or X, with
    // blanks allowed around the x. For example "1024 x 768" gives 1024 and 768.
    static const QRegularExpression form(QStringLiteral("^(\\d{1,6})\\s*[xX]\\s*(\\d{1,6})$"));
    const QRegularExpressionMatch match = form.match(value.trimmed());
    if (!match.hasMatch())
        invalidDescription(kVideoResMessage);
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// "key <VALUE> name <TYPE> type <IF> comparison"
RegistryCheck registryCheck(const QString& value) {
    // The text before the first tag is the registry key. The three tagged parts give the value
    // name, the type (upper-cased) and the comparison.
    const TaggedValue tagged = splitTags(value, {L("<VALUE>"), L("<TYPE>"), L("<IF>")});
    return {tagged.head, tagged.value(L("<VALUE>")), tagged.value(L("<TYPE>")).toUpper(),
            tagged.value(L("<IF>"))};
}

// Splits at any run of commas or blanks and drops an "OS-" prefix from each code. For example
// "os-xp, Vista" adds "XP" and "VISTA".
void addOsCodes(QStringList& codes, const QString& text) {
    for (QString code :
         text.toUpper().split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        if (code.startsWith(QLatin1String("OS-")))
            code.remove(0, 3);
        codes.append(code);
    }
}

// The codes of an "IFCONDITION:" list: the text after the key on its own line, up to
// "/IFCONDITION" when the list closes on the same line, and every line up to the one that holds
// "/IFCONDITION" (or the end of the block).
struct ConditionList {
    // Set by the IFCONDITION: key and cleared by the line that holds /IFCONDITION.
    bool open = false;

    // True when the line belongs to the list; its codes are then added.
    bool take(const QString& line, QStringList& codes) {
        // While the list is closed, the caller reads the line as a key line instead.
        if (!open)
            return false;
        const qsizetype close = line.indexOf(L("/IFCONDITION"), 0, Qt::CaseInsensitive);
        addOsCodes(codes, close < 0 ? line : line.left(close));
        // Text after /IFCONDITION on the closing line is dropped.
        open = close < 0;
        return true;
    }
};

// The block's title is the value on its CUSTOMPREREQUISITE: line.
CustomPrerequisite customPrerequisite(const DescriptionBlock& block) {
    CustomPrerequisite prerequisite;
    prerequisite.title = block.openingValue;
    // Shared by the IFCONDITION: handler, which opens the list, and the loop below, which feeds
    // it.
    ConditionList conditions;
    const KeyTable keys{
        {L("IFCONDITION:"),
         [&](const QString& value) {
             // Opening the list before take() makes the key's own value the first line of the
             // list. If that value already holds /IFCONDITION, the list closes at once.
             conditions.open = true;
             conditions.take(value, prerequisite.osConditions);
         }},
        {L("REQUIRES:"), readTrimmed(prerequisite.requires_)},
        {L("FILE:"), appendTrimmed(prerequisite.files)},
        {L("RUNCHECKEXE:"), appendTrimmed(prerequisite.runCheckPrograms)},
        {L("REGISTRY:"),
         [&](const QString& value) { prerequisite.registryChecks.append(registryCheck(value)); }},
        {L("MODETOUSE:"), readNumber(prerequisite.modeToUse)},
        {L("SPECIALFLAG:"), readNumber(prerequisite.specialFlag)},
        {L("IULONGERWAIT:"), readNumber(prerequisite.iuLongerWait)},
        {L("REGISTRYVIEW:"), readNumber(prerequisite.registryView)},
        {L("SYSFOLDERMODE:"), readNumber(prerequisite.sysFolderMode)},
        {L("ACTIONTOTAKE:"), readNumber(prerequisite.actionToTake)},
        {L("IUNAME:"), readTrimmed(prerequisite.iuName)},
        {L("IUNAME64:"), readTrimmed(prerequisite.iuName64)},
        {L("IUFILE:"), readTrimmed(prerequisite.iuFile)},
        {L("WEBPAGE:"), readTrimmed(prerequisite.webPage)},
        {L("WEBPAGE64:"), readTrimmed(prerequisite.webPage64)},
        {L("RUNFILE:"), readTrimmed(prerequisite.runFile)},
        {L("RUNFILE64:"), readTrimmed(prerequisite.runFile64)},
        {L("RUNFILENOW:"), readFlag(prerequisite.runFileNow)},
    };
    // Lines are offered to an open condition list first. A key line inside an open list is
    // therefore read as codes, not as a key.
    for (const QString& line : block.lines) {
        if (!conditions.take(line, prerequisite.osConditions))
            keys.readLine(line);
    }
    return prerequisite;
}

// chopped(1) drops the key's colon, so "IEVERSION:" yields "IEVERSION is no longer supported ...".
QString obsoleteMessage(QLatin1String key) {
    return QString(key).chopped(1) +
           QStringLiteral(" is no longer supported in Ostrel Setup. Its functionality is "
                          "implemented elsewhere. Please read the Version Changes section of "
                          "Ostrel Setup Help for v6.0.");
}

} // namespace

void parsePrerequisites(const QStringList& lines, Prerequisites& prerequisites) {
    // Lines of a custom prerequisite belong to it, not to the section.
    const BlockSplit split = splitBlocks(lines, L("CUSTOMPREREQUISITE:"), L("/CUSTOMPREREQUISITE"),
                                         kMissingCloseMessage);
    // Builds a handler for a retired key that rejects the description whatever value the key has.
    const auto obsolete = [](QLatin1String key) {
        return [key](const QString&) { invalidDescription(obsoleteMessage(key)); };
    };
    const KeyTable keys{
        {L("DOTNETVERSION:"), obsolete(L("DOTNETVERSION:"))},
        {L("IEVERSION:"), obsolete(L("IEVERSION:"))},
        {L("FLASHOCXVERSION:"), obsolete(L("FLASHOCXVERSION:"))},
        {L("BYPASSADMINCHECK:"), readFlag(prerequisites.bypassAdminCheck)},
        {L("ALLOWNONADMIN:"), readNumber(prerequisites.allowNonAdmin)},
        {L("ADMINBYNONADMIN:"), readNumber(prerequisites.adminByNonAdmin)},
        {L("ADMINBYNONADMINBACKUP:"),
         [&](const QString& value) {
             // Only the leading number counts. 1, and any value other than 0, 2 or 3, ends parsing
             // with the message.
             const int backup = leadingNumber(value);
             if (backup != 0 && backup != 2 && backup != 3)
                 invalidDescription(kAdminBackupMessage);
             prerequisites.adminByNonAdminBackup = backup;
         }},
        {L("TREATADMINASNONADMIN:"), readFlag(prerequisites.treatAdminAsNonAdmin)},
        {L("REQUIRESELEVATEDADMIN:"), readFlag(prerequisites.requiresElevatedAdmin)},
        {L("NOINSTALLOS:"),
         [&](const QString& value) {
             // Unlike IFCONDITION:, this splits at commas only and keeps any "OS-" prefix.
             for (const QString& code : value.toUpper().split(QLatin1Char(','))) {
                 if (!code.trimmed().isEmpty())
                     prerequisites.noInstallOs.append(code.trimmed());
             }
         }},
        {L("HD:"),
         [&](const QString& value) {
             // Disk space and memory accept B, K, M and G, while CPU: below accepts only M and G.
             prerequisites.diskSpace = hardwareAmount(value, L("BKMG"), sizeUnitsMessage(L("HD:")));
         }},
        {L("RAM:"),
         [&](const QString& value) {
             prerequisites.memory = hardwareAmount(value, L("BKMG"), sizeUnitsMessage(L("RAM:")));
         }},
        {L("CPU:"),
         [&](const QString& value) {
             prerequisites.cpuSpeed = hardwareAmount(value, L("MG"), kCpuUnitsMessage);
         }},
        {L("CPUCOUNT:"), readNumber(prerequisites.cpuCount)},
        {L("VIDEORES:"),
         [&](const QString& value) { prerequisites.videoResolution = videoResolution(value); }},
        {L("VIDEOBIT:"), readNumber(prerequisites.videoBits)},
        {L("NOLIMITOS:"), readFlag(prerequisites.noLimitOs)},
    };
    // Only lines outside the custom blocks reach the section's keys. Each block becomes one
    // CustomPrerequisite, in the order the blocks appear.
    keys.readLines(split.outside);
    for (const DescriptionBlock& block : split.blocks)
        prerequisites.custom.append(customPrerequisite(block));
}
