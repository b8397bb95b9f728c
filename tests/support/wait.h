#pragma once

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

namespace support {

// Polls `condition` until it holds or `deadline` has passed and returns whether it held. Between
// polls Qt events are processed (when the program has an application object), so timers,
// queued signals and process notifications of the objects under test keep running. Use it
// instead of a fixed sleep: it returns as soon as the condition holds, and a slow machine only
// fails when it is slower than the deadline.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds deadline,
                      std::chrono::milliseconds pollInterval = std::chrono::milliseconds(10)) {
    const QDeadlineTimer timer(deadline);
    while (!condition()) {
        if (timer.hasExpired()) {
            return condition();
        }
        const auto pause = std::min(pollInterval, std::chrono::milliseconds(timer.remainingTime()));
        if (QCoreApplication::instance() != nullptr) {
            QEventLoop loop;
            QTimer::singleShot(pause, &loop, &QEventLoop::quit);
            loop.exec();
        } else {
            std::this_thread::sleep_for(pause);
        }
    }
    return true;
}

} // namespace support
