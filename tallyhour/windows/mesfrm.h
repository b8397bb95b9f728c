#pragma once

#include <QDialog>

// The daily-limit message window.
class Tmesfrm : public QDialog {
    Q_OBJECT
public:
    explicit Tmesfrm(QWidget* parent = nullptr);
};
