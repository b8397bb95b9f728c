/*
 * Turns scheduled-task settings into a systemd service unit and a timer unit, or into the reason
 * they have no systemd form. systemdTask checks the action type and the program, and asks timing
 * for the timer's trigger lines. It then builds the service text with quoted ExecStart words and
 * lists every setting key it does not read in task.ignored. durationSeconds parses the ISO 8601
 * durations used for delays and time limits. unitName is set even when the task is unsupported.
 */
#include "setup/engine/systemd_task.h"

#include "setup/engine/task_settings.h"

#include <QProcess>
#include <QRegularExpression>
#include <QStringList>

namespace {

// The TRIGGERTYPE values handled here; any other value has no timer form, and a missing
// TRIGGERTYPE counts as a one-time trigger.
constexpr qint64 kTriggerTime = 1;
constexpr qint64 kTriggerDaily = 2;
constexpr qint64 kTriggerWeekly = 3;
constexpr qint64 kTriggerMonthly = 4;
constexpr qint64 kTriggerBoot = 8;
constexpr qint64 kTriggerLogon = 9;
constexpr qint64 kActionExec = 0;

// A unit name from the product and the task's folder and name: letters, digits and "-" only.
// The product keeps the tasks of two products that share a folder and a name apart.
QString unitNameOf(const TaskSettings& settings, const QString& product) {
    QString name = product + u'-' + settings.text(QStringLiteral("TASKFOLDER")) + u'-' +
                   settings.text(QStringLiteral("TASKNAME"));
    // Product 'App', folder 'My Tools' and name 'Nightly run!' become 'App-My-Tools-Nightly-run-',
    // then the edge dashes go. The result is 'tallyhour-task-app-my-tools-nightly-run'.
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9]+")), QStringLiteral("-"));
    name.remove(QRegularExpression(QStringLiteral("^-+|-+$")));
    return QStringLiteral("tallyhour-task-") + name.toLower();
}

// One word of an ExecStart line: quoted, with systemd's specifiers and variables kept literal.
QString execWord(QString word) {
    // Backslashes are doubled before quotes are escaped, so the backslash added for a quote is not
    // doubled again.
    word.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
    word.replace(u'%', QStringLiteral("%%")).replace(u'$', QStringLiteral("$$"));
    return u'"' + word + u'"';
}

// The numbers of the set bits, from 1.
QList<int> bitPositions(qint64 bits, int count) {
    QList<int> positions;
    for (int k = 0; k < count; ++k) {
        // Bit k gives position k+1: 0b101 with count 7 gives 1 and 3, and bits at or above count
        // are ignored.
        if (bits & (qint64{1} << k))
            positions << k + 1;
    }
    return positions;
}

// Numbers are zero-padded to width and comma-joined: months 1 and 12 with width 2 give '01,12'. No
// numbers gives '*', every value.
QString joined(const QList<int>& numbers, int width) {
    QStringList texts;
    for (int number : numbers)
        texts << QStringLiteral("%1").arg(number, width, 10, QLatin1Char('0'));
    return texts.isEmpty() ? QStringLiteral("*") : texts.join(u',');
}

// lines are the [Timer] entries; a non-empty unsupported holds the reason there are none.
struct Timing {
    QStringList lines;
    QString unsupported;
};

