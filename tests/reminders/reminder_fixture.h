#pragma once

#include "tallyhour/reminders/reminder_alerts.h"
#include "tallyhour/reminders/reminder_editor.h"
#include "tallyhour/reminders/reminder_store.h"
#include "tests/support/fake_clock.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scripted_prompts.h"

#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// A reminder store on a private "reminder.tlr", with its alerts and editor on a fake clock and
// scripted prompts, in a regional format whose texts differ from ISO ones.
class ReminderFixture : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }

    QString file() const { return dir.path() + QStringLiteral("/reminder.tlr"); }
    // The file as the grid text file holds it: FF FE, then UTF-16LE lines ended by CR LF.
    static QByteArray fileBytes(const QStringList& lines) {
        QString text;
        for (const QString& line : lines) {
            text += line + QStringLiteral("\r\n");
        }
        return support::utf16FileBytes(text);
    }
    void writeLines(const QStringList& lines) { support::writeFileBytes(file(), fileBytes(lines)); }
    QByteArray stored() const { return support::readFileBytes(file()); }

    // A reminder row as the store holds it.
    int add(const QString& date, const QString& name, bool enabled = true,
            const QString& comment = QString()) {
        return store.append({date, name, enabled, comment});
    }
    QStringList names() const {
        QStringList result;
        for (int row = 0; row < store.rowCount(); ++row) {
            result << store.reminder(row).name;
        }
        return result;
    }

    QTemporaryDir dir;
    RegionalFormat format{QStringLiteral("dd.MM.yyyy"), QStringLiteral("HH:mm:ss")};
    support::FakeClock clock{QDateTime(QDate(2026, 3, 2), QTime(8, 0, 0))};
    support::ScriptedPrompts prompts;
    ReminderStore store{file()};
    ReminderAlerts alerts{store, clock, format, prompts,
                          [](int k) { return QStringLiteral("message %1").arg(k); }};
    ReminderEditor editor{store,   alerts,
                          clock,   format,
                          prompts, [](int k) { return QStringLiteral("message %1").arg(k); }};
};
