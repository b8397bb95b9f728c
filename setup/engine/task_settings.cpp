/*
 * Checks and normalises the settings of one scheduled-task block before they are stored. Two
 * static tables drive it, each built once on first use: one maps every recognised setting name to
 * the kind its value must have, the other maps constant names to numbers. translateTaskValue turns
 * each item of a value into a number when it names a constant, and ORs the items of a list setting
 * into one number. TaskSettings::translate then substitutes the user name, checks the result
 * against the setting's kind and stores it under the upper-case name. Names missing from the kind
 * table are accepted as text.
 */
#include "setup/engine/task_settings.h"

#include <QDateTime>
#include <QHash>
#include <QLocale>
#include <QStringList>

namespace {

// The table is keyed by upper-case name. A name missing here is no error: taskSettingKind returns
// none for it, and translate then treats the value as text.
const QHash<QString, TaskSettingKind>& kinds() {
    static const QHash<QString, TaskSettingKind> table = [] {
        QHash<QString, TaskSettingKind> kinds;
        for (const char* name : {"TASKNAME",
                                 "TASKDESC",
                                 "TASKFOLDER",
                                 "TASKAUTHOR",
                                 "ACTIONEXE",
                                 "ACTIONEXEARGS",
                                 "ACTIONEXEWORKINGDIRECTORY",
                                 "ACTIONSHOWMSGTEXT",
                                 "ACTIONSHOWMSGTITLE",
                                 "ACTIONEMAILSERVER",
                                 "ACTIONEMAILFROM",
                                 "ACTIONEMAILREPLYTO",
                                 "ACTIONEMAILTO",
                                 "ACTIONEMAILSUBJECT",
                                 "ACTIONEMAILBODY",
                                 "ACTIONEMAILATTACHMENT",
                                 "ACTIONEMAILATTACHMENT(0)",
                                 "GROUPID",
                                 "USERID",
                                 "PW",
                                 "EXECUTIONTIMELIMIT",
                                 "IDLEDURATION",
                                 "IDLEWAITTIMEOUT",
                                 "RESTARTINTERVAL",
                                 "NETWORKNAME",
                                 "NETWORKID",
                                 "TRIGGERREPEATINTERVAL",
                                 "TRIGGERREPEATDURATION",
                                 "TRIGGERDELAY",
                                 "TRIGGERUSERID"})
            kinds.insert(QString::fromLatin1(name), TaskSettingKind::Text);
        // Only these two settings are reformatted, and their values must parse in one of
        // schedulerTime's formats.
        for (const char* name : {"TRIGGERSTARTTIME", "TRIGGERSTOPTIME"})
            kinds.insert(QString::fromLatin1(name), TaskSettingKind::DateTime);
        // Number settings are only checked for being whole numbers after constant translation, not
        // for range. TRIGGERTYPE "TASK_TRIGGER_BOOT" is stored as "8", and "42" is accepted as
        // well.
        for (const char* name :
             {"ACTIONTYPE", "LOGONTYPE", "PRIORITY", "MULTIPLEINSTANCES", "RESTARTCOUNT",
              "TRIGGERTYPE", "TRIGGERDAYSINTERVAL", "TRIGGERWEEKSINTERVAL", "TRIGGERDAYSOFWEEK",
              "TRIGGERDAYSOFMONTH", "TRIGGERMONTHSOFYEAR", "TRIGGERWEEKSOFMONTH",
              "TRIGGERSTATECHANGE"})
            kinds.insert(QString::fromLatin1(name), TaskSettingKind::Number);
        // Boolean values are rewritten to "1" or "0", which is the only text TaskSettings::flag
        // treats as set.
        for (const char* name :
             {"HIDDEN", "RUNELEVATED", "RUNELEVATEDCREATEANYWAY", "WAKETORUN", "BLOCKHARDTERMINATE",
              "NOBATTERYSTART", "STOPIFGOINGONBATTERY", "STARTWHENAVAILABLE", "RUNONLYIFIDLE",
              "STOPONIDLEEND", "RESTARTONIDLE", "RUNONLYIFNETWORKAVAIL",
              "TRIGGERREPEATSTOPATDURATIONEND", "TRIGGERRUNONLASTDAYOFMONTH",
              "TRIGGERRUNONLASTWEEKOFMONTH"})
            kinds.insert(QString::fromLatin1(name), TaskSettingKind::Boolean);
        return kinds;
    }();
    return table;
}

// The names a value may use for numbers: the scheduler's published constants, the task
// priorities, and the bits of days, months and weeks.
const QHash<QString, qint64>& constants() {
    static const QHash<QString, qint64> table = [] {
        QHash<QString, qint64> numbers{
            {QStringLiteral("TASK_LOGON_NONE"), 0},
            {QStringLiteral("TASK_LOGON_PASSWORD"), 1},
            {QStringLiteral("TASK_LOGON_S4U"), 2},
            {QStringLiteral("TASK_LOGON_INTERACTIVE_TOKEN"), 3},
            {QStringLiteral("TASK_LOGON_GROUP"), 4},
            {QStringLiteral("TASK_LOGON_SERVICE_ACCOUNT"), 5},
            {QStringLiteral("TASK_LOGON_INTERACTIVE_TOKEN_OR_PASSWORD"), 6},
            {QStringLiteral("TASK_RUNLEVEL_HIGHEST"), 1},
            {QStringLiteral("TASK_ACTION_EXEC"), 0},
            {QStringLiteral("TASK_ACTION_COM_HANDLER"), 5},
            {QStringLiteral("TASK_ACTION_SEND_EMAIL"), 6},
            {QStringLiteral("TASK_ACTION_SHOW_MESSAGE"), 7},
            {QStringLiteral("TASK_TRIGGER_EVENT"), 0},
            {QStringLiteral("TASK_TRIGGER_TIME"), 1},
            {QStringLiteral("TASK_TRIGGER_DAILY"), 2},
            {QStringLiteral("TASK_TRIGGER_WEEKLY"), 3},
            {QStringLiteral("TASK_TRIGGER_MONTHLY"), 4},
            {QStringLiteral("TASK_TRIGGER_MONTHLYDOW"), 5},
            {QStringLiteral("TASK_TRIGGER_IDLE"), 6},
            {QStringLiteral("TASK_TRIGGER_REGISTRATION"), 7},
            {QStringLiteral("TASK_TRIGGER_BOOT"), 8},
            {QStringLiteral("TASK_TRIGGER_LOGON"), 9},
            {QStringLiteral("TASK_TRIGGER_SESSION_STATE_CHANGE"), 11},
            {QStringLiteral("TASK_CONSOLE_CONNECT"), 1},
            {QStringLiteral("TASK_CONSOLE_DISCONNECT"), 2},
            {QStringLiteral("TASK_REMOTE_CONNECT"), 3},
            {QStringLiteral("TASK_REMOTE_DISCONNECT"), 4},
            {QStringLiteral("TASK_SESSION_LOCK"), 7},
            {QStringLiteral("TASK_SESSION_UNLOCK"), 8},
            {QStringLiteral("TASK_COMPATIBILITY_V1"), 1},
            {QStringLiteral("TASK_COMPATIBILITY_V2"), 2},
            {QStringLiteral("TASK_CREATE_OR_UPDATE"), 6},
            {QStringLiteral("THREAD_PRIORITY_BELOW_NORMAL"), 7},
            {QStringLiteral("THREAD_PRIORITY_NORMAL"), 5},
            {QStringLiteral("THREAD_PRIORITY_UPPERNORMAL"), 4},
        };
        // Gives each name the power of two of its position in the list, so names within one list
        // never share a bit: SUNDAY 1, MONDAY 2, and so on up to SATURDAY 64.
        const auto bits = [&numbers](const QStringList& names) {
            for (qsizetype k = 0; k < names.size(); ++k)
                numbers.insert(names[k], qint64{1} << k);
        };
        bits({QStringLiteral("SUNDAY"), QStringLiteral("MONDAY"), QStringLiteral("TUESDAY"),
              QStringLiteral("WEDNESDAY"), QStringLiteral("THURSDAY"), QStringLiteral("FRIDAY"),
              QStringLiteral("SATURDAY")});
        bits({QStringLiteral("JANUARY"), QStringLiteral("FEBRUARY"), QStringLiteral("MARCH"),
              QStringLiteral("APRIL"), QStringLiteral("MAY"), QStringLiteral("JUNE"),
              QStringLiteral("JULY"), QStringLiteral("AUGUST"), QStringLiteral("SEPTEMBER"),
              QStringLiteral("OCTOBER"), QStringLiteral("NOVEMBER"), QStringLiteral("DECEMBER")});
        // DAY_1 to DAY_31 take bits 0 to 30, so DAY_31 is 1 << 30.
        QStringList days;
        for (int day = 1; day <= 31; ++day)
            days << QStringLiteral("DAY_%1").arg(day);
        bits(days);
        // Every list restarts at bit 0, so one number can stand for several names: JANUARY,
        // SUNDAY, DAY_1 and WEEK_1 are all 1. Which meaning applies follows only from the setting
        // the value is given for.
        bits({QStringLiteral("WEEK_1"), QStringLiteral("WEEK_2"), QStringLiteral("WEEK_3"),
              QStringLiteral("WEEK_4")});
        return numbers;
    }();
    return table;
}

// Only these four settings hold bit sets and are split at commas. In any other value a comma stays
// part of the single item.
bool isList(const QString& name) {
    return name == u"TRIGGERDAYSOFWEEK" || name == u"TRIGGERDAYSOFMONTH" ||
           name == u"TRIGGERMONTHSOFYEAR" || name == u"TRIGGERWEEKSOFMONTH";
}

// The lookup ignores letter case on the trimmed item. An item that is no constant comes back
// trimmed but otherwise unchanged, so plain numbers and free text pass through.
QString translatedItem(const QString& item) {
    const QString trimmed = item.trimmed();
    const auto constant = constants().constFind(trimmed.toUpper());
    return constant == constants().cend() ? trimmed : QString::number(*constant);
}

// The whole text must read as a signed 64-bit decimal number: "" and "3.5" give none.
std::optional<qint64> wholeNumber(const QString& text) {
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// Compares in upper case, so "true" and "Yes" match, and "-1" also counts as true. Anything else,
// empty text included, gives none, and the caller throws.
std::optional<QString> booleanText(const QString& text) {
    const QString upper = text.toUpper();
    if (upper == u"1" || upper == u"-1" || upper == u"TRUE" || upper == u"YES")
        return QStringLiteral("1");
    if (upper == u"0" || upper == u"FALSE" || upper == u"NO")
        return QStringLiteral("0");
    return std::nullopt;
}

// The forms a description writes a moment in; the scheduler wants ISO 8601 without a zone.
std::optional<QString> schedulerTime(const QString& text) {
    // The C locale keeps the AM/PM markers and the digits independent of the machine's locale. The
    // formats are tried in order and the first that yields a valid moment wins. A 12-hour time
    // with PM comes out in 24-hour form, and a format without seconds gives ":00".
    const QLocale c = QLocale::c();
    for (const char* format :
         {"yyyy-MM-ddTHH:mm:ss", "yyyy-MM-ddTHH:mm", "yyyy-MM-dd HH:mm:ss", "yyyy-MM-dd HH:mm",
          "M/d/yyyy h:mm:ss AP", "M/d/yyyy h:mm AP", "M/d/yyyy H:mm:ss", "M/d/yyyy H:mm"}) {
        const QDateTime moment = c.toDateTime(text, QString::fromLatin1(format));
        if (moment.isValid())
            return moment.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    return std::nullopt;
}

} // namespace

// Trims and upper-cases first, so " taskname " finds TASKNAME.
std::optional<TaskSettingKind> taskSettingKind(const QString& name) {
    const auto kind = kinds().constFind(name.trimmed().toUpper());
    return kind == kinds().cend() ? std::nullopt : std::optional(*kind);
}

// Example: TRIGGERDAYSOFWEEK "Monday, FRIDAY" splits into "Monday" and " FRIDAY". These translate
// to 2 and 32, and the result is "34".
QString translateTaskValue(const QString& name, const QString& value) {
    const QString upper = name.trimmed().toUpper();
    if (!isList(upper))
        return translatedItem(value);
    const QStringList items = value.split(QLatin1Char(','));
    // A single item is returned without a number check: "MONDAY" gives "2", while "Mon" stays
    // "Mon" and is then rejected by translate's Number check. An empty value also lands here as
    // one empty item.
    if (items.size() == 1)
        return translatedItem(items.first());
    qint64 combined = 0;
    for (const QString& item : items) {
        const QString translated = translatedItem(item);
        const auto number = wholeNumber(translated);
        // With several items each one must be a number after translation. The empty item left by a
        // trailing comma, as in "MONDAY,", fails here too.
        if (!number)
            throw TaskSettingError(upper.toStdString() + ": '" + item.trimmed().toStdString() +
                                   "' is no day, month, week or number");
        // OR makes repeats harmless: "MONDAY,MONDAY" gives 2. A plain number item such as "3" adds
        // its bits as they are.
        combined |= *number;
    }
    return QString::number(combined);
}

// values_ is a QMap keyed by upper-case name, so a later line for the same name replaces an
// earlier one. The first value that fails its kind's check throws, and no settings are returned.
TaskSettings TaskSettings::translate(const QList<std::pair<QString, QString>>& lines,
                                     const QString& userName) {
    TaskSettings settings;
    for (const auto& [rawName, rawValue] : lines) {
        const QString name = rawName.trimmed().toUpper();
        const std::optional<TaskSettingKind> kind = taskSettingKind(name);
        // Gets the already upper-cased name, which the list check in translateTaskValue compares
        // against.
        QString translated = translateTaskValue(name, rawValue);
        // After the translation: a user called "May" stays a user, not the number 16.
        if ((name == u"USERID" || name == u"TRIGGERUSERID") &&
            translated.compare(QLatin1String("CURRENT USER"), Qt::CaseInsensitive) == 0)
            translated = userName;
        // Only builds the error; the callers throw it. The message quotes the translated value, so
        // a constant name appears as its number.
        const auto unfit = [&name, &translated](const char* kindName) {
            return TaskSettingError(name.toStdString() + ": '" + translated.toStdString() +
                                    "' is no " + kindName);
        };
        QString stored = translated;
        // A name without a kind is treated as text and stored as translated.
        switch (kind.value_or(TaskSettingKind::Text)) {
        case TaskSettingKind::Text:
            break;
        case TaskSettingKind::Number:
            if (!wholeNumber(translated))
                throw unfit("whole number");
            break;
        case TaskSettingKind::Boolean:
            // What is stored is the normalised form, not what the block wrote: "yes" is stored as
            // "1".
            stored = booleanText(translated).value_or(QString());
            if (stored.isEmpty())
                throw unfit("boolean");
            break;
        case TaskSettingKind::DateTime:
            stored = schedulerTime(translated).value_or(QString());
            if (stored.isEmpty())
                throw unfit("date and time");
            break;
        }
        settings.values_.insert(name, stored);
    }
    return settings;
}

// Reads the stored text, so a setting the block does not set gives none. So does a text setting
// holding something other than a whole number.
std::optional<qint64> TaskSettings::number(const QString& name) const {
    return wholeNumber(text(name));
}
