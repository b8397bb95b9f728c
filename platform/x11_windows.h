#pragma once

#include "platform/window_programs.h"

#include <QByteArray>

struct xcb_connection_t;

// The top-level windows of an X display and the process that owns each. The windows are the
// children of the root window, mapped or not, and the windows of the window manager's client
// list: a reparenting window manager puts each program's window into a frame of its own, so the
// root's children alone would name the window manager for every program. A window's process is
// the one the X server knows for the client that made it (X-Resource extension), else the
// window's _NET_WM_PID, else unknown (0). All requests of one listing are sent before the first
// reply is awaited: one round trip per step, whatever the number of windows.
class X11Windows final : public WindowProcesses {
public:
    // The display by name; empty means $DISPLAY.
    explicit X11Windows(QByteArray display = {});
    ~X11Windows() override;
    X11Windows(const X11Windows&) = delete;
    X11Windows& operator=(const X11Windows&) = delete;

    // Connects when not connected (again after the server went away); nullopt without a display.
    std::optional<std::vector<qint64>> processIds() override;

private:
    bool connect();
    void disconnect();

    QByteArray display_;
    xcb_connection_t* connection_ = nullptr;
    quint32 root_ = 0;
    quint32 clientListAtom_ = 0;
    quint32 pidAtom_ = 0;
    bool resourcePids_ = false;
};
