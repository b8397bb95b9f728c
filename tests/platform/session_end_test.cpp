/*
 * Tests SessionEndSignals, which turns SIGTERM, SIGHUP and SIGINT into a sessionEnding signal
 * delivered on the Qt event loop. Each test raises a signal at its own process and runs a local
 * loop until delivery, expecting exactly one delivery. Further tests check that a handler
 * installed earlier is back once the instance is destroyed, and that a second instance alive at
 * the same time throws std::logic_error.
 */
#include "platform/session_end.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <stdexcept>
#include <vector>

namespace {

// Delivery needs an event loop, and so an application object, which lives as long as the tests.
void ensureApplication() {
    // Statics keep argc and argv alive as long as the application object, which holds on to them;
    // the object is built on the first call only.
    static int argc = 1;
    static char name[] = "platform_tests";
    static char* argv[] = {name, nullptr};
    static QCoreApplication application(argc, argv);
}

// Runs the event loop until the first session-end signal arrives (or a generous guard time
// passes), then once more over whatever else is pending.
std::vector<int> signalsDeliveredAfter(SessionEndSignals& signalSource, int raisedSignal) {
    std::vector<int> delivered;
    QEventLoop loop;
    QObject::connect(&signalSource, &SessionEndSignals::sessionEnding, &loop,
                     [&](int signalNumber) {
                         delivered.push_back(signalNumber);
                         loop.quit();
                     });
    // The guard quits after 10 s, so a missing delivery fails the test instead of hanging it.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    // Raised after the connection is made, so the delivery waiting for the loop is caught.
    raise(raisedSignal);
    loop.exec();
    // A second pass over pending events lets a duplicate delivery show up in the vector.
    QCoreApplication::processEvents();
    return delivered;
}

class SessionEnd : public testing::TestWithParam<int> {
protected:
    void SetUp() override { ensureApplication(); }
};

TEST_P(SessionEnd, ASignalIsDeliveredOnceOnTheEventLoop) {
    SessionEndSignals signalSource;
    EXPECT_EQ(signalsDeliveredAfter(signalSource, GetParam()), std::vector<int>{GetParam()});
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEnd, testing::Values(SIGTERM, SIGHUP, SIGINT),
                         [](const auto& info) { return std::string(sigabbrev_np(info.param)); });

// volatile sig_atomic_t is the type a signal handler may safely write.
volatile sig_atomic_t previousHandlerCalls = 0;
void previousHandler(int) {
    previousHandlerCalls = previousHandlerCalls + 1;
}

TEST(SessionEndHandlers, ThePreviousHandlerIsBackAfterwards) {
    ensureApplication();
    struct sigaction own {
    }, saved{};
    own.sa_handler = previousHandler;
    sigemptyset(&own.sa_mask);
    ASSERT_EQ(sigaction(SIGHUP, &own, &saved), 0);
    {
        SessionEndSignals signalSource;
        EXPECT_EQ(signalsDeliveredAfter(signalSource, SIGHUP), std::vector<int>{SIGHUP});
        // While the instance lives, its own handler takes SIGHUP and the earlier one is not
        // called.
        EXPECT_EQ(previousHandlerCalls, 0);
    }
    raise(SIGHUP);
    EXPECT_EQ(previousHandlerCalls, 1);
    // Restores the disposition saved before the test, so later tests see SIGHUP as before.
    sigaction(SIGHUP, &saved, nullptr);
}

TEST(SessionEndHandlers, OnlyOneInstanceAtATime) {
    ensureApplication();
    {
        SessionEndSignals first;
        // The refused second instance must leave the first working.
        EXPECT_THROW(SessionEndSignals second, std::logic_error);
        EXPECT_EQ(signalsDeliveredAfter(first, SIGTERM), std::vector<int>{SIGTERM});
    }
    // Once first is destroyed, a new instance is allowed again.
    SessionEndSignals next;
    EXPECT_EQ(signalsDeliveredAfter(next, SIGTERM), std::vector<int>{SIGTERM});
}

} // namespace
