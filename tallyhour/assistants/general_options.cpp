/*
 * Maps GeneralOptions to and from the Settings store. read() fetches each key with its own
 * default. storeGeneralOptions() writes every option as a string in the Settings section in a
 * single writeStringsOrThrow() call, booleans through flag() and the reminder mode as a decimal
 * number.
 */
#include "tallyhour/assistants/general_options.h"

#include "tallyhour/recorder/settings.h"

namespace {
const QString kSection = QStringLiteral("Settings");

QString flag(bool on) {
    return on ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

GeneralOptions GeneralOptions::read(const Settings& settings) {
    GeneralOptions options;
    options.minStart = settings.boolean(QStringLiteral("MinStart"), false);
    // A missing DailyLimit falls back to QTime 8:00:00.
    options.dailyLimit = settings.time(QStringLiteral("DailyLimit"), QTime(8, 0, 0));
    options.reminderMode = settings.integer(QStringLiteral("ReminderMode"), 0);
    options.winStart = settings.boolean(QStringLiteral("WinStart"), false);
    options.checkForUpdates = settings.boolean(QStringLiteral("CheckForUpdates"), false);
    options.confirmExit = settings.boolean(QStringLiteral("ConfirmExit"), false);
    options.showLastRecord = settings.boolean(QStringLiteral("ShowLastRecord"), false);
    options.makeBackup = settings.boolean(QStringLiteral("MakeBackup"), false);
    // OverWriteBackup is the only boolean option that defaults to on.
    options.overWriteBackup = settings.boolean(QStringLiteral("OverWriteBackup"), true);
    return options;
}

void storeGeneralOptions(const GeneralOptions& options, Settings& settings) {
    // The daily limit is written as text in the settings' own time format rather than in a fixed
    // pattern.
    settings.file().writeStringsOrThrow({
        {kSection, QStringLiteral("WinStart"), flag(options.winStart)},
        {kSection, QStringLiteral("MinStart"), flag(options.minStart)},
        {kSection, QStringLiteral("ConfirmExit"), flag(options.confirmExit)},
        {kSection, QStringLiteral("ShowLastRecord"), flag(options.showLastRecord)},
        {kSection, QStringLiteral("CheckForUpdates"), flag(options.checkForUpdates)},
        {kSection, QStringLiteral("MakeBackup"), flag(options.makeBackup)},
        {kSection, QStringLiteral("OverWriteBackup"), flag(options.overWriteBackup)},
        {kSection, QStringLiteral("DailyLimit"), settings.format().timeText(options.dailyLimit)},
        {kSection, QStringLiteral("ReminderMode"), QString::number(options.reminderMode)},
    });
}
