#pragma once

#include <QObject>
#include <QString>

class QMenu;
class QSystemTrayIcon;

// The program's tray presence. Without a system tray every request is ignored, so callers
// need no checks of their own.
class TrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TrayIcon(QObject* parent = nullptr);

    static bool available();
    void setIcon(const QIcon& icon);
    void setMenu(QMenu* menu);
    void setHint(const QString& hint);
    const QString& hint() const { return hint_; }
    // Title cut to 63 characters and text to 255, shown for the given time without an icon.
    void showBalloon(const QString& title, const QString& text, int milliseconds);

signals:
    void clicked();
    void doubleClicked();

private:
    QSystemTrayIcon* icon_;
    QString hint_;
};
