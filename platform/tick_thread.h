#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

class QObject;

// A periodic timer driven by a worker thread on the steady clock, at the highest scheduling
// priority the user may take. Each tick is handed to the target's thread, where the handler
// runs, so the handler may touch what only that thread owns. Ticks the target's thread has not
// taken yet are not piled up, and none arrives after stop(). start() and stop() belong to the
// target's thread; stop() and the destructor wait for the worker to end. The target outlives
// the timer (it usually owns it).
class TickThread {
public:
    TickThread(QObject* target, std::chrono::milliseconds interval, std::function<void()> onTick);
    ~TickThread();
    TickThread(const TickThread&) = delete;
    TickThread& operator=(const TickThread&) = delete;

    void start();
    void stop();
    bool running() const { return worker_.joinable(); }

private:
    // Shared with the ticks in flight, which may outlive this object.
    struct Run {
        std::atomic<bool> armed{true};
        std::atomic<bool> pending{false};
    };

    void work(std::shared_ptr<Run> run);

    QObject* target_;
    std::chrono::milliseconds interval_;
    std::function<void()> onTick_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::shared_ptr<Run> run_;
    std::thread worker_;
};
