/*
 * Tests how a locale name and a decimal point are taken from environment variables. LC_ALL is read
 * first, then the category's own variable, then LANG, and a variable set to an empty value counts
 * as unset. Each case inserts only its non-null variables, so unset and empty can be told apart.
 */
#include "platform/locale_environment.h"

#include <gtest/gtest.h>

namespace {

// A null field means the variable is left out. messages and time are the names expected for those
// two categories.
struct LocaleCase {
    const char* name;
    const char* lcAll;
    const char* lcMessages;
    const char* lcTime;
    const char* lang;
    const char* messages;
    const char* time;
};

void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class LocaleNameTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleNameTest, FirstSetOfAllThenTheCategoryThenLang) {
    const LocaleCase& c = GetParam();
    QProcessEnvironment environment;
    const std::pair<const char*, const char*> variables[] = {{"LC_ALL", c.lcAll},
                                                             {"LC_MESSAGES", c.lcMessages},
                                                             {"LC_TIME", c.lcTime},
                                                             {"LANG", c.lang}};
    for (const auto& [name, value] : variables) {
        // A null value is skipped, but an empty string is inserted as an empty variable, which is
        // what the empty_is_unset case relies on.
        if (value != nullptr)
            environment.insert(QLatin1String(name), QString::fromUtf8(value));
    }
    EXPECT_EQ(localeName(LocaleCategory::Messages, environment), QString::fromUtf8(c.messages));
    EXPECT_EQ(localeName(LocaleCategory::Time, environment), QString::fromUtf8(c.time));
}

// In empty_is_unset, LC_ALL and LC_MESSAGES are present but empty, so Messages falls through to
// LANG's fr_FR while Time takes LC_TIME's en_GB. With no variables at all, both names are the
// empty string.
INSTANTIATE_TEST_SUITE_P(
    Variables, LocaleNameTest,
    testing::Values(LocaleCase{"none", nullptr, nullptr, nullptr, nullptr, "", ""},
                    LocaleCase{"lang_alone", nullptr, nullptr, nullptr, "fr_FR.UTF-8",
                               "fr_FR.UTF-8", "fr_FR.UTF-8"},
                    LocaleCase{"category_before_lang", nullptr, "de_DE.UTF-8", "en_GB.UTF-8",
                               "fr_FR", "de_DE.UTF-8", "en_GB.UTF-8"},
                    LocaleCase{"all_before_everything", "ja_JP.UTF-8", "de_DE", "en_GB", "fr_FR",
                               "ja_JP.UTF-8", "ja_JP.UTF-8"},
                    LocaleCase{"empty_is_unset", "", "", "en_GB", "fr_FR", "fr_FR", "en_GB"}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

} // namespace

namespace {

// A null field leaves that variable unset; point is the decimal separator expected.
struct DecimalPointCase {
    const char* name;
    const char* lcAll;
    const char* lcNumeric;
    const char* lang;
    char16_t point;
};

void PrintTo(const DecimalPointCase& c, std::ostream* os) {
    *os << c.name;
}

class DecimalPointTest : public testing::TestWithParam<DecimalPointCase> {};

TEST_P(DecimalPointTest, FromAllThenNumericThenLang) {
    const DecimalPointCase& c = GetParam();
    QProcessEnvironment environment;
    const std::pair<const char*, const char*> variables[] = {
        {"LC_ALL", c.lcAll}, {"LC_NUMERIC", c.lcNumeric}, {"LANG", c.lang}};
    for (const auto& [name, value] : variables) {
        if (value != nullptr)
            environment.insert(QLatin1String(name), QString::fromUtf8(value));
    }
    // The char16_t is compared as a QChar.
    EXPECT_EQ(decimalPointFromEnvironment(environment), QChar(c.point));
}

// C, POSIX and an unknown locale all give '.'. The @euro modifier does not stop de_DE from giving
// ','. LC_NUMERIC en_US beats LANG fr_FR, and LC_ALL fr_FR beats LC_NUMERIC en_GB, giving ','.
INSTANTIATE_TEST_SUITE_P(
    Variables, DecimalPointTest,
    testing::Values(DecimalPointCase{"none", nullptr, nullptr, nullptr, u'.'},
                    DecimalPointCase{"c_locale", nullptr, nullptr, "C.UTF-8", u'.'},
                    DecimalPointCase{"posix", "POSIX", nullptr, "de_DE.UTF-8", u'.'},
                    DecimalPointCase{"unknown", nullptr, nullptr, "zz_ZZ.UTF-8", u'.'},
                    DecimalPointCase{"lang_comma", nullptr, nullptr, "de_DE.UTF-8@euro", u','},
                    DecimalPointCase{"numeric_before_lang", nullptr, "en_US.UTF-8", "fr_FR.UTF-8",
                                     u'.'},
                    DecimalPointCase{"all_before_numeric", "fr_FR.UTF-8", "en_GB", nullptr, u','}),
    [](const testing::TestParamInfo<DecimalPointCase>& info) {
        return std::string(info.param.name);
    });

} // namespace
