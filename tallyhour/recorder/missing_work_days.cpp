/*
 * Asks about each weekday that passed without a Stop, from the day after the stored "LastDate" to
 * yesterday, and hands each day the user accepts to documentDay through the "AddMissingWorkDays"
 * setting.
 */
#include "tallyhour/recorder/missing_work_days.h"

#include "ui/prompts.h"

namespace {
constexpr int kDocumentQuestion = 58;
} // namespace

void checkMissingWorkDays(Settings& settings, QDate today, Prompts& prompts,
                          const MessageTable& messages, const std::function<void()>& documentDay) {
    const QDate last = settings.date(QStringLiteral("LastDate"), today);
    // A missing or unreadable "LastDate" falls back to today, so nothing is asked. Example: last
    // Friday and today Tuesday gives Saturday, Sunday and Monday, and only Monday passes the
    // weekend check.
    for (QDate day = last.addDays(1); day < today; day = day.addDays(1)) {
        if (day.dayOfWeek() > 5) {
            continue;
        }
        // The check comes after the weekend skip, so switching it off stops the rest of the walk.
        if (!settings.boolean(QStringLiteral("CheckMissingWorkDays"), false)) {
            return;
        }
        const QString text = settings.format().dateText(day) + QStringLiteral(" - ") +
                             messages.line(kDocumentQuestion);
        if (!prompts.question(text)) {
            continue;
        }
        settings.setDate(QStringLiteral("AddMissingWorkDays"), day);
        documentDay();
    }
}
