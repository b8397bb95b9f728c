// <MISCELLANEOUS>: everything else, with the scheduled task and permission blocks and the user
// rights statements.

#include "setup/engine/description_keys.h"
#include "setup/engine/description_sections.h"
#include "setup/engine/section_parsers.h"
#include "setup/engine/user_rights.h"

namespace {

QLatin1String L(const char* text) {
    return QLatin1String(text);
}

const QString kTaskCloseMessage =
    QStringLiteral("OSTRELSET.DAT ERROR: You are missing a closing /TASKSCHEDULERITEM line in "
                   "the <MISCELLANEOUS> section.");
const QString kAclCloseMessage =
    QStringLiteral("OSTRELSET.DAT ERROR: You are missing a closing /ACLITEM line in the "
                   "<MISCELLANEOUS> section.");
const QString kAclNeedsUninstallMessage =
    QStringLiteral("OSTRELSET.DAT ERROR: You must enable Uninstall Support in order to use "
                   "ACLITEM (Security Permissions).");
const QString kInvalidRightMessage =
    QStringLiteral("Ostrelset.dat ERROR: A <RIGHT> setting in a MODIFYRIGHTS statement contains "
                   "an invalid value.");
const QString kMissingRightMessage =
    QStringLiteral("Ostrelset.dat ERROR: You are missing a <RIGHT> setting in a MODIFYRIGHTS "
                   "statement, or the <RIGHT> setting is incorrectly before the <TYPE> setting.");
const QString kMissingTypeMessage =
    QStringLiteral("Ostrelset.dat ERROR: You are missing a <TYPE> setting in a MODIFYRIGHTS "
                   "statement.");

struct FlagKey {
    QLatin1String key;
    bool Miscellaneous::*field;
};

const FlagKey kFlagKeys[] = {
    {L("AUDIOPLAY:"), &Miscellaneous::audioPlay},
    {L("AUDIOLOOP:"), &Miscellaneous::audioLoop},
    {L("KEEPLOGFILE:"), &Miscellaneous::keepLogFile},
    {L("SHOWSUCCESSFUL:"), &Miscellaneous::showSuccessful},
    {L("FORCESHELLUPDATE:"), &Miscellaneous::forceShellUpdate},
    {L("OVERRIDEOPERATION:"), &Miscellaneous::overrideOperation},
    {L("NOVIRTUALSTOREPROCESS:"), &Miscellaneous::noVirtualStoreProcess},
    {L("NOSYSTEMRESTORE:"), &Miscellaneous::noSystemRestore},
    {L("INSTALLIU:"), &Miscellaneous::installIu},
    {L("INSTALLINTERMEDIARY:"), &Miscellaneous::installIntermediary},
    {L("ACLNOAUTORESTORE:"), &Miscellaneous::aclNoAutoRestore},
};

struct NumberKey {
    QLatin1String key;
    int Miscellaneous::*field;
};

const NumberKey kNumberKeys[] = {
    {L("REGISTRATIONMODE:"), &Miscellaneous::registrationMode},
    {L("ALWAYSREGISTER:"), &Miscellaneous::alwaysRegister},
    {L("AUTOKEEPEXTRAFILES:"), &Miscellaneous::autoKeepExtraFiles},
    {L("REBOOT:"), &Miscellaneous::reboot},
    {L("UNINSTALLSHELLREFRESH:"), &Miscellaneous::uninstallShellRefresh},
};

struct TextKey {
    QLatin1String key;
    QString Miscellaneous::*field;
};

const TextKey kTextKeys[] = {
    {L("OPENURLUNINSTALL:"), &Miscellaneous::openUrlUninstall},
    {L("SETINSTALLEDPATCH:"), &Miscellaneous::setInstalledPatch},
    {L("SETINSTALLEDPATCHIFEXIST:"), &Miscellaneous::setInstalledPatchIfExist},
    {L("UNINSTDIAG:"), &Miscellaneous::uninstDiag},
    {L("ARPICON:"), &Miscellaneous::arpIcon},
};

OptionalProgram optionalProgram(const QString& value) {
    bool unchecked = false;
    const QString path = withoutTrailingTag(value, L("<UNCHECKED>"), &unchecked);
    return {path, !unchecked};
}

FileTypeAssociation fileTypeAssociation(const QString& value) {
    const TaggedValue tagged = splitTags(value, {L("<WITH>"), L("<ICON>"), L("<NOUNINSTALL>")});
    return {tagged.head, tagged.value(L("<WITH>")), tagged.value(L("<ICON>")),
            tagged.has(L("<NOUNINSTALL>"))};
}

// "account <TYPE> ADD|REM <RIGHT> right[, right ...]"
RightsChange rightsChange(const QString& value) {
    const TaggedValue tagged = splitTags(value, {L("<TYPE>"), L("<RIGHT>")});
    const QString type = tagged.value(L("<TYPE>")).toUpper();
    if (!tagged.has(L("<TYPE>")) || (type != QLatin1String("ADD") && type != QLatin1String("REM")))
        invalidDescription(kMissingTypeMessage);
    if (!tagged.has(L("<RIGHT>")) || tagged.position(L("<RIGHT>")) < tagged.position(L("<TYPE>")))
        invalidDescription(kMissingRightMessage);
    RightsChange change{tagged.head, type == QLatin1String("ADD"), {}};
    for (const QString& right : tagged.value(L("<RIGHT>")).split(QLatin1Char(','))) {
        const QString name = knownUserRight(right.trimmed());
        if (name.isEmpty())
            invalidDescription(kInvalidRightMessage);
        change.rights.append(name);
    }
    return change;
}

TaskSchedulerItem taskItem(const DescriptionBlock& block) {
    TaskSchedulerItem task;
    task.kind = block.openingValue.toUpper();
    for (const QString& line : block.lines) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon <= 0)
            continue;
        const QString name = line.left(colon).trimmed();
        const QString value = line.mid(colon + 1).trimmed();
        if (name.compare(QLatin1String("APPLIESTO"), Qt::CaseInsensitive) == 0)
            task.appliesTo = value.toUpper();
        else if (name.compare(QLatin1String("NADOWHERE"), Qt::CaseInsensitive) == 0)
            task.nadoWhere = value;
        else
            task.settings.append({name, value});
    }
    return task;
}

