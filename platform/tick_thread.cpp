#include "platform/tick_thread.h"

#include <QMetaObject>
#include <QObject>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <exception>

namespace {
// A real-time policy where the user's limit allows one; otherwise the thread keeps the normal
// policy, which is the best an unprivileged process gets.
void raisePriority() {
    rlimit limit{};
    if (getrlimit(RLIMIT_RTPRIO, &limit) != 0 || limit.rlim_cur == 0) {
        return;
    }
    sched_param param{};
    param.sched_priority = static_cast<int>(
        std::min<rlim_t>(limit.rlim_cur, static_cast<rlim_t>(sched_get_priority_max(SCHED_FIFO))));
    pthread_setschedparam(pthread_self(), SCHED_FIFO, &param);
}
} // namespace

TickThread::TickThread(QObject* target, std::chrono::milliseconds interval,
                       std::function<void()> onTick)
    : target_(target), interval_(interval), onTick_(std::move(onTick)) {}

TickThread::~TickThread() {
    stop();
}

void TickThread::start() {
    if (running()) {
        return;
    }
    stopping_ = false;
    run_ = std::make_shared<Run>();
    worker_ = std::thread(&TickThread::work, this, run_);
}

void TickThread::stop() {
    if (!running()) {
        return;
    }
    // Ticks already posted find the run disarmed and do nothing.
    run_->armed = false;
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
    run_.reset();
}

void TickThread::work(std::shared_ptr<Run> run) {
    raisePriority();
    auto next = std::chrono::steady_clock::now() + interval_;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_until(lock, next, [this] { return stopping_; })) {
        // Deadlines step by the interval so that the ticks do not drift; after a stall the
        // missed ones are skipped rather than fired in a burst.
        next += interval_;
        const auto now = std::chrono::steady_clock::now();
        if (next < now) {
            next = now + interval_;
        }
        if (run->pending.exchange(true)) {
            continue;
        }
        QMetaObject::invokeMethod(
            target_,
            [this, run] {
                run->pending = false;
                if (!run->armed) {
                    return;
                }
                // A failing handler must not end the timer; the next tick tries again.
                try {
                    onTick_();
                } catch (const std::exception&) {
                }
            },
            Qt::QueuedConnection);
    }
}
