/*
 * Checks that chooseLanguageBase maps a system locale, a forced language setting and a list of
 * disabled languages to the base of a block of built-in texts, a multiple of 100 such as 100 for
 * English or 400 for German. Each case turns its locale string into a system language with
 * systemLanguageFromLocale and passes that, with the two settings, to chooseLanguageBase. The
 * first suite leaves both settings empty so only the locale decides; the second varies them.
 */
#include "setup/engine/language.h"
#include "tests/setup/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// The name becomes the test's name through the name generator given to INSTANTIATE_TEST_SUITE_P,
// so it must be unique and use only letters, digits and underscores.
struct LocaleCase {
    const char* name;
    const char* locale;
    int base;
};

// Found by googletest through argument lookup; printing only the name keeps failure messages
// short.
void PrintTo(const LocaleCase& c, std::ostream* os) {
    *os << c.name;
}

class LocaleTest : public testing::TestWithParam<LocaleCase> {};

TEST_P(LocaleTest, ChoosesTheBlockOfTheSystemLanguage) {
    const LocaleCase& c = GetParam();
    // Worked cases: "es_ES@euro" gives 300 and "ja_JP.eucJP" gives 800, so codeset and modifier
    // are ignored; Chinese splits by region, zh_TW, zh_HK and zh_MO to 1000 and zh_CN and zh_SG to
    // 1100; Swedish, C, POSIX, C.UTF-8 and an empty locale fall back to 100.
    EXPECT_EQ(chooseLanguageBase({}, {}, systemLanguageFromLocale(QString::fromUtf8(c.locale))),
              c.base);
}

INSTANTIATE_TEST_SUITE_P(
    Locales, LocaleTest,
    testing::Values(
        LocaleCase{"english", "en_GB.UTF-8", 100}, LocaleCase{"french_canada", "fr_CA", 200},
        LocaleCase{"spanish_modifier", "es_ES@euro", 300}, LocaleCase{"german", "de_DE.UTF-8", 400},
        LocaleCase{"italian", "it_IT", 500}, LocaleCase{"dutch_belgium", "nl_BE.UTF-8", 600},
        LocaleCase{"portuguese_brazil", "pt_BR.UTF-8", 700},
        LocaleCase{"japanese", "ja_JP.eucJP", 800}, LocaleCase{"korean", "ko_KR", 900},
        LocaleCase{"chinese_taiwan", "zh_TW.UTF-8", 1000},
        LocaleCase{"chinese_hong_kong", "zh_HK", 1000},
        LocaleCase{"chinese_macau", "zh_MO.UTF-8", 1000},
        LocaleCase{"chinese_mainland", "zh_CN.GB18030", 1100},
        LocaleCase{"chinese_singapore", "zh_SG", 1100}, LocaleCase{"russian", "ru_RU.KOI8-R", 1200},
        LocaleCase{"language_without_texts", "sv_SE.UTF-8", 100}, LocaleCase{"c_locale", "C", 100},
        LocaleCase{"posix_locale", "POSIX", 100}, LocaleCase{"c_utf8", "C.UTF-8", 100},
        LocaleCase{"unset", "", 100}),
    [](const testing::TestParamInfo<LocaleCase>& info) { return std::string(info.param.name); });

struct ChoiceCase {
    const char* name;
    const char* useLanguage;
    const char* disableLanguage;
    const char* systemLocale;
    int base;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) {
    *os << c.name;
}

class LanguageChoiceTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(LanguageChoiceTest, HonoursUseAndDisable) {
    const ChoiceCase& c = GetParam();
    // Worked cases: " german " with fr_FR gives 400, so the use setting ignores case and
    // surrounding blanks; FRENCH both used and disabled gives 200, so use wins; CHOOSE or an
    // unknown value defers to the locale; the disable list is comma-separated, and disabling the
    // system language gives 100.
    EXPECT_EQ(chooseLanguageBase(QString::fromUtf8(c.useLanguage),
                                 QString::fromUtf8(c.disableLanguage),
                                 systemLanguageFromLocale(QString::fromUtf8(c.systemLocale))),
              c.base);
}

INSTANTIATE_TEST_SUITE_P(
    Settings, LanguageChoiceTest,
    testing::Values(
        ChoiceCase{"use_fixes_language", "GERMAN", "", "fr_FR", 400},
        ChoiceCase{"use_any_case_and_blanks", " german ", "", "fr_FR", 400},
        ChoiceCase{"use_portuguese_spelling", "PORTUGESE", "", "en_US", 700},
        ChoiceCase{"use_simplified_on_traditional_system", "CHINESE-SIMP", "", "zh_TW", 1100},
        ChoiceCase{"use_traditional", "CHINESE-TRAD", "", "en_US", 1000},
        ChoiceCase{"use_wins_over_disable", "FRENCH", "FRENCH", "en_US", 200},
        ChoiceCase{"choose_is_automatic", "CHOOSE", "", "ja_JP", 800},
        ChoiceCase{"unknown_value_is_automatic", "KLINGON", "", "ru_RU", 1200},
        ChoiceCase{"disabled_system_language_gives_english", "", "FRENCH,GERMAN", "de_AT", 100},
        ChoiceCase{"disable_any_case", "", "french", "fr_FR", 100},
        ChoiceCase{"other_language_disabled", "", "GERMAN", "fr_FR", 200},
        ChoiceCase{"traditional_disabled", "CHOOSE", "CHINESE-TRAD", "zh_HK", 100},
        ChoiceCase{"simplified_not_hit_by_traditional", "", "CHINESE-TRAD", "zh_CN", 1100}),
    [](const testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

} // namespace