struct AclKey {
    QLatin1String key;
    QString AclItem::*field;
};

const AclKey kAclKeys[] = {
    {L("ACLWHEN:"), &AclItem::when},     {L("ACLAPPLIESTO:"), &AclItem::appliesTo},
    {L("ACLMODE:"), &AclItem::mode},     {L("ACLPERMISSION:"), &AclItem::permission},
    {L("ACLOBJECT:"), &AclItem::object}, {L("ACLCUSTOMLINE:"), &AclItem::customLine},
};

AclItem aclItem(const DescriptionBlock& block) {
    AclItem item;
    for (const QString& line : block.lines) {
        for (const AclKey& key : kAclKeys) {
            if (hasKey(line, key.key))
                item.*key.field = keyValue(line, key.key).trimmed();
        }
    }
    return item;
}

} // namespace

void parseMiscellaneous(const QStringList& lines, SetupDescription& description) {
    Miscellaneous& misc = description.misc;
    // Lines of a task or permission block belong to it, not to the section.
    const BlockSplit tasks =
        splitBlocks(lines, L("TASKSCHEDULERITEM:"), L("/TASKSCHEDULERITEM"), kTaskCloseMessage);
    const BlockSplit acls =
        splitBlocks(tasks.outside, L("ACLITEM:"), L("/ACLITEM"), kAclCloseMessage);
    if (!acls.blocks.isEmpty() && !description.program.hasUninstallSupport())
        invalidDescription(kAclNeedsUninstallMessage);

    for (const QString& line : acls.outside) {
        for (const FlagKey& flag : kFlagKeys) {
            if (hasKey(line, flag.key))
                misc.*flag.field = flagValue(keyValue(line, flag.key));
        }
        for (const NumberKey& number : kNumberKeys) {
            if (hasKey(line, number.key))
                misc.*number.field = leadingNumber(keyValue(line, number.key));
        }
        for (const TextKey& text : kTextKeys) {
            if (hasKey(line, text.key))
                misc.*text.field = keyValue(line, text.key).trimmed();
        }
        if (hasKey(line, L("OPENPROGRAM:")))
            misc.openProgram = optionalProgram(keyValue(line, L("OPENPROGRAM:")));
        if (hasKey(line, L("OPENREADME:")))
            misc.openReadme = optionalProgram(keyValue(line, L("OPENREADME:")));
        if (hasKey(line, L("OPENURLINSTALL:"))) {
            const TaggedValue url =
                splitTags(keyValue(line, L("OPENURLINSTALL:")), {L("<RANDOM>")});
            misc.openUrlInstall = url.head;
            misc.openUrlRandom =
                url.has(L("<RANDOM>")) ? leadingNumber(url.value(L("<RANDOM>"))) : 0;
        }
        if (hasKey(line, L("FILETYPEASSOCIATE:"))) {
            const FileTypeAssociation association =
                fileTypeAssociation(keyValue(line, L("FILETYPEASSOCIATE:")));
            if (!association.extension.isEmpty() && !association.program.isEmpty())
                misc.fileTypes.append(association);
        }
        if (hasKey(line, L("MODIFYRIGHTS:")))
            misc.rightsChanges.append(rightsChange(keyValue(line, L("MODIFYRIGHTS:"))));
    }
    for (const DescriptionBlock& block : tasks.blocks)
        misc.tasks.append(taskItem(block));
    for (const DescriptionBlock& block : acls.blocks)
        misc.aclItems.append(aclItem(block));
}
