// <PROGRAMINFO>, <PUBLISHERINFO> and <DISTRIBUTION>: who and what is installed.

#include "setup/engine/description_keys.h"
#include "setup/engine/section_parsers.h"

namespace {

const QString kMissingNameMessage =
    QStringLiteral("Ostrelset.dat error: You are missing the required NAME statement in the "
                   "<PROGRAMINFO> section.");

// Values of the builder's template that mean "not filled in".
const QStringList kPlaceholderPublishers{QStringLiteral("SOMEBODY"), QStringLiteral("MY COMPANY")};
const QStringList kPlaceholderUrls{QStringLiteral("HTTP://WWW.YOURCOMPANY.COM"),
                                   QStringLiteral("HTTP://WWW.YOURCOMPANY.COM/SUPPORT")};

QLatin1String L(const char* text) {
    return QLatin1String(text);
}

// Letter case and surrounding blanks do not matter. An unknown type leaves the current type
// unchanged.
InstallType installType(const QString& value, InstallType current) {
    const QString type = value.trimmed().toUpper();
    if (type == QLatin1String("APPLICATION"))
        return InstallType::Application;
    if (type == QLatin1String("APPWITHUPGRADE"))
        return InstallType::AppWithUpgrade;
    if (type == QLatin1String("UPGRADEONLY"))
        return InstallType::UpgradeOnly;
    if (type == QLatin1String("PATCH"))
        return InstallType::Patch;
    return current;
}

// Only one leading backslash is removed.
QString withoutLeadingBackslash(QString path) {
    path = path.trimmed();
    if (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    return path;
}

// The value is compared trimmed and upper-cased, so "My Company " counts as a placeholder. A
// placeholder gives an empty string; any other value is kept as passed in.
QString unlessPlaceholder(const QString& value, const QStringList& placeholders) {
    return placeholders.contains(value.trimmed().toUpper()) ? QString() : value;
}

} // namespace

void parseProgramInfo(const QStringList& lines, SetupDescription& description) {
    ProgramInfo& info = description.program;
    // Records that NAME: was seen at all, since a name of only blanks is rejected as well.
    bool nameGiven = false;
    const KeyTable keys{
        {L("NAME:"),
         [&](const QString& value) {
             info.name = value;
             nameGiven = true;
         },
         KeyPlace::LineStart},
        {L("VERSION:"), readText(info.version), KeyPlace::LineStart},
        {L("INITIALFOLDER:"),
         [&](const QString& value) { info.initialFolder = withoutLeadingBackslash(value); }},
        {L("INITIALBASEPATH:"), readTrimmed(info.initialBasePath)},
        {L("UNINSTALLSUPPORT:"), readNumber(info.uninstallSupport)},
        {L("TYPE:"), [&](const QString& value) { info.type = installType(value, info.type); }},
        {L("PATCHINFO:"), readText(info.patchInfo)},
        {L("PATCHTHIS:"), appendTrimmed(info.patchThis)},
        {L("PATCHNOUNINSTALLLINK:"), readFlag(info.patchNoUninstallLink)},
        {L("NOINSTALL:"),
         [&](const QString& value) {
             // NOINSTALL: here fills the same list as NOINSTALLOS: in <PREREQUISITES>, split only
             // at commas.
             for (const QString& code : value.toUpper().split(QLatin1Char(','))) {
                 if (!code.trimmed().isEmpty())
                     description.prerequisites.noInstallOs.append(code.trimmed());
             }
         }},
        {L("UPGRADETHIS:"),
         [&](const QString& value) {
             // The text before <RUN> is the product. A leading backslash on the program after
             // <RUN> is dropped.
             const TaggedValue tagged = splitTags(value, {L("<RUN>")});
             QString program = tagged.value(L("<RUN>"));
             if (program.startsWith(QLatin1Char('\\')))
                 program.remove(0, 1);
             info.upgradeThis.append({tagged.head, program});
         }},
        {L("UPGRADELEAVEOLD:"), readFlag(info.upgradeLeaveOld)},
        {L("UPGRADELEAVEOLDREGISTRY:"), readFlag(info.upgradeLeaveOldRegistry)},
        {L("UPGRADEFOLDERMODE:"), readNumber(info.upgradeFolderMode)},
        {L("INSTALLAS64BIT:"), readFlag(info.installAs64Bit)},
        {L("PROCESSREGISTRYAS64BIT:"), readFlag(info.processRegistryAs64Bit)},
        {L("PATCH5XFORMATFLAG:"), readFlag(info.patch5xFormat)},
    };
    keys.readLines(lines);
    // Checked only after every line is read, so NAME: may appear anywhere in the section.
    if (!nameGiven || info.name.trimmed().isEmpty())
        invalidDescription(kMissingNameMessage);
    // In the 5.x patch format the VERSION: text becomes the name, and the version is left empty.
    if (info.patch5xFormat && info.type == InstallType::Patch) {
        info.name = info.version;
        info.version.clear();
    }
    // A 64-bit install always processes the registry as 64-bit, whatever PROCESSREGISTRYAS64BIT:
    // says.
    if (info.installAs64Bit)
        info.processRegistryAs64Bit = true;
    // Computed after the 5.x swap, so a 5.x-format patch builds its folder from the name it took
    // from VERSION:.
    if (info.initialFolder.isEmpty())
        info.initialFolder = info.name + info.displayVersion();
}

void parsePublisherInfo(const QStringList& lines, PublisherInfo& publisher) {
    const KeyTable keys{
        {L("PUBLISHER:"),
         [&](const QString& value) {
             // The publisher is stored as written, while the two URLs below are trimmed first.
             publisher.publisher = unlessPlaceholder(value, kPlaceholderPublishers);
         }},
        {L("PUBLISHERURL:"),
         [&](const QString& value) {
             publisher.publisherUrl = unlessPlaceholder(value.trimmed(), kPlaceholderUrls);
         }},
        {L("SUPPORTURL:"),
         [&](const QString& value) {
             publisher.supportUrl = unlessPlaceholder(value.trimmed(), kPlaceholderUrls);
         }},
    };
    keys.readLines(lines);
}

void parseDistribution(const QStringList& lines, PublisherInfo& publisher) {
    const KeyTable keys{
        {L("COMPANYNAME:"), readText(publisher.companyName)},
        {L("COMMENTS:"), readText(publisher.comments)},
    };
    keys.readLines(lines);
}
