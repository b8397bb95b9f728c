#pragma once

#include "platform/clock.h"
#include "platform/regional_format.h"
#include "tallyhour/reminders/reminder.h"
#include "ui/prompts.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class ReminderStore;

// Makes the reminders fire: the next reminder due (its name and Date text, "n/a" when none), the
// one-second check against the clock, and what the message window does with the reminder that
// fired. The Date and Name texts shown are also the key by which the fired reminder's rows are
// found again, so they are compared as texts.
//
// A reminder fires once: when it has fired the check stops, and the next refresh (which runs
// when the message window closes) arms the earliest enabled reminder again, the same one if the
// user changed nothing.
class ReminderAlerts : public QObject {
    Q_OBJECT
public:
    // Line k of the message table at the moment of asking.
    using MessageLine = std::function<QString(int)>;

    ReminderAlerts(ReminderStore& store, const Clock& clock, const RegionalFormat& format,
                   Prompts& prompts, MessageLine messageLine);

    static const QString kNone;

    // Name and Date text of the next reminder; kNone for both when none is armed.
    const QString& name() const { return name_; }
    const QString& date() const { return date_; }
    // The indicator shows from the refresh that armed a reminder to the next refresh.
    bool armed() const { return date_ != kNone; }
    // Whether the one-second check runs: from the refresh that armed a reminder until it fires.
    bool checking() const { return checking_; }

    // Arms the enabled reminder with the earliest due moment, the later row among equal ones;
    // one whose moment has passed is armed too and fires at the next check. Throws ConvertError
    // for a Date text that does not read; nothing is armed then. Emits refreshed() either way.
    void refresh();

    // The one-second check. When the armed moment has come, the check stops and the reminder
    // to show is returned: the values of the last row with the shown Date and Name texts, not
    // enabled, so that OK keeps it from firing again unless the user ticks Enabled. Throws
    // ConvertError when the rows changed without a refresh and the refresh this runs finds a
    // Date text that does not read; the check stops then too.
    std::optional<Reminder> check();

    // OK of the message window: every row with the shown Date and Name texts takes the values,
    // and the store is saved, whether or not a row matched. An empty name does nothing and
    // returns false. Throws InOutError when the save fails; the rows keep their new values.
    bool storeFired(const Reminder& values);
    // "Delete this reminder": asks "Are you sure ?" and deletes the last row with the name and
    // Date text given (those the window shows now), saves and refreshes. Returns whether a row
    // was deleted. Throws InOutError when the save fails; the row is gone from the table then,
    // refreshed() is emitted for it, and the refresh is left to the window's closing.
    bool deleteFired(const QString& name, const QString& date);

signals:
    // The shown reminder or the rows changed: what shows them must show them again.
    void refreshed();

private:
    void disarm();

    ReminderStore& store_;
    const Clock& clock_;
    const RegionalFormat& format_;
    Prompts& prompts_;
    MessageLine messageLine_;
    QString name_ = kNone;
    QString date_ = kNone;
    // The moment of date_, read when it was armed.
    QDateTime due_;
    bool checking_ = false;
};
