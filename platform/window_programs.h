#pragma once

#include "platform/process_names.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The name under which a window whose process is not known is counted.
inline const QString kUnknownProgram = QStringLiteral("???");

// The processes that own the top-level windows of the desktop, one id per window (0 where the
// owner is not known).
class WindowProcesses {
public:
    virtual ~WindowProcesses() = default;
    // nullopt when there is no window system to ask (no X display).
    virtual std::optional<std::vector<qint64>> processIds() = 0;
};

// The programs of the desktop's top-level windows, one executable name per window: what the
// application tracker samples.
class WindowPrograms {
public:
    virtual ~WindowPrograms() = default;
    virtual std::vector<QString> names() = 0;
};

// The programs of the desktop's windows: the windows from the window system, their names from
// the process table, each process looked up once per listing. Without an X display (a Wayland
// session without XWayland, a console) no program can list other programs' windows, so the
// user's own running programs stand in for them, windows or not.
class DesktopPrograms final : public WindowPrograms {
public:
    // The windows of $DISPLAY, the processes of /proc, the user running this program.
    DesktopPrograms();
    DesktopPrograms(std::unique_ptr<WindowProcesses> windows, ProcessNames processes, uid_t user);
    ~DesktopPrograms() override;

    std::vector<QString> names() override;

private:
    std::unique_ptr<WindowProcesses> windows_;
    ProcessNames processes_;
    uid_t user_;
};
