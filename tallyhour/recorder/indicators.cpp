/*
 * Builds the window's indicator flags from four settings; the reminder counts as on for any
 * nonzero ReminderMode.
 */
#include "tallyhour/recorder/indicators.h"

Indicators Indicators::fromSettings(const Settings& settings) {
    return {settings.integer(QStringLiteral("ReminderMode"), 0) != 0,
            settings.boolean(QStringLiteral("CheckForUpdates"), false),
            settings.boolean(QStringLiteral("ShowLastRecord"), false),
            settings.boolean(QStringLiteral("MakeBackup"), false)};
}
