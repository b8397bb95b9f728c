#pragma once

#include "platform/error.h"

// The computer could not be restarted.
TALLYHOUR_ERROR_CLASS(RestartError);

// Restarts the computer. An interface, so that nothing but the real program ever restarts.
class SystemRestart {
public:
    virtual ~SystemRestart() = default;
    // Asks the system to reboot; throws RestartError when the request fails.
    virtual void restartComputer() = 0;
};

// Reboots through systemd ("systemctl reboot"), which lets polkit decide whether this user may.
class SystemctlRestart final : public SystemRestart {
public:
    void restartComputer() override;
};
