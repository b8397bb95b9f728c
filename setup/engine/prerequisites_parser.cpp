// <PREREQUISITES>: what the machine and the user must offer, with the custom prerequisite
// blocks.

#include "setup/engine/description_keys.h"
#include "setup/engine/description_sections.h"
#include "setup/engine/section_parsers.h"

#include <QRegularExpression>

namespace {

QLatin1String L(const char* text) {
    return QLatin1String(text);
}

const QString kAdminBackupMessage =
    QStringLiteral("OstrelSet.dat error: The ADMINBYNONADMINBACKUP setting can only be a 0, 2, "
                   "or 3. See help for further info.");
const QString kMissingCloseMessage =
    QStringLiteral("OSTRELSET.DAT ERROR: You are missing a closing /CUSTOMPREREQUISITE line in "
                   "the <PREREQUISITES> section.");
const QString kVideoResMessage =
    QStringLiteral("VIDEORES: setting must be in format like 800x600, etc.");
const QLatin1String kObsoleteKeys[] = {L("DOTNETVERSION:"), L("IEVERSION:"), L("FLASHOCXVERSION:")};

struct AmountKey {
    QLatin1String key;
    QLatin1String units;
    QString message;
    std::optional<HardwareAmount> Prerequisites::*field;
};

const QString kSizeUnitsText =
    QStringLiteral(" setting must specify B,K,M, or G (for bytes, kilobytes, megabytes, "
                   "gigabytes) after number");

const AmountKey kAmountKeys[] = {
    {L("HD:"), L("BKMG"), QStringLiteral("HD:") + kSizeUnitsText, &Prerequisites::diskSpace},
    {L("RAM:"), L("BKMG"), QStringLiteral("RAM:") + kSizeUnitsText, &Prerequisites::memory},
    {L("CPU:"), L("MG"),
     QStringLiteral("CPU: setting must specify M or G (for megahertz or gigahertz) after number"),
     &Prerequisites::cpuSpeed},
};

HardwareAmount hardwareAmount(const QString& value, const AmountKey& key) {
    const QString text = value.trimmed();
    if (text.isEmpty() || !QString(key.units).contains(text.back().toUpper()))
        invalidDescription(key.message);
    return {text.chopped(1).trimmed(), text.back().toUpper()};
}

VideoResolution videoResolution(const QString& value) {
    static const QRegularExpression form(QStringLiteral("^(\\d{1,6})\\s*[xX]\\s*(\\d{1,6})$"));
    const QRegularExpressionMatch match = form.match(value.trimmed());
    if (!match.hasMatch())
        invalidDescription(kVideoResMessage);
    return {match.captured(1).toInt(), match.captured(2).toInt()};
}

// "key <VALUE> name <TYPE> type <IF> comparison"
RegistryCheck registryCheck(const QString& value) {
    const TaggedValue tagged = splitTags(value, {L("<VALUE>"), L("<TYPE>"), L("<IF>")});
    return {tagged.head, tagged.value(L("<VALUE>")), tagged.value(L("<TYPE>")).toUpper(),
            tagged.value(L("<IF>"))};
}

void addOsCodes(QStringList& codes, const QString& text) {
    for (QString code :
         text.toUpper().split(QRegularExpression(QStringLiteral("[,\\s]+")), Qt::SkipEmptyParts)) {
        if (code.startsWith(QLatin1String("OS-")))
            code.remove(0, 3);
        codes.append(code);
    }
}

struct TextKey {
    QLatin1String key;
    QString CustomPrerequisite::*field;
};

const TextKey kTextKeys[] = {
    {L("REQUIRES:"), &CustomPrerequisite::requires_},
    {L("IUNAME:"), &CustomPrerequisite::iuName},
    {L("IUNAME64:"), &CustomPrerequisite::iuName64},
    {L("IUFILE:"), &CustomPrerequisite::iuFile},
    {L("WEBPAGE:"), &CustomPrerequisite::webPage},
    {L("WEBPAGE64:"), &CustomPrerequisite::webPage64},
    {L("RUNFILE:"), &CustomPrerequisite::runFile},
    {L("RUNFILE64:"), &CustomPrerequisite::runFile64},
};

struct NumberKey {
    QLatin1String key;
    int CustomPrerequisite::*field;
};

const NumberKey kNumberKeys[] = {
    {L("MODETOUSE:"), &CustomPrerequisite::modeToUse},
    {L("SPECIALFLAG:"), &CustomPrerequisite::specialFlag},
    {L("IULONGERWAIT:"), &CustomPrerequisite::iuLongerWait},
    {L("REGISTRYVIEW:"), &CustomPrerequisite::registryView},
    {L("SYSFOLDERMODE:"), &CustomPrerequisite::sysFolderMode},
    {L("ACTIONTOTAKE:"), &CustomPrerequisite::actionToTake},
};

// The keys of a block stand at the start of their lines: "RUNFILE:" and "IUFILE:" end in
// "FILE:", and a file check must not be read out of them.
CustomPrerequisite customPrerequisite(const DescriptionBlock& block) {
    CustomPrerequisite prerequisite;
    prerequisite.title = block.openingValue;
    bool inCondition = false;
    for (const QString& line : block.lines) {
        if (inCondition) {
            if (hasKey(line, L("/IFCONDITION")))
                inCondition = false;
            else
                addOsCodes(prerequisite.osConditions, line);
            continue;
        }
        if (startsWithKey(line, L("IFCONDITION:"))) {
            addOsCodes(prerequisite.osConditions, keyValue(line, L("IFCONDITION:")));
            inCondition = true;
        }
        for (const TextKey& text : kTextKeys) {
            if (startsWithKey(line, text.key))
                prerequisite.*text.field = keyValue(line, text.key).trimmed();
        }
        for (const NumberKey& number : kNumberKeys) {
            if (startsWithKey(line, number.key))
                prerequisite.*number.field = leadingNumber(keyValue(line, number.key));
        }
        if (startsWithKey(line, L("FILE:")))
            prerequisite.files.append(keyValue(line, L("FILE:")).trimmed());
        if (startsWithKey(line, L("RUNCHECKEXE:")))
            prerequisite.runCheckPrograms.append(keyValue(line, L("RUNCHECKEXE:")).trimmed());
        if (startsWithKey(line, L("REGISTRY:")))
            prerequisite.registryChecks.append(registryCheck(keyValue(line, L("REGISTRY:"))));
        if (startsWithKey(line, L("RUNFILENOW:")))
            prerequisite.runFileNow = flagValue(keyValue(line, L("RUNFILENOW:")));
    }
    return prerequisite;
}

} // namespace

