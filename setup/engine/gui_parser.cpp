// <GUI>: the look and the options of the installer's windows.

#include "setup/engine/description_keys.h"
#include "setup/engine/section_parsers.h"

namespace {

// Keeps the rows of the key table short: it wraps the literal without copying it.
QLatin1String L(const char* text) {
    return QLatin1String(text);
}

// The value is trimmed and compared in upper case. A value it does not know returns current, so a
// wrong line leaves the earlier type as it was.
GuiType guiType(const QString& value, GuiType current) {
    const QString type = value.trimmed().toUpper();
    if (type == QLatin1String("CLASSIC"))
        return GuiType::Classic;
    if (type == QLatin1String("WIZARD") || type == QLatin1String("WIZARD1"))
        return GuiType::Wizard1;
    const GuiType numbered[] = {GuiType::Wizard2, GuiType::Wizard3, GuiType::Wizard4,
                                GuiType::Wizard5, GuiType::Wizard6};
    // "WIZARD2" to "WIZARD6" map to numbered[0] to numbered[4]: "wizard4" matches at i = 2 and
    // gives Wizard4, while "WIZARD7" matches nothing.
    for (int i = 0; i < 5; ++i) {
        if (type == QStringLiteral("WIZARD%1").arg(i + 2))
            return numbered[i];
    }
    return current;
}

} // namespace

void parseGui(const QStringList& lines, GuiOptions& gui, Messages& messages) {
    // Each key, colon included, maps to a reader that stores the value in gui or messages.
    // DISABLELANGUAGE is stored trimmed and in upper case.
    const KeyTable keys{
        {L("GUITYPE:"), [&](const QString& value) { gui.guiType = guiType(value, gui.guiType); }},
        {L("WIZARDLEFTIMAGE:"), readTrimmed(gui.wizardLeftImage)},
        {L("WIZARDSMALLIMAGE:"), readTrimmed(gui.wizardSmallImage)},
        {L("SHOWABOUTBUTTON:"), readFlag(gui.showAboutButton)},
        {L("PROGRAMSCHECKVISIBLE:"), readFlag(gui.programsCheckVisible)},
        {L("PROGRAMSCHECKVALUE:"), readFlag(gui.programsCheckValue)},
        {L("DESKTOPCHECKVISIBLE:"), readFlag(gui.desktopCheckVisible)},
        {L("DESKTOPCHECKVALUE:"), readFlag(gui.desktopCheckValue)},
        {L("STARTMENUCHECKVISIBLE:"), readFlag(gui.startMenuCheckVisible)},
        {L("STARTMENUCHECKVALUE:"), readFlag(gui.startMenuCheckValue)},
        {L("SHOWLINKCHANGEOPTION:"), readFlag(gui.showLinkChangeOption)},
        {L("SHOWWELCOME:"), readFlag(gui.showWelcome)},
        {L("WELCOMEVERSION:"), readFlag(gui.welcomeVersion)},
        {L("HIRESOLUTIONSCALE:"), readNumber(gui.hiResolutionScale)},
        {L("USELANGUAGE:"), readTrimmed(gui.useLanguage)},
        {L("DISABLELANGUAGE:"),
         [&](const QString& value) { gui.disableLanguage = value.trimmed().toUpper(); }},
        {L("SHOWANIMATION:"), [&](const QString& value) { gui.showAnimation = flagValue(value); }},
        {L("SHOWPROGRESSBAR:"), readFlag(gui.showProgressBar)},
        {L("FORCEOLDPROGRESSBAR:"), readFlag(gui.forceOldProgressBar)},
        {L("SHOWTASKPROGRESSBAR:"), readFlag(gui.showTaskProgressBar)},
        // The one-line form of the three messages.
        {L("MSGONSTARTUP:"), readText(messages.onStartup)},
        {L("MSGONFOLDERCHANGE:"), readText(messages.onFolderChange)},
        {L("MSGONSUCCESSEND:"), readText(messages.onSuccessEnd)},
    };
    // The readers capture gui and messages by reference, so the table is used before parseGui
    // returns.
    keys.readLines(lines);
}
