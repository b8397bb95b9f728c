/*
 * Shows a frameless splash with two bold, centred labels over a background colour taken from a
 * SplashFade. Timer1 repeats, and each tick advances the fade and repaints the colour. Once the
 * fade reports finished, Timer1 stops and starts the single-shot Timer2, whose timeout accepts the
 * dialog.
 */
#include "setup/windows/welcome_window.h"

#include <QLabel>
#include <QTimer>
#include <QVBoxLayout>

WelcomeWindow::WelcomeWindow(const WelcomeSplash& splash, QWidget* parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint), timer1_(new QTimer(this)),
      timer2_(new QTimer(this)) {
    setObjectName(QStringLiteral("FadeWelcome"));
    auto* welcome = new QLabel(splash.welcome, this);
    welcome->setObjectName(QStringLiteral("Label2"));
    auto* title = new QLabel(splash.title, this);
    title->setObjectName(QStringLiteral("Label1"));
    for (QLabel* label : {welcome, title}) {
        QFont font = label->font();
        font.setBold(true);
        // Without a configured size, both labels use 24 pt.
        font.setPointSize(splash.fontPointSize.value_or(24));
        label->setFont(font);
        label->setAlignment(Qt::AlignCenter);
        label->setTextFormat(Qt::PlainText);
    }
    auto* layout = new QVBoxLayout(this);
    layout->addStretch();
    layout->addWidget(welcome);
    layout->addWidget(title);
    layout->addStretch();
    setFixedSize(560, 220);
    // Auto fill makes the dialog paint its Window palette colour, which is how the fade becomes
    // visible.
    setAutoFillBackground(true);
    // Sets the starting colour before the first tick, so the splash never shows the default
    // background.
    showColour();

    timer1_->setObjectName(QStringLiteral("Timer1"));
    timer1_->setInterval(SplashFade::kTickMs);
    timer2_->setObjectName(QStringLiteral("Timer2"));
    timer2_->setInterval(SplashFade::kHoldMs);
    timer2_->setSingleShot(true);
    connect(timer1_, &QTimer::timeout, this, [this] {
        fade_.tick();
        showColour();
        if (fade_.finished()) {
            timer1_->stop();
            timer2_->start();
        }
    });
    connect(timer2_, &QTimer::timeout, this, &QDialog::accept);
    timer1_->start();
}

void WelcomeWindow::showColour() {
    QPalette colours = palette();
    const SplashColour& colour = fade_.colour();
    colours.setColor(QPalette::Window, QColor(colour.red, colour.green, colour.blue));
    // The text stays white whatever the background.
    colours.setColor(QPalette::WindowText, Qt::white);
    setPalette(colours);
}
