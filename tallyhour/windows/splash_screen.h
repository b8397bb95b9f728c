#pragma once

#include <QWidget>

// The borderless window shown while the program loads.
class TSplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit TSplashScreen(QWidget* parent = nullptr);
};
