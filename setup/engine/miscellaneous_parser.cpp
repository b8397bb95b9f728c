// <MISCELLANEOUS>: everything else, with the scheduled task and permission blocks and the user
// rights statements.

#include "setup/engine/description_keys.h"
#include "setup/engine/description_sections.h"
#include "setup/engine/section_parsers.h"
#include "setup/engine/user_rights.h"

namespace {

// Wraps a C string as a QLatin1String, only to keep the many tags and key names below short.
QLatin1String L(const char* text) {
    return QLatin1String(text);
}

// Messages handed to invalidDescription when a block lacks its closing line, ACL blocks come
// without uninstall support, or a MODIFYRIGHTS statement is malformed.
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

// The value may carry an "<UNCHECKED>" tag; withoutTrailingTag returns the value without it and
// sets the flag, so the second member is true exactly when the tag is absent.
OptionalProgram optionalProgram(const QString& value) {
    bool unchecked = false;
    const QString path = withoutTrailingTag(value, L("<UNCHECKED>"), &unchecked);
    return {path, !unchecked};
}

// The text before the first tag, the <WITH> and <ICON> values and whether <NOUNINSTALL> occurs
// fill the association's members in their declared order.
FileTypeAssociation fileTypeAssociation(const QString& value) {
    const TaggedValue tagged = splitTags(value, {L("<WITH>"), L("<ICON>"), L("<NOUNINSTALL>")});
    return {tagged.head, tagged.value(L("<WITH>")), tagged.value(L("<ICON>")),
            tagged.has(L("<NOUNINSTALL>"))};
}

// "account <TYPE> ADD|REM <RIGHT> right[, right ...]"
RightsChange rightsChange(const QString& value) {
    // The <TYPE> value is compared in upper case, so "add" and "Rem" pass; a missing <TYPE> or any
    // other word leads to kMissingTypeMessage.
    const TaggedValue tagged = splitTags(value, {L("<TYPE>"), L("<RIGHT>")});
    const QString type = tagged.value(L("<TYPE>")).toUpper();
    if (!tagged.has(L("<TYPE>")) || (type != QLatin1String("ADD") && type != QLatin1String("REM")))
        invalidDescription(kMissingTypeMessage);
    // A <RIGHT> tag placed before <TYPE> is treated like a missing one: both report
    // kMissingRightMessage.
    if (!tagged.has(L("<RIGHT>")) || tagged.position(L("<RIGHT>")) < tagged.position(L("<TYPE>")))
        invalidDescription(kMissingRightMessage);
    // The head names the account; the flag is true for ADD and false for REM, and the rights list
    // starts empty.
    RightsChange change{tagged.head, type == QLatin1String("ADD"), {}};
    // Each comma-separated name is trimmed and looked up with knownUserRight, so "a, b" gives two
    // lookups; an empty result leads to kInvalidRightMessage.
    for (const QString& right : tagged.value(L("<RIGHT>")).split(QLatin1Char(','))) {
        const QString name = knownUserRight(right.trimmed());
        if (name.isEmpty())
            invalidDescription(kInvalidRightMessage);
        change.rights.append(name);
    }
    return change;
}

// The opening value, upper-cased, becomes the task's kind; every line is offered to the two known
// keys and, separately, may become a free setting.
TaskSchedulerItem taskItem(const DescriptionBlock& block) {
    TaskSchedulerItem task;
    task.kind = block.openingValue.toUpper();
    const KeyTable keys{
        {L("APPLIESTO:"),
         [&](const QString& value) { task.appliesTo = value.trimmed().toUpper(); }},
        {L("NADOWHERE:"), readTrimmed(task.nadoWhere)},
    };
    for (const QString& line : block.lines) {
        keys.readLine(line);
        // The task's own settings, "Name: value", are handed on as they are.
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // Only lines with a colon after their first character become settings, split at the first
        // colon, so "Start: 09:00" gives the name "Start" and the value "09:00"; the two known
        // keys are left out so they are not stored twice.
        if (colon > 0 && !hasKey(line, L("APPLIESTO:")) && !hasKey(line, L("NADOWHERE:")))
            task.settings.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return task;
}

AclItem aclItem(const DescriptionBlock& block) {
    AclItem item;
    const KeyTable keys{
        {L("ACLWHEN:"), readTrimmed(item.when)},
        {L("ACLAPPLIESTO:"), readTrimmed(item.appliesTo)},
        {L("ACLMODE:"), readTrimmed(item.mode)},
        {L("ACLPERMISSION:"), readTrimmed(item.permission)},
        {L("ACLOBJECT:"), readTrimmed(item.object)},
        {L("ACLCUSTOMLINE:"), readTrimmed(item.customLine)},
    };
    keys.readLines(block.lines);
    return item;
}

} // namespace

// Block lines are taken out first, the remaining lines are read against the key table, and the
// blocks are parsed last, tasks before ACL items, each in the order found.
void parseMiscellaneous(const QStringList& lines, SetupDescription& description) {
    Miscellaneous& misc = description.misc;
    // Lines of a task or permission block belong to it, not to the section.
    const BlockSplit tasks =
        splitBlocks(lines, L("TASKSCHEDULERITEM:"), L("/TASKSCHEDULERITEM"), kTaskCloseMessage);
    // ACL blocks are looked for only outside task blocks, so an ACLITEM line inside a task block
    // stays one of that task's lines.
    const BlockSplit acls =
        splitBlocks(tasks.outside, L("ACLITEM:"), L("/ACLITEM"), kAclCloseMessage);
    // This check needs only the block split and the program's uninstall setting, so it runs before
    // any key of the section is read.
    if (!acls.blocks.isEmpty() && !description.program.hasUninstallSupport())
        invalidDescription(kAclNeedsUninstallMessage);

    const KeyTable keys{
        {L("AUDIOPLAY:"), readFlag(misc.audioPlay)},
        {L("AUDIOLOOP:"), readFlag(misc.audioLoop)},
        {L("OPENPROGRAM:"),
         [&](const QString& value) { misc.openProgram = optionalProgram(value); }},
        {L("OPENREADME:"), [&](const QString& value) { misc.openReadme = optionalProgram(value); }},
        {L("OPENURLINSTALL:"),
         [&](const QString& value) {
             // "<RANDOM>" is optional; without it openUrlRandom is 0, with it the number at the
             // start of its value.
             const TaggedValue url = splitTags(value, {L("<RANDOM>")});
             misc.openUrlInstall = url.head;
             misc.openUrlRandom =
                 url.has(L("<RANDOM>")) ? leadingNumber(url.value(L("<RANDOM>"))) : 0;
         }},
        {L("OPENURLUNINSTALL:"), readTrimmed(misc.openUrlUninstall)},
        // Written without its colon, the key also takes the value of SETINSTALLEDPATCHIFEXIST.
        {L("SETINSTALLEDPATCH"), readTrimmed(misc.setInstalledPatch)},
        {L("SETINSTALLEDPATCHIFEXIST:"), readTrimmed(misc.setInstalledPatchIfExist)},
        {L("KEEPLOGFILE:"), readFlag(misc.keepLogFile)},
        {L("SHOWSUCCESSFUL:"), readFlag(misc.showSuccessful)},
        {L("REGISTRATIONMODE:"), readNumber(misc.registrationMode)},
        {L("ALWAYSREGISTER:"), readNumber(misc.alwaysRegister)},
        {L("AUTOKEEPEXTRAFILES:"), readNumber(misc.autoKeepExtraFiles)},
        {L("UNINSTDIAG:"), readTrimmed(misc.uninstDiag)},
        {L("REBOOT:"), readNumber(misc.reboot)},
        {L("FORCESHELLUPDATE:"), readFlag(misc.forceShellUpdate)},
        {L("OVERRIDEOPERATION:"), readFlag(misc.overrideOperation)},
        {L("ARPICON:"), readTrimmed(misc.arpIcon)},
        {L("UNINSTALLSHELLREFRESH:"), readNumber(misc.uninstallShellRefresh)},
        {L("NOVIRTUALSTOREPROCESS:"), readFlag(misc.noVirtualStoreProcess)},
        {L("NOSYSTEMRESTORE:"), readFlag(misc.noSystemRestore)},
        {L("INSTALLIU:"), readFlag(misc.installIu)},
        {L("INSTALLINTERMEDIARY:"), readFlag(misc.installIntermediary)},
        {L("ACLNOAUTORESTORE:"), readFlag(misc.aclNoAutoRestore)},
        {L("FILETYPEASSOCIATE:"),
         [&](const QString& value) {
             // An association lacking either the extension or the program is dropped without a
             // message.
             const FileTypeAssociation association = fileTypeAssociation(value);
             if (!association.extension.isEmpty() && !association.program.isEmpty())
                 misc.fileTypes.append(association);
         }},
        {L("MODIFYRIGHTS:"),
         [&](const QString& value) { misc.rightsChanges.append(rightsChange(value)); }},
    };
    // Only lines outside every task and ACL block reach the section's keys.
    keys.readLines(acls.outside);
    for (const DescriptionBlock& block : tasks.blocks)
        misc.tasks.append(taskItem(block));
    for (const DescriptionBlock& block : acls.blocks)
        misc.aclItems.append(aclItem(block));
}
