#pragma once

#include <QString>

#include <optional>

// The welcome splash shown at start when the setup description asks for it: "Welcome to" over
// the product title on a background that fades from beige to blue, then stays 1500 ms.

struct SplashColour {
    int red = 231;
    int green = 228;
    int blue = 215;

    bool operator==(const SplashColour&) const = default;
};

// The background of the splash. Each 100 ms tick moves it one step; the fade is over after 11.
class SplashFade {
public:
    static constexpr int kTickMs = 100;
    static constexpr int kHoldMs = 1500;

    const SplashColour& colour() const { return colour_; }
    bool finished() const;
    // One step; returns false once the fade is over (the colour then stays).
    bool tick();

private:
    SplashColour colour_;
};

struct WelcomeSplash {
    QString welcome; // row 1
    QString title;   // product name, with the display version when WELCOMEVERSION is on
    // Both labels' font size, or none to keep the design size.
    std::optional<int> fontPointSize;
};

// Long titles get a smaller font in the languages up to Portuguese (base 700): more than 23
// characters 20 points, more than 27 18, more than 31 16.
std::optional<int> splashFontPointSize(const QString& title, int languageBase);
