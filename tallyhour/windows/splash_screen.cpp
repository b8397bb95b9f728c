/*
 * Builds the splash window: a fixed-size, borderless, white panel with the program icon drawn at
 * 128 pixels above a loading line in 16-pixel Tahoma. It centres itself on its screen when it is
 * constructed, not when it is shown.
 */
#include "tallyhour/windows/splash_screen.h"

#include "tallyhour/windows/status_images.h"

#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

TSplashScreen::TSplashScreen(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("SplashScreen"));
    setWindowTitle(QStringLiteral("Tallyhour"));
    setFixedSize(297, 224);
    // Auto-fill paints the palette's Window colour behind the children; without it the white set
    // below would not show.
    setAutoFillBackground(true);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);

    auto* picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Image1"));
    picture->setPixmap(programIcon().pixmap(128, 128));
    picture->setAlignment(Qt::AlignCenter);
    auto* text = new QLabel(QStringLiteral(" Tallyhour is loading.. Please wait.."), this);
    text->setObjectName(QStringLiteral("Label1"));
    text->setAlignment(Qt::AlignCenter);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    text->setFont(font);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(picture, 1);
    layout->addWidget(text);
    // The window's own centre goes onto the screen's centre. If there is no screen, the position
    // is left to the window system.
    if (const QScreen* screen = this->screen()) {
        move(screen->geometry().center() - rect().center());
    }
}
