#include "tallyhour/recorder/location_check.h"

#include "ui/prompts.h"

void checkProgramLocation(Settings& settings, const QString& programFolder, Prompts& prompts,
                          const MessageTable& messages) {
    const QString key = QStringLiteral("AppDir");
    if (settings.text(key) == programFolder) {
        return;
    }
    prompts.notice(messages.line(15));
    settings.setText(key, programFolder);
}