Timing timing(const TaskSettings& settings, bool userUnit) {
    const QString start = settings.text(QStringLiteral("TRIGGERSTARTTIME"));
    // The start is split by position: the first ten characters are the date and everything after
    // index 10 is the time, the separator between them dropped.
    const QString date = start.left(10);
    const QString time = start.mid(11);
    const qint64 type = settings.number(QStringLiteral("TRIGGERTYPE")).value_or(kTriggerTime);
    // A missing or unparsable delay counts as 0 seconds.
    const qint64 delay = durationSeconds(settings.text(QStringLiteral("TRIGGERDELAY"))).value_or(0);
    const bool needsStart = type == kTriggerTime || type == kTriggerDaily ||
                            type == kTriggerWeekly || type == kTriggerMonthly;
    // Calendar triggers need the start; boot and logon triggers never read it.
    if (needsStart && start.isEmpty())
        return {{}, QStringLiteral("the trigger has no start time")};
    switch (type) {
    case kTriggerTime:
        return {{QStringLiteral("OnCalendar=") + date + u' ' + time}, {}};
    case kTriggerDaily: {
        const qint64 days = settings.number(QStringLiteral("TRIGGERDAYSINTERVAL")).value_or(1);
        // Intervals of 0 and 1 both mean every day.
        if (days <= 1)
            return {{QStringLiteral("OnCalendar=*-*-* ") + time}, {}};
        // The first run at the start, then every so many days after the last one.
        return {{QStringLiteral("OnCalendar=") + date + u' ' + time,
                 QStringLiteral("OnUnitActiveSec=%1d").arg(days)},
                {}};
    }
    case kTriggerWeekly: {
        // OnCalendar has no every-other-week form, so any interval above 1 is refused.
        if (settings.number(QStringLiteral("TRIGGERWEEKSINTERVAL")).value_or(1) > 1)
            return {{}, QStringLiteral("systemd timers cannot skip weeks")};
        static const QStringList names{QStringLiteral("Sun"), QStringLiteral("Mon"),
                                       QStringLiteral("Tue"), QStringLiteral("Wed"),
                                       QStringLiteral("Thu"), QStringLiteral("Fri"),
                                       QStringLiteral("Sat")};
        QStringList days;
        // Bit 0 is Sunday: TRIGGERDAYSOFWEEK 34 sets bits 1 and 5, positions 2 and 6, so Mon and
        // Fri.
        for (int day :
             bitPositions(settings.number(QStringLiteral("TRIGGERDAYSOFWEEK")).value_or(0), 7))
            days << names[day - 1];
        if (days.isEmpty())
            return {{}, QStringLiteral("the weekly trigger names no day")};
        return {
            {QStringLiteral("OnCalendar=") + days.join(u',') + QStringLiteral(" *-*-* ") + time},
            {}};
    }
    case kTriggerMonthly: {
        const QString months = joined(
            bitPositions(settings.number(QStringLiteral("TRIGGERMONTHSOFYEAR")).value_or(0), 12),
            2);
        // Bit 0 is day 1, and no month bits gives '*', every month. Day bits 0 and 14 with month
        // bit 0 give 'OnCalendar=*-01-01,15' followed by the time.
        const QList<int> days =
            bitPositions(settings.number(QStringLiteral("TRIGGERDAYSOFMONTH")).value_or(0), 31);
        QStringList lines;
        if (!days.isEmpty())
            lines << QStringLiteral("OnCalendar=*-") + months + u'-' + joined(days, 2) + u' ' +
                         time;
        // '~01' is systemd's last day of the month. It gets its own OnCalendar line, so it adds to
        // the named days rather than replacing them.
        if (settings.flag(QStringLiteral("TRIGGERRUNONLASTDAYOFMONTH")))
            lines << QStringLiteral("OnCalendar=*-") + months + QStringLiteral("~01 ") + time;
        if (lines.isEmpty())
            return {{}, QStringLiteral("the monthly trigger names no day")};
        return {lines, {}};
    }
    case kTriggerBoot:
        // A system unit counts from boot and a user unit from its manager's start; the delay is in
        // seconds.
        return {{(userUnit ? QStringLiteral("OnStartupSec=%1") : QStringLiteral("OnBootSec=%1"))
                     .arg(delay)},
                {}};
    case kTriggerLogon:
        if (!userUnit)
            return {{}, QStringLiteral("a logon trigger needs the user's own systemd manager")};
        return {{QStringLiteral("OnStartupSec=%1").arg(delay)}, {}};
    default:
        return {{}, QStringLiteral("trigger type %1 has no systemd timer form").arg(type)};
    }
}

} // namespace

