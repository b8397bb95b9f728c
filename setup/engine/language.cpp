/*
 * Picks the language base of the string table from the system locale and the description's
 * language settings. A locale name is cut down to a language code and a region, the code table
 * gives the primary number, and for Chinese the region gives the sub-language. Those numbers map
 * to a base. A fixed USELANGUAGE name wins over the system language, and English is the last
 * resort.
 */
#include "setup/engine/language.h"

#include <array>

namespace {

struct LanguageName {
    const char* name; // as USELANGUAGE and DISABLELANGUAGE write it
    int base;
};

constexpr std::array<LanguageName, 12> kLanguages{{
    {"ENGLISH", 100},
    {"FRENCH", 200},
    {"SPANISH", 300},
    {"GERMAN", 400},
    {"ITALIAN", 500},
    {"DUTCH", 600},
    {"PORTUGESE", 700},
    {"JAPANESE", 800},
    {"KOREAN", 900},
    {"CHINESE-TRAD", 1000},
    {"CHINESE-SIMP", 1100},
    {"RUSSIAN", 1200},
}};

// 0 when the installer has no texts for the language.
int baseForSystemLanguage(SystemLanguage system) {
    switch (system.primary) {
    case 9:
        return 100;
    case 12:
        return 200;
    case 10:
        return 300;
    case 7:
        return 400;
    case 16:
        return 500;
    case 19:
        return 600;
    case 22:
        return 700;
    case 17:
        return 800;
    case 18:
        return 900;
    case 25:
        return 1200;
    case 4:
        // Taiwan, Hong Kong and Macau use Traditional Chinese (1000); mainland and Singapore use
        // Simplified Chinese (1100).
        if (system.sub == 1 || system.sub == 3 || system.sub == 5)
            return 1000;
        if (system.sub == 2 || system.sub == 4)
            return 1100;
        return 0;
    default:
        return 0;
    }
}

struct CodeEntry {
    const char* code;
    int primary;
};

constexpr std::array<CodeEntry, 11> kLanguageCodes{{
    {"en", 9},
    {"fr", 12},
    {"es", 10},
    {"de", 7},
    {"it", 16},
    {"nl", 19},
    {"pt", 22},
    {"ja", 17},
    {"ko", 18},
    {"ru", 25},
    {"zh", 4},
}};

int chineseSubLanguage(const QString& region) {
    if (region == QLatin1String("TW"))
        return 1;
    if (region == QLatin1String("HK"))
        return 3;
    if (region == QLatin1String("MO"))
        return 5;
    if (region == QLatin1String("SG"))
        return 4;
    // Mainland China, and a bare "zh", which means Simplified Chinese in practice.
    return 2;
}

} // namespace

SystemLanguage systemLanguageFromLocale(const QString& localeName) {
    // Drops the modifier and the codeset, and turns '-' into '_'. "zh_TW.Big5@stroke" gives code
    // "zh" and region "TW", which becomes {4, 1} and base 1000.
    QString name = localeName.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
    name.replace(QLatin1Char('-'), QLatin1Char('_'));
    const QString code = name.section(QLatin1Char('_'), 0, 0).toLower();
    const QString region = name.section(QLatin1Char('_'), 1, 1).toUpper();
    for (const CodeEntry& entry : kLanguageCodes) {
        if (code == QLatin1String(entry.code)) {
            // Other languages always get sub-language 1, and their region is ignored.
            const int sub = entry.primary == 4 ? chineseSubLanguage(region) : 1;
            return {entry.primary, sub};
        }
    }
    // "C" and "POSIX" match no code, so they give {0, 0}.
    return {};
}

int chooseLanguageBase(const QString& useLanguage, const QString& disableLanguage,
                       SystemLanguage system) {
    const QString fixed = useLanguage.trimmed();
    for (const LanguageName& language : kLanguages) {
        // Surrounding spaces and letter case do not matter, so " german " fixes 400.
        if (fixed.compare(QLatin1String(language.name), Qt::CaseInsensitive) == 0)
            return language.base;
    }

    const int base = baseForSystemLanguage(system);
    // Base 0 matches no entry here. DISABLELANGUAGE is searched as text without regard to case, so
    // its names may be separated in any way.
    for (const LanguageName& language : kLanguages) {
        if (language.base == base &&
            !disableLanguage.contains(QLatin1String(language.name), Qt::CaseInsensitive))
            return base;
    }
    // English is returned even when DISABLELANGUAGE names it.
    return kEnglishBase;
}

QString languageName(int languageBase) {
    for (const LanguageName& language : kLanguages) {
        if (language.base == languageBase)
            return QString::fromLatin1(language.name);
    }
    return {};
}
