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

QString withoutLeadingBackslash(QString path) {
    path = path.trimmed();
    if (path.startsWith(QLatin1Char('\\')))
        path.remove(0, 1);
    return path;
}

QString unlessPlaceholder(const QString& value, const QStringList& placeholders) {
    return placeholders.contains(value.trimmed().toUpper()) ? QString() : value;
}

} // namespace

void parseProgramInfo(const QStringList& lines, SetupDescription& description) {
    ProgramInfo& info = description.program;
    bool nameGiven = false;
    for (const QString& line : lines) {
        if (startsWithKey(line, L("NAME:"))) {
            info.name = keyValue(line, L("NAME:"));
            nameGiven = true;
        }
        if (startsWithKey(line, L("VERSION:")))
            info.version = keyValue(line, L("VERSION:"));
        if (hasKey(line, L("INITIALFOLDER:")))
            info.initialFolder = withoutLeadingBackslash(keyValue(line, L("INITIALFOLDER:")));
        if (hasKey(line, L("INITIALBASEPATH:")))
            info.initialBasePath = keyValue(line, L("INITIALBASEPATH:")).trimmed();
        if (hasKey(line, L("UNINSTALLSUPPORT:")))
            info.uninstallSupport = leadingNumber(keyValue(line, L("UNINSTALLSUPPORT:")));
        if (hasKey(line, L("TYPE:")))
            info.type = installType(keyValue(line, L("TYPE:")), info.type);
        if (hasKey(line, L("PATCHINFO:")))
            info.patchInfo = keyValue(line, L("PATCHINFO:"));
        if (hasKey(line, L("PATCHTHIS:")))
            info.patchThis.append(keyValue(line, L("PATCHTHIS:")).trimmed());
        if (hasKey(line, L("PATCHNOUNINSTALLLINK:")))
            info.patchNoUninstallLink = flagValue(keyValue(line, L("PATCHNOUNINSTALLLINK:")));
        if (hasKey(line, L("NOINSTALL:"))) {
            const QStringList codes = keyValue(line, L("NOINSTALL:"))
                                          .toUpper()
                                          .split(QLatin1Char(','), Qt::SkipEmptyParts);
            for (const QString& code : codes) {
                if (!code.trimmed().isEmpty())
                    description.prerequisites.noInstallOs.append(code.trimmed());
            }
        }
        if (hasKey(line, L("UPGRADETHIS:"))) {
            const TaggedValue value = splitTags(keyValue(line, L("UPGRADETHIS:")), {L("<RUN>")});
            QString program = value.value(L("<RUN>"));
            if (program.startsWith(QLatin1Char('\\')))
                program.remove(0, 1);
            info.upgradeThis.append({value.head, program});
        }
        if (hasKey(line, L("UPGRADELEAVEOLD:")))
            info.upgradeLeaveOld = flagValue(keyValue(line, L("UPGRADELEAVEOLD:")));
        if (hasKey(line, L("UPGRADELEAVEOLDREGISTRY:")))
            info.upgradeLeaveOldRegistry = flagValue(keyValue(line, L("UPGRADELEAVEOLDREGISTRY:")));
        if (hasKey(line, L("UPGRADEFOLDERMODE:")))
            info.upgradeFolderMode = leadingNumber(keyValue(line, L("UPGRADEFOLDERMODE:")));
        if (hasKey(line, L("INSTALLAS64BIT:")))
            info.installAs64Bit = flagValue(keyValue(line, L("INSTALLAS64BIT:")));
        if (hasKey(line, L("PROCESSREGISTRYAS64BIT:")))
            info.processRegistryAs64Bit = flagValue(keyValue(line, L("PROCESSREGISTRYAS64BIT:")));
        if (hasKey(line, L("PATCH5XFORMATFLAG:")))
            info.patch5xFormat = flagValue(keyValue(line, L("PATCH5XFORMATFLAG:")));
    }
    if (!nameGiven || info.name.trimmed().isEmpty())
        invalidDescription(kMissingNameMessage);
    if (info.patch5xFormat && info.type == InstallType::Patch) {
        info.name = info.version;
        info.version.clear();
    }
    if (info.installAs64Bit)
        info.processRegistryAs64Bit = true;
    if (info.initialFolder.isEmpty())
        info.initialFolder = info.name + info.displayVersion();
}

void parsePublisherInfo(const QStringList& lines, PublisherInfo& publisher) {
    for (const QString& line : lines) {
        if (hasKey(line, L("PUBLISHER:")))
            publisher.publisher =
                unlessPlaceholder(keyValue(line, L("PUBLISHER:")), kPlaceholderPublishers);
        if (hasKey(line, L("PUBLISHERURL:")))
            publisher.publisherUrl =
                unlessPlaceholder(keyValue(line, L("PUBLISHERURL:")).trimmed(), kPlaceholderUrls);
        if (hasKey(line, L("SUPPORTURL:")))
            publisher.supportUrl =
                unlessPlaceholder(keyValue(line, L("SUPPORTURL:")).trimmed(), kPlaceholderUrls);
    }
}

void parseDistribution(const QStringList& lines, PublisherInfo& publisher) {
    for (const QString& line : lines) {
        if (hasKey(line, L("COMPANYNAME:")))
            publisher.companyName = keyValue(line, L("COMPANYNAME:"));
        if (hasKey(line, L("COMMENTS:")))
            publisher.comments = keyValue(line, L("COMMENTS:"));
    }
}
