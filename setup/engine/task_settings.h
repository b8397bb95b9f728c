#pragma once

#include "platform/error.h"

#include <QList>
#include <QMap>
#include <QString>

#include <optional>
#include <utility>

// A task block holds a setting whose value does not fit its kind: the task is not made.
TALLYHOUR_ERROR_CLASS(TaskSettingError);

enum class TaskSettingKind { Text, DateTime, Number, Boolean };

// The kind of a recognised task setting (name in any letter case); none for any other name.
std::optional<TaskSettingKind> taskSettingKind(const QString& name);

// The settings of one scheduled task with their values translated, by upper-case name:
// - the day, month and week lists are split at commas, every other value is one item;
// - each item is trimmed, and a constant's name (TASK_LOGON_*, TASK_TRIGGER_*, THREAD_PRIORITY_*,
//   SUNDAY, DAY_31, DECEMBER, WEEK_4, ...) becomes its number; several items are OR-ed into one
//   decimal number;
// - USERID and TRIGGERUSERID reading "CURRENT USER" become the install's user name;
// - numbers must be whole numbers, booleans 1/0, -1, TRUE/FALSE or YES/NO (kept as "1"/"0"), and
//   dates and times become the scheduler's "yyyy-MM-ddTHH:mm:ss".
// Throws TaskSettingError naming the setting whose value does not fit its kind.
class TaskSettings {
public:
    static TaskSettings translate(const QList<std::pair<QString, QString>>& lines,
                                  const QString& userName);

    // The translated value; empty when the block does not set it.
    QString text(const QString& name) const { return values_.value(name.toUpper()); }
    bool has(const QString& name) const { return values_.contains(name.toUpper()); }
    std::optional<qint64> number(const QString& name) const;
    bool flag(const QString& name) const { return text(name) == u"1"; }
    const QMap<QString, QString>& values() const { return values_; }

private:
    QMap<QString, QString> values_;
};

// The value of a task setting as stored: steps 1 to 3 above, without the kind's check.
QString translateTaskValue(const QString& name, const QString& value);
