/*
 * Wraps a QSystemTrayIcon created as this object's Qt child, turns its activation reasons into
 * clicked and doubleClicked, and shows the icon or balloons only where a system tray exists.
 */
#include "ui/tray_icon.h"

#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

TrayIcon::TrayIcon(QObject* parent) : QObject(parent), icon_(new QSystemTrayIcon(this)) {
    connect(icon_, &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Other reasons, such as Context or MiddleClick, emit nothing.
                if (reason == QSystemTrayIcon::Trigger) {
                    emit clicked();
                } else if (reason == QSystemTrayIcon::DoubleClick) {
                    emit doubleClicked();
                }
            });
}

bool TrayIcon::available() {
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayIcon::setIcon(const QIcon& icon) {
    icon_->setIcon(icon);
    if (available()) {
        icon_->show();
    }
}

void TrayIcon::setMenu(QMenu* menu) {
    icon_->setContextMenu(menu);
}

void TrayIcon::setHint(const QString& hint) {
    // An unchanged hint returns early, so repeating the same text never calls setToolTip again.
    if (hint == hint_) {
        return;
    }
    hint_ = hint;
    icon_->setToolTip(hint);
}

void TrayIcon::showBalloon(const QString& title, const QString& text, int milliseconds) {
    if (!available() || !QSystemTrayIcon::supportsMessages()) {
        return;
    }
    icon_->showMessage(title.left(63), text.left(255), QIcon(), milliseconds);
}
