#pragma once

#include "setup/engine/welcome_splash.h"

#include <QDialog>

class QTimer;

// FadeWelcome: the welcome splash. Timer1 fades the background every 100 ms; when the fade is
// over Timer2 closes the window 1500 ms later.
class WelcomeWindow : public QDialog {
    Q_OBJECT
public:
    explicit WelcomeWindow(const WelcomeSplash& splash, QWidget* parent = nullptr);

    const SplashFade& fade() const { return fade_; }

private:
    void showColour();

    SplashFade fade_;
    QTimer* timer1_;
    QTimer* timer2_;
};
