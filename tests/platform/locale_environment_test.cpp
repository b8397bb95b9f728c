#include "platform/locale_environment.h"

#include <gtest/gtest.h>

namespace {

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
        if (value != nullptr)
            environment.insert(QLatin1String(name), QString::fromUtf8(value));
    }
    EXPECT_EQ(localeName(LocaleCategory::Messages, environment), QString::fromUtf8(c.messages));
    EXPECT_EQ(localeName(LocaleCategory::Time, environment), QString::fromUtf8(c.time));
}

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
