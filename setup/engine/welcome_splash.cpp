/*
 * Fades the splash background one step per tick until red, green and blue all pass their bounds,
 * and gives long titles a smaller font for language bases below 701.
 */
#include "setup/engine/welcome_splash.h"

bool SplashFade::finished() const {
    // From the default colour, blue reaches 237 last, on the eleventh tick, after red and green
    // have passed theirs.
    return colour_.red <= 110 && colour_.green < 160 && colour_.blue > 236;
}

bool SplashFade::tick() {
    if (finished())
        return false;
    if (colour_.red > 110)
        colour_.red -= 15;
    if (colour_.green >= 160)
        colour_.green -= 10;
    if (colour_.blue > 214 && colour_.red < 238)
        colour_.blue += 2;
    return !finished();
}

std::optional<int> splashFontPointSize(const QString& title, int languageBase) {
    if (languageBase >= 701)
        return std::nullopt;
    if (title.size() > 31)
        return 16;
    if (title.size() > 27)
        return 18;
    if (title.size() > 23)
        return 20;
    return std::nullopt;
}