// Only day, hour, minute and second parts are read: 'PT1H30M' gives 3600 + 1800 = 5400, and
// 'P1DT2S' gives 86402. The size test rejects 'P' and 'PT', which match the pattern with no
// number.
std::optional<qint64> durationSeconds(const QString& text) {
    static const QRegularExpression form(
        QStringLiteral("^P(?:(\\d+)D)?(?:T(?:(\\d+)H)?(?:(\\d+)M)?(?:(\\d+)S)?)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = form.match(text.trimmed());
    if (!match.hasMatch() || text.trimmed().size() < 3)
        return std::nullopt;
    // Empty captures convert to 0, so absent parts add nothing.
    return match.captured(1).toLongLong() * 86400 + match.captured(2).toLongLong() * 3600 +
           match.captured(3).toLongLong() * 60 + match.captured(4).toLongLong();
}

SystemdTask systemdTask(const TaskSettings& settings, const QString& product, bool userUnit) {
    SystemdTask task;
    task.unitName = unitNameOf(settings, product);
    // A missing ACTIONTYPE counts as running a program.
    if (settings.number(QStringLiteral("ACTIONTYPE")).value_or(kActionExec) != kActionExec) {
        task.unsupported = QStringLiteral("only tasks that run a program have a systemd form");
        return task;
    }
    QString program = settings.text(QStringLiteral("ACTIONEXE"));
    // Slashes replace backslashes before the test, so only a path starting with '/' passes and a
    // drive-letter path does not.
    program.replace(u'\\', u'/');
    if (!program.startsWith(u'/')) {
        task.unsupported = QStringLiteral("the program is not an absolute path");
        return task;
    }
    const Timing when = timing(settings, userUnit);
    if (!when.unsupported.isEmpty()) {
        task.unsupported = when.unsupported;
        return task;
    }
    // The program and each argument, split with shell-like quoting by splitCommand, become
    // separately quoted words.
    QStringList exec{execWord(program)};
    for (const QString& argument :
         QProcess::splitCommand(settings.text(QStringLiteral("ACTIONEXEARGS"))))
        exec << execWord(argument);
    // One line, its specifiers kept literal.
    const QString description =
        (settings.has(QStringLiteral("TASKDESC")) ? settings.text(QStringLiteral("TASKDESC"))
                                                  : settings.text(QStringLiteral("TASKNAME")))
            .simplified()
            .replace(u'%', QStringLiteral("%%"));
    QStringList service{QStringLiteral("[Unit]"),
                        QStringLiteral("Description=") + description,
                        QString(),
                        QStringLiteral("[Service]"),
                        QStringLiteral("Type=oneshot"),
                        QStringLiteral("ExecStart=") + exec.join(u' ')};
    QString folder = settings.text(QStringLiteral("ACTIONEXEWORKINGDIRECTORY"));
    folder.replace(u'\\', u'/');
    // A working folder is written only when it is absolute after the slash swap; otherwise no
    // WorkingDirectory line is written.
    if (folder.startsWith(u'/'))
        service << QStringLiteral("WorkingDirectory=") + execWord(folder);
    // "PT0S" is the scheduler's "no limit".
    const auto limit = durationSeconds(settings.text(QStringLiteral("EXECUTIONTIMELIMIT")));
    // 'PT2H' gives TimeoutStartSec=7200; an unparsable or missing limit writes no line.
    if (limit)
        service << (*limit == 0 ? QStringLiteral("TimeoutStartSec=infinity")
                                : QStringLiteral("TimeoutStartSec=%1").arg(*limit));
    QStringList timer{QStringLiteral("[Unit]"), QStringLiteral("Description=") + description,
                      QString(), QStringLiteral("[Timer]")};
    timer << when.lines;
    // Persistent=true makes systemd run a missed calendar trigger when the timer next starts.
    if (settings.flag(QStringLiteral("STARTWHENAVAILABLE")))
        timer << QStringLiteral("Persistent=true");
    // WantedBy=timers.target lets enabling the timer hook it to timers.target.
    timer << QString() << QStringLiteral("[Install]") << QStringLiteral("WantedBy=timers.target");
    // What the units say, and what the user's manager or the unit's owner already decides.
    static const QStringList used{QStringLiteral("TASKNAME"),
                                  QStringLiteral("TASKFOLDER"),
                                  QStringLiteral("TASKDESC"),
                                  QStringLiteral("TASKAUTHOR"),
                                  QStringLiteral("USERID"),
                                  QStringLiteral("LOGONTYPE"),
                                  QStringLiteral("ACTIONTYPE"),
                                  QStringLiteral("ACTIONEXE"),
                                  QStringLiteral("ACTIONEXEARGS"),
                                  QStringLiteral("ACTIONEXEWORKINGDIRECTORY"),
                                  QStringLiteral("EXECUTIONTIMELIMIT"),
                                  QStringLiteral("TRIGGERTYPE"),
                                  QStringLiteral("TRIGGERSTARTTIME"),
                                  QStringLiteral("TRIGGERDAYSINTERVAL"),
                                  QStringLiteral("TRIGGERWEEKSINTERVAL"),
                                  QStringLiteral("TRIGGERDAYSOFWEEK"),
                                  QStringLiteral("TRIGGERDAYSOFMONTH"),
                                  QStringLiteral("TRIGGERMONTHSOFYEAR"),
                                  QStringLiteral("TRIGGERRUNONLASTDAYOFMONTH"),
                                  QStringLiteral("TRIGGERDELAY"),
                                  QStringLiteral("STARTWHENAVAILABLE")};
    // Keys are compared as stored, case included; each key outside used is listed in task.ignored.
    for (auto setting = settings.values().cbegin(); setting != settings.values().cend();
         ++setting) {
        if (!used.contains(setting.key()))
            task.ignored << setting.key();
    }
    // Both unit texts end with a newline after their last line.
    task.service = service.join(u'\n') + u'\n';
    task.timer = timer.join(u'\n') + u'\n';
    return task;
}
