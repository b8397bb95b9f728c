/*
 * Checks how the settings turn stored texts into dates and times and back through a regional
 * format, and how they keep a scrambled flag for each log path. Every test builds its settings on
 * a fresh file in its own temporary folder, so no values carry over between cases.
 */
#include "tallyhour/recorder/settings.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// One row of the fallback table: the text stored under the key, if there is one, and the date and
// time it must read back as.
struct DateTimeCase {
    const char* name;
    std::optional<QString> stored; // nothing: the key is missing
    QDate date;                    // expected, with 2000-01-01 as the default
    QTime time;                    // expected, with 08:00:00 as the default
};

const QDate kDefaultDate(2000, 1, 1);
const QTime kDefaultTime(8, 0);

const DateTimeCase kDateTimeCases[] = {
    {"Missing", std::nullopt, kDefaultDate, kDefaultTime},
    {"Empty", QString(), kDefaultDate, kDefaultTime},
    {"Unparsable", QStringLiteral("31.13.x"), kDefaultDate, kDefaultTime},
    {"Date", QStringLiteral("2024-03-05"), QDate(2024, 3, 5), kDefaultTime},
    {"Time", QStringLiteral("17:45:09"), kDefaultDate, QTime(17, 45, 9)},
};

class SettingsDateTimeTest : public testing::TestWithParam<DateTimeCase> {};

TEST_P(SettingsDateTimeTest, FallsBackToTheDefault) {
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("tallyhour.ini")),
                      RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")));
    const DateTimeCase& c = GetParam();
    // The key is written as Value and read below as value and VALUE, so the case passes only if
    // key lookup ignores letter case.
    if (c.stored)
        settings.setText(QStringLiteral("Value"), *c.stored);
    // A text that holds only a date still falls back for the time, and the reverse. An empty or
    // unparsable text falls back for both.
    EXPECT_EQ(settings.date(QStringLiteral("value"), kDefaultDate), c.date);
    EXPECT_EQ(settings.time(QStringLiteral("VALUE"), kDefaultTime), c.time);
}

INSTANTIATE_TEST_SUITE_P(Cases, SettingsDateTimeTest, testing::ValuesIn(kDateTimeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Settings, DatesAndTimesAreRegionalTexts) {
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("tallyhour.ini")),
                      RegionalFormat(QStringLiteral("dd.MM.yyyy"), QStringLiteral("H:mm:ss")));
    settings.setDate(QStringLiteral("LastDate"), QDate(2024, 3, 5));
    settings.setTime(QStringLiteral("DailyLimit"), QTime(7, 30));
    // The stored text follows the given formats: H writes 7 with no leading zero, while dd and MM
    // pad to two digits.
    EXPECT_EQ(settings.text(QStringLiteral("LastDate")), QStringLiteral("05.03.2024"));
    EXPECT_EQ(settings.text(QStringLiteral("DailyLimit")), QStringLiteral("7:30:00"));
    EXPECT_EQ(settings.date(QStringLiteral("LastDate"), {}), QDate(2024, 3, 5));
    EXPECT_EQ(settings.time(QStringLiteral("DailyLimit"), {}), QTime(7, 30));
}

TEST(Settings, DbCryptFlagsAreKeptPerPath) {
    QTemporaryDir dir;
    Settings settings(dir.filePath(QStringLiteral("tallyhour.ini")),
                      RegionalFormat(QStringLiteral("yyyy-MM-dd"), QStringLiteral("HH:mm:ss")));
    const QString scrambled = QStringLiteral("/home/me/my logs/work.tly");
    const QString plain = QStringLiteral("/home/me/plain.tly");
    settings.setDbCrypt(scrambled, true);
    settings.setDbCrypt(plain, false);
    EXPECT_TRUE(settings.dbCrypt(scrambled));
    EXPECT_FALSE(settings.dbCrypt(plain));
    EXPECT_TRUE(settings.hasDbCrypt(plain));
    EXPECT_FALSE(settings.hasDbCrypt(QStringLiteral("/home/me/other.tly")));
    // The flag for a path is kept apart from ordinary keys, so looking the path up as a plain key
    // finds nothing.
    EXPECT_FALSE(settings.exists(QStringLiteral("/home/me/plain.tly")));
}

} // namespace
