/*
 * Checks two parts of the welcome splash. One is the fade, which steps the splash colour from
 * beige to blue one tick at a time until each channel reaches its end value. The other is the
 * point size chosen for a title from its length and a language value.
 */
#include "setup/engine/welcome_splash.h"

#include <QString>
#include <gtest/gtest.h>

namespace {

// The first tick moves red by -15, green by -10 and blue by +2. Red reaches 96 after 9 ticks
// (231-135), green reaches 158 after 7 (228-70), and blue reaches 237 after 11 (215+22). The
// finishing tick returns false, so the count is the first tick, nine more in the loop, and that
// final one.
TEST(SplashFadeTest, FadesFromBeigeToBlueInElevenTicks) {
    SplashFade fade;
    EXPECT_EQ(fade.colour(), (SplashColour{231, 228, 215}));
    EXPECT_TRUE(fade.tick());
    EXPECT_EQ(fade.colour(), (SplashColour{216, 218, 217}));
    int ticks = 1;
    while (fade.tick())
        ++ticks;
    ++ticks; // the tick that finished it
    EXPECT_EQ(ticks, 11);
    // Red stops after 9 ticks at 96 and green after 7 at 158; blue climbs on to 237.
    EXPECT_EQ(fade.colour(), (SplashColour{96, 158, 237}));
    EXPECT_TRUE(fade.finished());
    EXPECT_FALSE(fade.tick());
    EXPECT_EQ(fade.colour(), (SplashColour{96, 158, 237}));
}

struct FontCase {
    int titleLength;
    int languageBase;
    std::optional<int> size;
};

void PrintTo(const FontCase& c, std::ostream* os) {
    *os << c.titleLength << " characters, language " << c.languageBase;
}

class SplashFontTest : public testing::TestWithParam<FontCase> {};

// The title is titleLength copies of 'x'. An empty optional means no point size is chosen.
TEST_P(SplashFontTest, LongTitlesGetSmallerFonts) {
    const FontCase& c = GetParam();
    EXPECT_EQ(splashFontPointSize(QString(c.titleLength, QLatin1Char('x')), c.languageBase),
              c.size);
}

// In these cases, titles under 24 characters get no size, 24 to 27 get 20, and 28 to 31 get 18.
// Thirty-two characters give 16 with language 100 but no size with 800 or 1200.
INSTANTIATE_TEST_SUITE_P(Titles, SplashFontTest,
                         testing::Values(FontCase{23, 100, std::nullopt}, FontCase{24, 100, 20},
                                         FontCase{27, 400, 20}, FontCase{28, 100, 18},
                                         FontCase{31, 700, 18}, FontCase{32, 100, 16},
                                         FontCase{32, 800, std::nullopt},
                                         FontCase{32, 1200, std::nullopt}),
                         [](const auto& info) {
                             return std::to_string(info.param.titleLength) + "Characters" +
                                    std::to_string(info.param.languageBase);
                         });

} // namespace