void parsePrerequisites(const QStringList& lines, Prerequisites& prerequisites) {
    // Lines of a custom prerequisite belong to it, not to the section.
    const BlockSplit split = splitBlocks(lines, L("CUSTOMPREREQUISITE:"), L("/CUSTOMPREREQUISITE"),
                                         kMissingCloseMessage);
    for (const QString& line : split.outside) {
        for (const QLatin1String obsolete : kObsoleteKeys) {
            if (hasKey(line, obsolete))
                invalidDescription(
                    QString(obsolete).chopped(1) +
                    QStringLiteral(" is no longer supported in Ostrel Setup. Its functionality is "
                                   "implemented elsewhere. Please read the Version Changes "
                                   "section of Ostrel Setup Help for v6.0."));
        }
        if (hasKey(line, L("BYPASSADMINCHECK:")))
            prerequisites.bypassAdminCheck = flagValue(keyValue(line, L("BYPASSADMINCHECK:")));
        if (hasKey(line, L("ALLOWNONADMIN:")))
            prerequisites.allowNonAdmin = leadingNumber(keyValue(line, L("ALLOWNONADMIN:")));
        if (hasKey(line, L("ADMINBYNONADMIN:")))
            prerequisites.adminByNonAdmin = leadingNumber(keyValue(line, L("ADMINBYNONADMIN:")));
        if (hasKey(line, L("ADMINBYNONADMINBACKUP:"))) {
            const int backup = leadingNumber(keyValue(line, L("ADMINBYNONADMINBACKUP:")));
            if (backup != 0 && backup != 2 && backup != 3)
                invalidDescription(kAdminBackupMessage);
            prerequisites.adminByNonAdminBackup = backup;
        }
        if (hasKey(line, L("TREATADMINASNONADMIN:")))
            prerequisites.treatAdminAsNonAdmin =
                flagValue(keyValue(line, L("TREATADMINASNONADMIN:")));
        if (hasKey(line, L("REQUIRESELEVATEDADMIN:")))
            prerequisites.requiresElevatedAdmin =
                flagValue(keyValue(line, L("REQUIRESELEVATEDADMIN:")));
        if (hasKey(line, L("NOINSTALLOS:"))) {
            for (const QString& code : keyValue(line, L("NOINSTALLOS:"))
                                           .toUpper()
                                           .split(QLatin1Char(','), Qt::SkipEmptyParts)) {
                if (!code.trimmed().isEmpty())
                    prerequisites.noInstallOs.append(code.trimmed());
            }
        }
        for (const AmountKey& amount : kAmountKeys) {
            if (hasKey(line, amount.key))
                prerequisites.*amount.field = hardwareAmount(keyValue(line, amount.key), amount);
        }
        if (hasKey(line, L("CPUCOUNT:")))
            prerequisites.cpuCount = leadingNumber(keyValue(line, L("CPUCOUNT:")));
        if (hasKey(line, L("VIDEORES:")))
            prerequisites.videoResolution = videoResolution(keyValue(line, L("VIDEORES:")));
        if (hasKey(line, L("VIDEOBIT:")))
            prerequisites.videoBits = leadingNumber(keyValue(line, L("VIDEOBIT:")));
        if (hasKey(line, L("NOLIMITOS:")))
            prerequisites.noLimitOs = flagValue(keyValue(line, L("NOLIMITOS:")));
    }
    for (const DescriptionBlock& block : split.blocks)
        prerequisites.custom.append(customPrerequisite(block));
}
