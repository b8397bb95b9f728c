// <GUI>: the look and the options of the installer's windows.

#include "setup/engine/description_keys.h"
#include "setup/engine/section_parsers.h"

namespace {

QLatin1String L(const char* text) {
    return QLatin1String(text);
}

GuiType guiType(const QString& value, GuiType current) {
    const QString type = value.trimmed().toUpper();
    if (type == QLatin1String("CLASSIC"))
        return GuiType::Classic;
    if (type == QLatin1String("WIZARD") || type == QLatin1String("WIZARD1"))
        return GuiType::Wizard1;
    const GuiType numbered[] = {GuiType::Wizard2, GuiType::Wizard3, GuiType::Wizard4,
                                GuiType::Wizard5, GuiType::Wizard6};
    for (int i = 0; i < 5; ++i) {
        if (type == QStringLiteral("WIZARD%1").arg(i + 2))
            return numbered[i];
    }
    return current;
}

struct FlagKey {
    QLatin1String key;
    bool GuiOptions::*field;
};

const FlagKey kFlagKeys[] = {
    {QLatin1String("SHOWABOUTBUTTON:"), &GuiOptions::showAboutButton},
    {QLatin1String("PROGRAMSCHECKVISIBLE:"), &GuiOptions::programsCheckVisible},
    {QLatin1String("PROGRAMSCHECKVALUE:"), &GuiOptions::programsCheckValue},
    {QLatin1String("DESKTOPCHECKVISIBLE:"), &GuiOptions::desktopCheckVisible},
    {QLatin1String("DESKTOPCHECKVALUE:"), &GuiOptions::desktopCheckValue},
    {QLatin1String("STARTMENUCHECKVISIBLE:"), &GuiOptions::startMenuCheckVisible},
    {QLatin1String("STARTMENUCHECKVALUE:"), &GuiOptions::startMenuCheckValue},
    {QLatin1String("SHOWLINKCHANGEOPTION:"), &GuiOptions::showLinkChangeOption},
    {QLatin1String("SHOWWELCOME:"), &GuiOptions::showWelcome},
    {QLatin1String("WELCOMEVERSION:"), &GuiOptions::welcomeVersion},
    {QLatin1String("SHOWPROGRESSBAR:"), &GuiOptions::showProgressBar},
    {QLatin1String("FORCEOLDPROGRESSBAR:"), &GuiOptions::forceOldProgressBar},
    {QLatin1String("SHOWTASKPROGRESSBAR:"), &GuiOptions::showTaskProgressBar},
};

struct MessageKey {
    QLatin1String key;
    QString Messages::*field;
};

const MessageKey kMessageKeys[] = {
    {QLatin1String("MSGONSTARTUP:"), &Messages::onStartup},
    {QLatin1String("MSGONFOLDERCHANGE:"), &Messages::onFolderChange},
    {QLatin1String("MSGONSUCCESSEND:"), &Messages::onSuccessEnd},
};

} // namespace

void parseGui(const QStringList& lines, GuiOptions& gui, Messages& messages) {
    for (const QString& line : lines) {
        if (hasKey(line, L("GUITYPE:")))
            gui.guiType = guiType(keyValue(line, L("GUITYPE:")), gui.guiType);
        if (hasKey(line, L("WIZARDLEFTIMAGE:")))
            gui.wizardLeftImage = keyValue(line, L("WIZARDLEFTIMAGE:")).trimmed();
        if (hasKey(line, L("WIZARDSMALLIMAGE:")))
            gui.wizardSmallImage = keyValue(line, L("WIZARDSMALLIMAGE:")).trimmed();
        for (const FlagKey& flag : kFlagKeys) {
            if (hasKey(line, flag.key))
                gui.*flag.field = flagValue(keyValue(line, flag.key));
        }
        if (hasKey(line, L("HIRESOLUTIONSCALE:")))
            gui.hiResolutionScale = leadingNumber(keyValue(line, L("HIRESOLUTIONSCALE:")));
        if (hasKey(line, L("USELANGUAGE:")))
            gui.useLanguage = keyValue(line, L("USELANGUAGE:")).trimmed();
        if (hasKey(line, L("DISABLELANGUAGE:")))
            gui.disableLanguage = keyValue(line, L("DISABLELANGUAGE:")).trimmed().toUpper();
        if (hasKey(line, L("SHOWANIMATION:")))
            gui.showAnimation = flagValue(keyValue(line, L("SHOWANIMATION:")));
        for (const MessageKey& message : kMessageKeys) {
            if (hasKey(line, message.key))
                messages.*message.field = keyValue(line, message.key);
        }
    }
}
