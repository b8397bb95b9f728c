#pragma once

#include <chrono>

// Waits for a while. An interface, so that a test that goes through a wait does not sleep.
class Waiter {
public:
    virtual ~Waiter() = default;
    virtual void wait(std::chrono::milliseconds duration) = 0;
};

// Waits in a local event loop when there is an application object, so that windows keep
// painting and timers keep firing; else sleeps.
class EventLoopWaiter final : public Waiter {
public:
    void wait(std::chrono::milliseconds duration) override;
};
