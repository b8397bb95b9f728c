// The next reminder due and its firing on the fake clock, and what the message window does with
// the reminder that fired.
#include "tests/reminders/reminder_fixture.h"

#include "platform/error.h"

#include <QDir>
#include <QFile>

#include <string>
#include <vector>

namespace {

// One reminder row for the fixture's add: a date text in dd.MM.yyyy HH:mm:ss, a name and the
// Enabled flag.
struct Row {
    const char* date;
    const char* name;
    bool enabled;
};

// Rows to add, and the name and date that refresh must show, "n/a" for both when nothing is due.
struct RefreshCase {
    const char* name;
    std::vector<Row> rows;
    const char* nextName;
    const char* nextDate;
};

void PrintTo(const RefreshCase& c, std::ostream* out) {
    *out << c.name;
}

class NextReminder : public ReminderFixture, public testing::WithParamInterface<RefreshCase> {};

TEST_P(NextReminder, IsTheEarliestEnabledMomentAndTheLaterRowAmongEqualOnes) {
    for (const Row& row : GetParam().rows) {
        add(QString::fromUtf8(row.date), QString::fromUtf8(row.name), row.enabled);
    }
    int refreshes = 0;
    // One refresh gives exactly one refreshed signal, whatever the rows.
    QObject::connect(&alerts, &ReminderAlerts::refreshed, [&] { ++refreshes; });
    alerts.refresh();
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(alerts.name(), GetParam().nextName);
    EXPECT_EQ(alerts.date(), GetParam().nextDate);
    // A shown date both arms the reminder and turns checking on; "n/a" leaves both off.
    const bool armed = alerts.date() != "n/a";
    EXPECT_EQ(alerts.armed(), armed);
    EXPECT_EQ(alerts.checking(), armed);
}

// Undated and disabled rows are passed over, and the earliest enabled moment wins wherever its row
// is. A tie goes to the later row, and a moment already past is still armed.
INSTANTIATE_TEST_SUITE_P(
    Cases, NextReminder,
    testing::Values(RefreshCase{"NoRows", {}, "n/a", "n/a"},
                    RefreshCase{"OnlyDisabledOrUndated",
                                {{"02.03.2026 09:00:00", "off", false}, {"", "undated", true}},
                                "n/a",
                                "n/a"},
                    RefreshCase{"EarliestWinsWhateverItsRow",
                                {{"05.03.2026 09:00:00", "later", true},
                                 {"04.03.2026 23:59:59", "earliest", true},
                                 {"04.03.2026 09:00:00", "disabled", false},
                                 {"", "undated", true}},
                                "earliest",
                                "04.03.2026 23:59:59"},
                    // Compared as moments, not as texts: "10.01." sorts before "09.03." as a text.
                    RefreshCase{"MomentsNotTexts",
                                {{"10.01.2027 08:00:00", "next year", true},
                                 {"09.03.2026 08:00:00", "next week", true}},
                                "next week",
                                "09.03.2026 08:00:00"},
                    RefreshCase{"LaterRowAmongEqualMoments",
                                {{"03.03.2026 09:00:00", "first", true},
                                 {"03.03.2026 09:00:00", "second", true},
                                 {"04.03.2026 09:00:00", "third", true}},
                                "second",
                                "03.03.2026 09:00:00"},
                    RefreshCase{"OverdueIsArmed",
                                {{"03.03.2026 09:00:00", "future", true},
                                 {"01.01.2020 00:00:00", "overdue", true}},
                                "overdue",
                                "01.01.2020 00:00:00"}),
    [](const auto& info) { return std::string(info.param.name); });

using ReminderAlertsTest = ReminderFixture;

TEST_F(ReminderAlertsTest, ARefreshWithoutEnabledRemindersDisarms) {
    // add returns the new row's index, which is used to rewrite that row.
    const int row = add(QStringLiteral("02.03.2026 09:00:00"), QStringLiteral("a"));
    alerts.refresh();
    ASSERT_TRUE(alerts.armed());
    // Same date and name, with Enabled false and no comment.
    store.setReminder(row, {QStringLiteral("02.03.2026 09:00:00"), QStringLiteral("a"), false, {}});
    alerts.refresh();
    EXPECT_FALSE(alerts.armed());
    EXPECT_FALSE(alerts.checking());
    EXPECT_EQ(alerts.name(), "n/a");
    EXPECT_EQ(alerts.date(), "n/a");
}

TEST_F(ReminderAlertsTest, AReminderDueIn90SecondsFiresOnceUntilTheNextRefresh) {
    // The reminder is due 90 seconds after the fixture clock's moment; the comment keeps its CR
    // LF.
    add(QStringLiteral("02.03.2026 08:01:30"), QStringLiteral("Tea"), true,
        QStringLiteral("green\r\nno sugar"));
    alerts.refresh();
    clock.advance(89);
    // One second early nothing fires, and checking stays on.
    EXPECT_FALSE(alerts.check());
    EXPECT_TRUE(alerts.checking());

    clock.advance(1);
    const std::optional<Reminder> fired = alerts.check();
    ASSERT_TRUE(fired);
    // The fired copy comes back with Enabled false and the row's own comment.
    EXPECT_EQ(*fired, (Reminder{QStringLiteral("02.03.2026 08:01:30"), QStringLiteral("Tea"), false,
                                QStringLiteral("green\r\nno sugar")}));
    EXPECT_TRUE(store.reminder(0).enabled) << "firing changes no row";
    EXPECT_FALSE(alerts.checking());
    EXPECT_TRUE(alerts.armed()) << "the display shows it until the next refresh";
    clock.advance(5);
    // Checking is off after firing, so later checks return nothing.
    EXPECT_FALSE(alerts.check());

    // Closing the message window without a change arms it again: it fires at the next check.
    alerts.refresh();
    // The row is still enabled and now overdue, so refresh arms it and the next check fires at
    // once.
    EXPECT_TRUE(alerts.check());
}

TEST_F(ReminderAlertsTest, TwoRemindersDueTogetherFireLaterRowFirstThenTheOther) {
    // Both are due at the clock's moment, so the first check fires.
    add(QStringLiteral("02.03.2026 08:00:00"), QStringLiteral("first row"));
    add(QStringLiteral("02.03.2026 08:00:00"), QStringLiteral("second row"));
    alerts.refresh();
    std::optional<Reminder> fired = alerts.check();
    ASSERT_TRUE(fired);
    EXPECT_EQ(fired->name, "second row");

    // OK without Enabled stores it disabled: it never fires again, and the other one does.
    ASSERT_TRUE(alerts.storeFired(*fired));
    EXPECT_FALSE(store.reminder(1).enabled);
    alerts.refresh();
    fired = alerts.check();
    ASSERT_TRUE(fired);
    EXPECT_EQ(fired->name, "first row");
    ASSERT_TRUE(alerts.storeFired(*fired));
    alerts.refresh();
    EXPECT_FALSE(alerts.armed());
    // One line per row: date, name, True or False, then the comment, empty here.
    EXPECT_EQ(stored(), fileBytes({"02.03.2026 08:00:00,first row,False,",
                                   "02.03.2026 08:00:00,second row,False,"}));
}

TEST_F(ReminderAlertsTest, FiringShowsTheLastOfRowsThatShareNameAndMoment) {
    add(QStringLiteral("02.03.2026 08:00:00"), QStringLiteral("twin"), true, QStringLiteral("one"));
    add(QStringLiteral("02.03.2026 08:00:00"), QStringLiteral("twin"), false,
        QStringLiteral("two"));
    alerts.refresh();
    // The enabled row arms the moment, yet the fired reminder carries the comment of the disabled
    // last row, "two".
    const std::optional<Reminder> fired = alerts.check();
    ASSERT_TRUE(fired);
    EXPECT_EQ(fired->comment, "two");
}

TEST_F(ReminderAlertsTest, OkWritesEveryRowOfTheFiredReminderAndSavesEvenWithoutAMatch) {
    add(QStringLiteral("02.03.2026 08:00:00"), QStringLiteral("twin"));
    add(QStringLiteral("02.03.2026 08:00:00"), QStringLiteral("other"));
    add(QStringLiteral("02.03.2026 08:00:00"), QStringLiteral("twin"));
    alerts.refresh();
    ASSERT_TRUE(alerts.check());
    // A changed date, name, Enabled flag and comment for the fired twin.
    const Reminder moved{QStringLiteral("03.03.2026 08:00:00"), QStringLiteral("twin moved"), true,
                         QStringLiteral("x")};
    ASSERT_TRUE(alerts.storeFired(moved));
    // Rows 0 and 2 both matched the fired name and moment, and both take the change; the other row
    // does not.
    EXPECT_EQ(store.reminder(0), moved);
    EXPECT_EQ(store.reminder(1).name, "other");
    EXPECT_EQ(store.reminder(2), moved);

    // The rows no longer match the display; the file is written all the same.
    ASSERT_TRUE(QFile::remove(file()));
    // No row now has the fired name and moment, yet storeFired still returns true and writes the
    // file.
    ASSERT_TRUE(alerts.storeFired(moved));
    EXPECT_TRUE(QFile::exists(file()));
}

TEST_F(ReminderAlertsTest, OkWithAnEmptyNameChangesNothing) {
    add(QStringLiteral("02.03.2026 08:00:00"), QStringLiteral("a"));
    alerts.refresh();
    ASSERT_TRUE(alerts.check());
    // An empty name is refused: false, the row keeps its date, and no file is written.
    EXPECT_FALSE(alerts.storeFired({QStringLiteral("03.03.2026 08:00:00"), QString(), true, {}}));
    EXPECT_EQ(store.reminder(0).date, "02.03.2026 08:00:00");
    EXPECT_FALSE(QFile::exists(file()));
}

// Whether the prompt is answered Yes, the pickers' moment at Delete, and whether a row goes.
struct DeleteCase {
    const char* name;
    bool answer;
    const char* date; // the pickers' moment when Delete is pressed
    bool deleted;
};

void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << c.name;
}

