/*
 * Checks RegionalFormat, which writes moments, dates, times and durations as text from a date
 * pattern and a time pattern and parses such text back. It also checks the locale lookups and
 * pattern edits that feed it. Most suites are tables of cases, each with a PrintTo so GoogleTest
 * names a failing case. Pinned US-style and German-style formats fix exact texts. Other suites
 * cover tolerant parsing, rejected texts, refused patterns, patterns from locale names and
 * environment variables, and helpers that drop time-zone fields and widen two-digit years. Tests
 * touching LC_ALL, LC_TIME or LANG use a fixture that saves and restores them.
 */
#include "platform/date_time_pattern.h"
#include "platform/regional_format.h"

#include <QLocale>
#include <QSet>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Twelve-hour form with an AM/PM marker and no padding on month, day or hour, so 14:07:09 on March
// 5 writes "3/5/2024 2:07:09 PM".
RegionalFormat usFormat() {
    return RegionalFormat("M/d/yyyy", "h:mm:ss AP");
}
// dd, MM and HH pad to two digits, so 9:05:01 on March 5 writes "05.03.2024 09:05:01".
RegionalFormat germanFormat() {
    return RegionalFormat("dd.MM.yyyy", "HH:mm:ss");
}

// The time parts default to zero, so at(2024, 12, 25) is midnight, the moment whose text leaves
// out the time.
QDateTime at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// Texts written in a pinned format, and read back from them.
struct TextCase {
    const char* name;
    // Called in each test to build the format for that case.
    RegionalFormat (*format)();
    QDateTime moment;
    const char* dateTimeText;
};

void PrintTo(const TextCase& c, std::ostream* os) {
    *os << c.name;
}

class RegionalTexts : public testing::TestWithParam<TextCase> {};

TEST_P(RegionalTexts, WritesThePinnedTextAndReadsItBack) {
    const TextCase& c = GetParam();
    const RegionalFormat format = c.format();
    const QString text = format.dateTimeText(c.moment);
    EXPECT_EQ(text, QString::fromUtf8(c.dateTimeText));
    // Besides the exact text, the full text must parse back to the moment, and the date and the
    // time must each survive their own write and parse.
    EXPECT_EQ(format.parseDateTime(text), c.moment);
    EXPECT_EQ(format.parseDate(format.dateText(c.moment.date())), c.moment.date());
    EXPECT_EQ(format.parseTime(format.timeText(c.moment.time())), c.moment.time());
}

