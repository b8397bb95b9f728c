#pragma once

#include <QString>

// The system language as the installer compares it: a primary language number and a
// sub-language number (9 English, 12 French, 10 Spanish, 7 German, 16 Italian, 19 Dutch,
// 22 Portuguese, 17 Japanese, 18 Korean, 25 Russian, 4 Chinese with the sub-languages 1 Taiwan,
// 2 mainland, 3 Hong Kong, 4 Singapore, 5 Macau). 0 when unknown.
struct SystemLanguage {
    int primary = 0;
    int sub = 0;
};

// From a POSIX locale name such as "de_DE.UTF-8" or "zh_TW.Big5@stroke". "C", "POSIX" and
// languages the installer has no texts for give an unknown language.
SystemLanguage systemLanguageFromLocale(const QString& localeName);

// The language base of English, the language of last resort.
constexpr int kEnglishBase = 100;

// The language base (100 English, 200 French, ... 1200 Russian) of the string table to use.
// useLanguage is the description's USELANGUAGE value: one of ENGLISH, FRENCH, SPANISH, GERMAN,
// ITALIAN, DUTCH, PORTUGESE, JAPANESE, KOREAN, CHINESE-TRAD, CHINESE-SIMP, RUSSIAN fixes the
// language; CHOOSE, empty or anything else chooses from the system language. An automatic choice
// never takes a language named in disableLanguage (DISABLELANGUAGE); English when nothing fits.
int chooseLanguageBase(const QString& useLanguage, const QString& disableLanguage,
                       SystemLanguage system);

// The name of a language base as the setup description writes it ("GERMAN" for 400); empty for
// a base that is not a language.
QString languageName(int languageBase);