class DeleteFired : public ReminderFixture, public testing::WithParamInterface<DeleteCase> {};

TEST_P(DeleteFired, DeletesTheLastRowOfTheShownMomentOnlyAfterYes) {
    // Two rows share name and moment and differ only in comment, so the result shows which one
    // went.
    add(QStringLiteral("02.03.2026 08:00:00"), QStringLiteral("twin"), true, QStringLiteral("1"));
    add(QStringLiteral("02.03.2026 08:00:00"), QStringLiteral("twin"), true, QStringLiteral("2"));
    add(QStringLiteral("04.03.2026 08:00:00"), QStringLiteral("later"));
    alerts.refresh();
    ASSERT_TRUE(alerts.check());
    prompts.answers = {GetParam().answer};

    EXPECT_EQ(alerts.deleteFired(QStringLiteral("twin"), QString::fromUtf8(GetParam().date)),
              GetParam().deleted);
    // The question is asked in every case, even when the pickers' moment no longer matches.
    EXPECT_EQ(prompts.questions, QStringList{"message 0"});
    if (GetParam().deleted) {
        ASSERT_EQ(store.rowCount(), 2);
        // The later twin, with comment "2", is the one gone.
        EXPECT_EQ(store.reminder(0).comment, "1");
        EXPECT_EQ(alerts.name(), "twin") << "refreshed";
        EXPECT_TRUE(alerts.checking());
        EXPECT_EQ(stored(), fileBytes({"02.03.2026 08:00:00,twin,True,1",
                                       "04.03.2026 08:00:00,later,True,"}));
    } else {
        EXPECT_EQ(store.rowCount(), 3);
        // Nothing deleted means nothing saved.
        EXPECT_FALSE(QFile::exists(file()));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteFired,
                         testing::Values(DeleteCase{"Yes", true, "02.03.2026 08:00:00", true},
                                         DeleteCase{"No", false, "02.03.2026 08:00:00", false},
                                         DeleteCase{"PickersChanged", true, "02.03.2026 08:01:00",
                                                    false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReminderAlertsTest, ADeleteWhoseSaveFailsStillTellsWhatShowsTheRows) {
    add(QStringLiteral("02.03.2026 08:00:00"), QStringLiteral("a"));
    add(QStringLiteral("04.03.2026 08:00:00"), QStringLiteral("b"));
    alerts.refresh();
    ASSERT_TRUE(alerts.check());
    // A directory at the file's path makes the save fail.
    ASSERT_TRUE(QDir().mkpath(file()));
    // The Reminder Form's table reads the rows it was last told of.
    int shownRows = store.rowCount();
    QObject::connect(&alerts, &ReminderAlerts::refreshed, [&] { shownRows = store.rowCount(); });
    prompts.answers = {true};

    EXPECT_THROW(alerts.deleteFired(QStringLiteral("a"), QStringLiteral("02.03.2026 08:00:00")),
                 InOutError);
    // refreshed was still emitted after the row went, so a listener sees one row even though the
    // save threw.
    EXPECT_EQ(shownRows, 1);
    EXPECT_FALSE(alerts.checking()) << "nothing fires into the open message window";
}

TEST_F(ReminderAlertsTest, ADateTextThatDoesNotReadArmsNothingAndIsReported) {
    add(QStringLiteral("02.03.2026 09:00:00"), QStringLiteral("good"));
    add(QStringLiteral("someday"), QStringLiteral("bad"));
    // The bad row makes refresh throw ConvertError, and the good row is not armed either.
    EXPECT_THROW(alerts.refresh(), ConvertError);
    EXPECT_FALSE(alerts.armed());
    EXPECT_FALSE(alerts.checking());
}

} // namespace