INSTANTIATE_TEST_SUITE_P(
    PinnedFormats, RegionalTexts,
    testing::Values(
        TextCase{"UsAfternoon", usFormat, at(2024, 3, 5, 14, 7, 9), "3/5/2024 2:07:09 PM"},
        TextCase{"UsHalfPastMidnight", usFormat, at(2024, 1, 1, 0, 30, 5), "1/1/2024 12:30:05 AM"},
        TextCase{"UsNoon", usFormat, at(2024, 7, 4, 12, 0, 0), "7/4/2024 12:00:00 PM"},
        TextCase{"UsOneSecondPastMidnight", usFormat, at(2024, 12, 25, 0, 0, 1),
                 "12/25/2024 12:00:01 AM"},
        TextCase{"UsMidnightHasNoTime", usFormat, at(2024, 12, 25), "12/25/2024"},
        TextCase{"GermanAfternoon", germanFormat, at(2024, 3, 5, 14, 7, 9), "05.03.2024 14:07:09"},
        TextCase{"GermanMorning", germanFormat, at(2024, 3, 5, 9, 5, 1), "05.03.2024 09:05:01"},
        TextCase{"GermanMidnightHasNoTime", germanFormat, at(1999, 12, 31), "31.12.1999"},
        TextCase{"GermanLeapDay", germanFormat, at(2024, 2, 29, 23, 59, 59),
                 "29.02.2024 23:59:59"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegionalFormat, MidnightIsLeftOutEvenWithMillisecondsBelowOneSecond) {
    const QDateTime moment(QDate(2024, 3, 5), QTime(0, 0, 0, 400));
    // Milliseconds do not count: 400 ms past midnight still writes only the date.
    EXPECT_EQ(germanFormat().dateTimeText(moment), "05.03.2024");
}

struct DurationCase {
    const char* name;
    qint64 seconds;
    const char* german;
    const char* us;
};

void PrintTo(const DurationCase& c, std::ostream* os) {
    *os << c.name;
}

class Durations : public testing::TestWithParam<DurationCase> {};

TEST_P(Durations, ShowTheTimeOfDayOfTheSpan) {
    // The span is shown as a time of day in each format's time pattern. 3661 seconds is 1 h 1 min
    // 1 s, written "01:01:01" and "1:01:01 AM". 90000 seconds drops its whole day and shows
    // 1:00:00. A negative span shows zero.
    EXPECT_EQ(germanFormat().durationText(GetParam().seconds), GetParam().german);
    EXPECT_EQ(usFormat().durationText(GetParam().seconds), GetParam().us);
}

INSTANTIATE_TEST_SUITE_P(
    Spans, Durations,
    testing::Values(DurationCase{"Zero", 0, "00:00:00", "12:00:00 AM"},
                    DurationCase{"OneHourOneMinuteOneSecond", 3661, "01:01:01", "1:01:01 AM"},
                    DurationCase{"LastSecondOfADay", 86399, "23:59:59", "11:59:59 PM"},
                    DurationCase{"WholeDaysAreDropped", 25 * 3600, "01:00:00", "1:00:00 AM"},
                    DurationCase{"NegativeShowsZero", -5, "00:00:00", "12:00:00 AM"}),
    [](const auto& info) { return std::string(info.param.name); });

// Texts typed by hand that differ from what the format writes but mean one moment.
struct TolerantCase {
    const char* name;
    RegionalFormat (*format)();
    const char* text;
    QDateTime expected;
};

void PrintTo(const TolerantCase& c, std::ostream* os) {
    *os << c.name;
}

class TolerantParsing : public testing::TestWithParam<TolerantCase> {};

TEST_P(TolerantParsing, ReadsTheMoment) {
    const TolerantCase& c = GetParam();
    EXPECT_EQ(c.format().parseDateTime(QString::fromUtf8(c.text)), c.expected);
}

// Parsing accepts one-digit fields where the pattern pads, two-digit ones where it does not, extra
// blanks, a lower-case marker and a narrow no-break space before it. "12:00:00 AM" is hour 0.
INSTANTIATE_TEST_SUITE_P(
    HandTyped, TolerantParsing,
    testing::Values(
        TolerantCase{"OneDigitDayAndMonth", germanFormat, "5.3.2024 14:07:09",
                     at(2024, 3, 5, 14, 7, 9)},
        TolerantCase{"OneDigitHour", germanFormat, "05.03.2024 9:05:01", at(2024, 3, 5, 9, 5, 1)},
        TolerantCase{"DateAloneIsMidnight", germanFormat, "05.03.2024", at(2024, 3, 5)},
        TolerantCase{"BlanksAroundAndBetween", germanFormat, "  05.03.2024   14:07:09 ",
                     at(2024, 3, 5, 14, 7, 9)},
        TolerantCase{"LowerCasePm", usFormat, "3/5/2024 2:07:09 pm", at(2024, 3, 5, 14, 7, 9)},
        TolerantCase{"TwoDigitTwelveHour", usFormat, "03/05/2024 02:07:09 PM",
                     at(2024, 3, 5, 14, 7, 9)},
        TolerantCase{"NarrowNoBreakSpaceBeforePm", usFormat, "3/5/2024 2:07:09\u202fPM",
                     at(2024, 3, 5, 14, 7, 9)},
        TolerantCase{"TwelveAmIsMidnight", usFormat, "3/5/2024 12:00:00 AM", at(2024, 3, 5)}),
    [](const auto& info) { return std::string(info.param.name); });

struct UnparsableCase {
    const char* name;
    RegionalFormat (*format)();
    const char* text;
};

void PrintTo(const UnparsableCase& c, std::ostream* os) {
    *os << c.name;
}

class UnparsableTexts : public testing::TestWithParam<UnparsableCase> {};

TEST_P(UnparsableTexts, GiveNothing) {
    const UnparsableCase& c = GetParam();
    const QString text = QString::fromUtf8(c.text);
    // Every text here must fail all three parsers, not only parseDateTime.
    EXPECT_EQ(c.format().parseDateTime(text), std::nullopt);
    EXPECT_EQ(c.format().parseDate(text), std::nullopt);
    EXPECT_EQ(c.format().parseTime(text), std::nullopt);
}

// A year needs four digits and the date must exist. Seconds are required, the whole text must be
// used, and a blank must separate date and time. A marker with hour 13, a missing marker, month 13
// and digits outside ASCII are all refused.
INSTANTIATE_TEST_SUITE_P(
    Rejected, UnparsableTexts,
    testing::Values(UnparsableCase{"Empty", germanFormat, ""},
                    UnparsableCase{"Word", germanFormat, "yesterday"},
                    UnparsableCase{"TwoDigitYear", germanFormat, "05.03.24"},
                    UnparsableCase{"NoSuchDay", germanFormat, "31.02.2024"},
                    UnparsableCase{"HourPastDay", germanFormat, "05.03.2024 25:00:00"},
                    UnparsableCase{"SecondsMissing", germanFormat, "05.03.2024 14:07"},
                    UnparsableCase{"TrailingText", germanFormat, "05.03.2024 14:07:09 x"},
                    UnparsableCase{"NoBlankBeforeTime", germanFormat, "05.03.202414:07:09"},
                    UnparsableCase{"OtherFormat", germanFormat, "3/5/2024 2:07:09 PM"},
                    UnparsableCase{"ThreeDigitDay", germanFormat, "005.03.2024"},
                    UnparsableCase{"ArabicIndicDigits", germanFormat, "٠٥.٠٣.٢٠٢٤"},
                    UnparsableCase{"PmWithAfternoonHour", usFormat, "3/5/2024 13:07:09 PM"},
                    UnparsableCase{"AmPmMissing", usFormat, "3/5/2024 2:07:09"},
                    UnparsableCase{"MonthThirteen", usFormat, "13/5/2024"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegionalFormat, ReadsTheObjectsOwnAmPmTextsOnly) {
    // The third and fourth arguments replace the AM and PM texts for both writing and reading, so
    // the English "PM" no longer parses.
    const RegionalFormat korean("yyyy. M. d.", "AP h:mm:ss", "오전", "오후");
    EXPECT_EQ(korean.timeText(QTime(15, 4, 5)), "오후 3:04:05");
    EXPECT_EQ(korean.parseTime(u"오전 3:04:05"), QTime(3, 4, 5));
    EXPECT_EQ(korean.parseTime(u"PM 3:04:05"), std::nullopt);
}

TEST(RegionalFormat, ALongerAmPmTextBeginningWithTheOtherIsTold) {
    const RegionalFormat format("yyyy-MM-dd", "h:mm:ss AP", "a", "ab");
    // When one marker starts the other, the longer one must win. "ab" reads as the afternoon text
    // and gives 15:04:05, while "a" alone gives 3:04:05.
    EXPECT_EQ(format.parseTime(u"3:04:05 ab"), QTime(15, 4, 5));
    EXPECT_EQ(format.parseTime(u"3:04:05 a"), QTime(3, 4, 5));
}

TEST(RegionalFormat, QuotedTextIsLiteral) {
    // Quoted words are written as literals and must match exactly when read, so the d in 'day' is
    // not a day field.
    const RegionalFormat format("'day' d 'of' M yyyy", "H 'h' mm 'min' ss 's'");
    const QDateTime moment = at(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(format.dateTimeText(moment), "day 5 of 3 2024 7 h 08 min 09 s");
    EXPECT_EQ(format.parseDateTime(format.dateTimeText(moment)), moment);
}

TEST(RegionalFormat, NumbersWithoutSeparatorsAreToldApartByTheirWidths) {
    // Without separators, the field widths split the text: "20240305" reads as 4 + 2 + 2 digits.
    const RegionalFormat format("yyyyMMdd", "HHmmss");
    const QDateTime moment = at(2024, 3, 5, 7, 8, 9);
    EXPECT_EQ(format.dateTimeText(moment), "20240305 070809");
    EXPECT_EQ(format.parseDateTime(u"20240305 070809"), moment);
}

TEST(RegionalFormat, TwoDigitYearsAreWidened) {
    // shortDateFormat reports the pattern after widening, not the one given.
    EXPECT_EQ(RegionalFormat("M/d/yy", "HH:mm:ss").shortDateFormat(), "M/d/yyyy");
}

TEST(RegionalFormat, RefusesFormatsThatCannotBeReadBack) {
    // The constructor throws std::invalid_argument for month names (MMM), weekday names (dddd) and
    // a lone y in the date. It does the same for a time-zone field, milliseconds or hhh in the
    // time.
    for (const char* date : {"d MMM yyyy", "dddd, d.M.yyyy", "d.M.y"}) {
        EXPECT_THROW(RegionalFormat(date, "HH:mm:ss"), std::invalid_argument) << date;
    }
    for (const char* time : {"HH:mm:ss t", "HH:mm:ss.zzz", "hhh:mm"}) {
        EXPECT_THROW(RegionalFormat("yyyy-MM-dd", time), std::invalid_argument) << time;
    }
}

struct LocaleCase {
    const char* name;
    const char* localeName;
    const char* shortDate;
    const char* longTime;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class LocaleFormats : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleFormats, GiveTheReadableFormats) {
    const RegionalFormat format = RegionalFormat::forLocaleName(GetParam().localeName);
    EXPECT_EQ(format.shortDateFormat(), QString::fromUtf8(GetParam().shortDate));
    EXPECT_EQ(format.longTimeFormat(), QString::fromUtf8(GetParam().longTime));
}

// C, POSIX, empty and unknown names all give yyyy-MM-dd and HH:mm:ss. Encoding suffixes and @
// modifiers do not stop a match. Where a case name points to a zone field, the expected pattern
// has none. The Korean long time keeps its literal letters between the fields.
INSTANTIATE_TEST_SUITE_P(
    Names, LocaleFormats,
    testing::Values(LocaleCase{"C", "C", "yyyy-MM-dd", "HH:mm:ss"},
                    LocaleCase{"Posix", "POSIX", "yyyy-MM-dd", "HH:mm:ss"},
                    LocaleCase{"CUtf8", "C.UTF-8", "yyyy-MM-dd", "HH:mm:ss"},
                    LocaleCase{"Empty", "", "yyyy-MM-dd", "HH:mm:ss"},
                    LocaleCase{"Unknown", "xx_YY.UTF-8", "yyyy-MM-dd", "HH:mm:ss"},
                    LocaleCase{"UnitedStates", "en_US.UTF-8", "M/d/yyyy", "h:mm:ss AP"},
                    LocaleCase{"Germany", "de_DE.UTF-8", "dd.MM.yyyy", "HH:mm:ss"},
                    LocaleCase{"GermanyWithModifier", "de_DE@euro", "dd.MM.yyyy", "HH:mm:ss"},
                    LocaleCase{"ZoneBeforeTime", "zh_CN.UTF-8", "yyyy/M/d", "HH:mm:ss"},
                    LocaleCase{"Korea", "ko_KR.UTF-8", "yyyy. M. d.", "AP h시 m분 s초"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RegionalFormat, EveryKnownLocaleReadsBackWhatItWrites) {
    const QDateTime moments[] = {at(2024, 3, 5, 14, 7, 9), at(2031, 11, 28, 0, 0, 1),
                                 at(2024, 12, 31, 12, 59, 59), at(2024, 1, 9)};
    // Collecting names in a QSet tests each name once, even where several matching locales share a
    // name.
    QSet<QString> names;
    for (const QLocale& locale : QLocale::matchingLocales(QLocale::AnyLanguage, QLocale::AnyScript,
                                                          QLocale::AnyTerritory)) {
        names.insert(locale.name());
    }
    for (const QString& name : names) {
        // Every moment in the list is written and parsed with every locale's format. The list
        // covers an afternoon, one second past midnight, 12:59:59 and a bare midnight.
        const RegionalFormat format = RegionalFormat::forLocaleName(name);
        for (const QDateTime& moment : moments) {
            const QString text = format.dateTimeText(moment);
            EXPECT_EQ(format.parseDateTime(text), moment) << qPrintable(name + ": " + text);
        }
    }
}

// Saves and restores the locale variables around each test.
class EnvironmentLocale : public testing::Test {
protected:
    // Each variable is saved, then unset, so every test starts with none of them set and the
    // machine's own locale cannot steer the result.
    void SetUp() override {
        for (const char* name : kVariables) {
            saved_.push_back(qgetenv(name));
            qunsetenv(name);
        }
    }
    void TearDown() override {
        for (std::size_t i = 0; i < std::size(kVariables); ++i) {
            // saved_ was filled in kVariables order, so the same index finds each saved value.
            qputenv(kVariables[i], saved_[i]);
        }
    }
    // The order here is the order fromEnvironment consults them, as the tests below show.
    static constexpr const char* kVariables[] = {"LC_ALL", "LC_TIME", "LANG"};
    std::vector<QByteArray> saved_;
};

TEST_F(EnvironmentLocale, TheFirstVariableSetWins) {
    qputenv("LC_TIME", "de_DE.UTF-8");
    qputenv("LANG", "en_US.UTF-8");
    // LC_TIME is set and LC_ALL is not, so LC_TIME beats LANG. Once LC_ALL is set, it beats both.
    EXPECT_EQ(RegionalFormat::fromEnvironment().shortDateFormat(), "dd.MM.yyyy");
    qputenv("LC_ALL", "en_US.UTF-8");
    EXPECT_EQ(RegionalFormat::fromEnvironment().shortDateFormat(), "M/d/yyyy");
}

TEST_F(EnvironmentLocale, EmptyVariablesAreSkipped) {
    qputenv("LC_ALL", "");
    qputenv("LANG", "de_DE.UTF-8");
    // An empty LC_ALL is passed over, and the next variable that is set, LANG, decides.
    EXPECT_EQ(RegionalFormat::fromEnvironment().shortDateFormat(), "dd.MM.yyyy");
}

TEST_F(EnvironmentLocale, NoneSetGivesTheCFormats) {
    const RegionalFormat format = RegionalFormat::fromEnvironment();
    EXPECT_EQ(format.shortDateFormat(), "yyyy-MM-dd");
    EXPECT_EQ(format.longTimeFormat(), "HH:mm:ss");
}

struct FormatEditCase {
    const char* name;
    const char* format;
    const char* expected;
};

void PrintTo(const FormatEditCase& c, std::ostream* os) {
    *os << c.name;
}

class TimeZoneRemoval : public testing::TestWithParam<FormatEditCase> {};

TEST_P(TimeZoneRemoval, LeavesTheTime) {
    // Time-zone fields are removed together with the blank, comma, parentheses or brackets around
    // them. A quoted t stays, and a doubled quote inside quotes stays part of the quoted text.
    EXPECT_EQ(withoutTimeZone(QString::fromUtf8(GetParam().format)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    LocaleTimes, TimeZoneRemoval,
    testing::Values(FormatEditCase{"After", "h:mm:ss AP t", "h:mm:ss AP"},
                    FormatEditCase{"Before", "t HH:mm:ss", "HH:mm:ss"},
                    FormatEditCase{"InParentheses", "H:mm:ss (t)", "H:mm:ss"},
                    FormatEditCase{"InBrackets", "APh:mm:ss [t]", "APh:mm:ss"},
                    FormatEditCase{"AfterComma", "h:mm:ss AP, t", "h:mm:ss AP"},
                    FormatEditCase{"LongName", "HH:mm:ss tttt", "HH:mm:ss"},
                    FormatEditCase{"QuotedTKept", "'Klockan' H.mm:ss (t)", "'Klockan' H.mm:ss"},
                    FormatEditCase{"QuoteInsideQuotes", "HH 'o''t' mm t", "HH 'o''t' mm"}),
    [](const auto& info) { return std::string(info.param.name); });

class YearWidening : public testing::TestWithParam<FormatEditCase> {};

TEST_P(YearWidening, WidensOnlyTwoDigitYears) {
    // Only unquoted yy becomes yyyy. Existing yyyy and quoted 'yy' are left as they are.
    EXPECT_EQ(withFourDigitYears(QString::fromUtf8(GetParam().format)),
              QString::fromUtf8(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(LocaleDates, YearWidening,
                         testing::Values(FormatEditCase{"TwoDigits", "M/d/yy", "M/d/yyyy"},
                                         FormatEditCase{"FourDigits", "dd.MM.yyyy", "dd.MM.yyyy"},
                                         FormatEditCase{"YearFirst", "yy. M. d.", "yyyy. M. d."},
                                         FormatEditCase{"QuotedKept", "'yy' d.MM.yy 'г'.",
                                                        "'yy' d.MM.yyyy 'г'."}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
