#include "platform/tick_thread.h"

#include "tests/support/core_application.h"
#include "tests/support/wait.h"

#include <QCoreApplication>
#include <QObject>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace {

using namespace std::chrono_literals;

class TickThreadTest : public testing::Test {
protected:
    void SetUp() override { support::ensureCoreApplication(); }

    // Delivers everything already posted to the target: events of one thread arrive in order.
    void drainPostedTicks() {
        bool reached = false;
        QMetaObject::invokeMethod(
            &target, [&reached] { reached = true; }, Qt::QueuedConnection);
        ASSERT_TRUE(support::waitUntil([&] { return reached; }, 10s));
    }

    QObject target;
    int ticks = 0;
    std::vector<QThread*> threads;
    std::function<void()> count = [this] {
        ++ticks;
        threads.push_back(QThread::currentThread());
    };
};

TEST_F(TickThreadTest, TicksRunOnTheTargetsThreadUntilStopped) {
    TickThread timer(&target, 1ms, count);
    EXPECT_FALSE(timer.running());
    timer.start();
    EXPECT_TRUE(timer.running());
    ASSERT_TRUE(support::waitUntil([&] { return ticks >= 3; }, 10s));
    timer.stop();
    EXPECT_FALSE(timer.running());
    for (QThread* thread : threads) {
        EXPECT_EQ(thread, target.thread());
    }
}

// A tick the worker posted just before stop() still waits in the event queue; it must find the
// timer stopped. Repeated, since whether one is waiting depends on the moment of stop().
TEST_F(TickThreadTest, NoTickArrivesAfterStopOrAfterDestruction) {
    for (int round = 0; round < 20; ++round) {
        TickThread timer(&target, 1ms, count);
        timer.start();
        const int before = ticks;
        ASSERT_TRUE(support::waitUntil([&] { return ticks > before; }, 10s));
        timer.stop();
        const int atStop = ticks;
        drainPostedTicks();
        EXPECT_EQ(ticks, atStop) << "round " << round;

        // Started again after a stop, it ticks again.
        timer.start();
        ASSERT_TRUE(support::waitUntil([&] { return ticks > atStop; }, 10s));
    }
    // Each timer above was destroyed while running; anything it left posted does nothing.
    const int atEnd = ticks;
    drainPostedTicks();
    EXPECT_EQ(ticks, atEnd);
}

TEST_F(TickThreadTest, AFailingHandlerDoesNotEndTheTimer) {
    TickThread timer(&target, 1ms, [this] {
        ++ticks;
        throw std::runtime_error("tick failed");
    });
    timer.start();
    EXPECT_TRUE(support::waitUntil([&] { return ticks >= 3; }, 10s));
}

TEST_F(TickThreadTest, StopAndStartAreHarmlessWhenRepeated) {
    TickThread timer(&target, 1ms, count);
    timer.stop();
    timer.start();
    timer.start();
    ASSERT_TRUE(support::waitUntil([&] { return ticks >= 1; }, 10s));
    timer.stop();
    timer.stop();
    EXPECT_FALSE(timer.running());
}

} // namespace
