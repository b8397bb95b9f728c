#include "platform/waiter.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <thread>

void EventLoopWaiter::wait(std::chrono::milliseconds duration) {
    if (QCoreApplication::instance() == nullptr) {
        std::this_thread::sleep_for(duration);
        return;
    }
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}
