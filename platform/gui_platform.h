#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>

// Whether a program can show windows here, decided before Qt starts: Qt ends the process with a
// fatal error when its platform plugin cannot connect to a display, so a program that has other
// ways to answer asks first.
struct GuiPlatform {
    // The Qt platform that connects, with its arguments ("xcb", "wayland", "offscreen"): what to
    // start Qt with. Empty when there is none.
    QByteArray qtPlatform;
    // Why there is none, in words for the user.
    QString problem;

    bool available() const { return !qtPlatform.isEmpty(); }
};

// The checks behind findGuiPlatform(), one per outside fact; tests replace them.
class DisplayProbes {
public:
    virtual ~DisplayProbes() = default;
    // An X server accepts a connection (with this user's credentials) at the display name.
    virtual bool x11Opens(const QByteArray& display);
    // A Wayland compositor accepts a connection at the socket.
    virtual bool waylandAccepts(const QString& socketPath);
    // Qt has a platform plugin with this key.
    virtual bool qtHasPlatform(const QString& key);
};

// QT_QPA_PLATFORM, when set, names the platforms to try in order ("xcb;offscreen"); the first one
// that connects is taken. Otherwise X11 (DISPLAY) and Wayland (WAYLAND_DISPLAY) are tried, Wayland
// first in a Wayland session (XDG_SESSION_TYPE), as Qt itself would.
GuiPlatform findGuiPlatform(const QProcessEnvironment& environment, DisplayProbes& probes);
GuiPlatform findGuiPlatform(const QProcessEnvironment& environment);
