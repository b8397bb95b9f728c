// The reminder file "reminder.tlr": what a save writes, what a load reads, and files that do not
// load, which stay on disk as they were.
#include "tests/reminders/reminder_fixture.h"

#include "platform/error.h"
#include "ui/grid/grid_text_file.h"

#include <QDir>
#include <QFile>

#include <string>

namespace {

using ReminderStoreTest = ReminderFixture;

// Three rows: the middle one is disabled, with a quoted comma name and a two-line comment, and the
// third reuses the first's name at another moment.
TEST_F(ReminderStoreTest, SavesEveryRowAsALineOfTheGridTextAndLoadsItBack) {
    add(QStringLiteral("02.03.2026 00:00:00"), QStringLiteral("Midnight"));
    add(QStringLiteral("05.03.2026 14:30:00"), QStringLiteral("Call \"Bob\", then mail"), false,
        QStringLiteral("first line\r\nsecond line"));
    add(QStringLiteral("05.03.2026 14:30:00"), QStringLiteral("Midnight"));
    store.save();

    // Each row is one grid line: the date text, the name, True or False, and the comment with CR
    // LF written as '|'. A name containing a comma or quote is quoted, with its quotes doubled.
    EXPECT_EQ(stored(), fileBytes({"02.03.2026 00:00:00,Midnight,True,",
                                   "05.03.2026 14:30:00,\"Call \"\"Bob\"\", then mail\",False,"
                                   "first line|second line",
                                   "05.03.2026 14:30:00,Midnight,True,"}));

    // A second store on the same file reads the rows back equal, and memoText gives the comment
    // with LF line ends.
    ReminderStore again(file());
    ASSERT_TRUE(again.load(format));
    ASSERT_EQ(again.rowCount(), 3);
    for (int row = 0; row < 3; ++row) {
        EXPECT_EQ(again.reminder(row), store.reminder(row)) << row;
    }
    EXPECT_EQ(memoText(again.reminder(1).comment), "first line\nsecond line");
}

TEST_F(ReminderStoreTest, ReadsEnabledAsTrueForOneOrTrueInAnyCase) {
    // Only '1' and 'TRUE' read as enabled; 'yes', '0' and an empty field all read as disabled.
    writeLines({"02.03.2026 09:00:00,a,1,", "02.03.2026 09:00:00,b,TRUE,",
                "02.03.2026 09:00:00,c,yes,", "02.03.2026 09:00:00,d,0,",
                "02.03.2026 09:00:00,e,,"});
    ASSERT_TRUE(store.load(format));
    QList<bool> enabled;
    for (int row = 0; row < store.rowCount(); ++row) {
        enabled << store.reminder(row).enabled;
    }
    EXPECT_EQ(enabled, QList<bool>({true, true, false, false, false}));
}

TEST_F(ReminderStoreTest, AMissingFileLeavesTheRowsAsTheyAre) {
    add(QStringLiteral("02.03.2026 09:00:00"), QStringLiteral("kept"));
    // With no file, load returns false, keeps the row in memory and creates no file.
    EXPECT_FALSE(store.load(format));
    EXPECT_EQ(names(), QStringList{"kept"});
    EXPECT_FALSE(QFile::exists(file()));
}

TEST_F(ReminderStoreTest, ALoadReplacesTheRowsAndAcceptsAnEmptyDate) {
    add(QStringLiteral("02.03.2026 09:00:00"), QStringLiteral("old"));
    // An empty date field loads, and so does a one-digit hour against the HH pattern; the loaded
    // rows replace 'old'.
    writeLines({",undated,True,", "03.03.2026 9:05:00,new,True,"});
    ASSERT_TRUE(store.load(format));
    EXPECT_EQ(names(), QStringList({"undated", "new"}));
}

struct BadFile {
    const char* name;
    QStringList lines;
    // Expected Error::className() of the thrown error.
    const char* errorClass;
    // Text that must appear somewhere in what().
    const char* message;
};

void PrintTo(const BadFile& file, std::ostream* out) {
    *out << file.name;
}

class UnreadableReminderFile : public ReminderFixture,
                               public testing::WithParamInterface<BadFile> {};

// Once a load has failed, saves throw InOutError and leave the bad file's bytes as they were,
// while rows added meanwhile stay in memory. Saves write again only after the file has been
// renamed away.
TEST_P(UnreadableReminderFile, IsToldLoadsNothingAndIsNeverWrittenOver) {
    const QByteArray bytes = fileBytes(GetParam().lines);
    support::writeFileBytes(file(), bytes);
    add(QStringLiteral("02.03.2026 09:00:00"), QStringLiteral("before"));

    try {
        store.load(format);
        FAIL() << "loaded";
    } catch (const Error& error) {
        EXPECT_STREQ(error.className(), GetParam().errorClass);
        EXPECT_NE(std::string(error.what()).find(GetParam().message), std::string::npos)
            << error.what();
    }
    // A failed load replaces no rows.
    EXPECT_EQ(names(), QStringList{"before"});

    // A change made afterwards stays in memory; the file keeps the user's reminders.
    add(QStringLiteral("02.03.2026 10:00:00"), QStringLiteral("after"));
    EXPECT_THROW(store.save(), InOutError);
    EXPECT_EQ(stored(), bytes);
    EXPECT_EQ(names(), QStringList({"before", "after"}));

    // Once the user has moved the file away, saves write again.
    ASSERT_TRUE(QFile::rename(file(), file() + QStringLiteral(".bad")));
    store.save();
    EXPECT_EQ(stored(),
              fileBytes({"02.03.2026 09:00:00,before,True,", "02.03.2026 10:00:00,after,True,"}));
}

// A fifth field gives GridError. An ISO date, a word and 31 February all give ConvertError naming
// the line, even on a disabled row.
INSTANTIATE_TEST_SUITE_P(
    Files, UnreadableReminderFile,
    testing::Values(BadFile{"TooManyFields",
                            {"02.03.2026 09:00:00,a,True,", "02.03.2026 09:00:00,b,True,c,extra"},
                            "GridError",
                            "Cell out of bounds"},
                    BadFile{"DateOfAnotherRegion",
                            {"02.03.2026 09:00:00,a,True,", "2026-03-02 09:00:00,b,True,"},
                            "ConvertError",
                            "line 2: '2026-03-02 09:00:00' is not a valid date and time"},
                    BadFile{"DateEditedByHand", {"tomorrow,a,True,"}, "ConvertError", "'tomorrow'"},
                    BadFile{"DisabledRowWithBadDate",
                            {"31.02.2026 09:00:00,a,False,"},
                            "ConvertError",
                            "line 1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ReminderStoreTest, AFailedSaveKeepsTheRowsAndTheNextSaveWritesThem) {
    // A directory at the file's path makes the write fail; after it is removed, the next save
    // writes the row kept in memory.
    ASSERT_TRUE(QDir().mkpath(file()));
    add(QStringLiteral("02.03.2026 09:00:00"), QStringLiteral("kept"));
    EXPECT_THROW(store.save(), InOutError);
    EXPECT_EQ(names(), QStringList{"kept"});
    ASSERT_TRUE(QDir().rmdir(file()));
    store.save();
    EXPECT_EQ(stored(), fileBytes({"02.03.2026 09:00:00,kept,True,"}));
}

} // namespace
