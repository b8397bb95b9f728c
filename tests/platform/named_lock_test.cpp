#include "platform/named_lock.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

// The lock is the machine's: a second holder of the same name is refused until the first lets
// go, by unlock or by ending; other names are independent.
TEST(NamedLock, OneHolderPerNameUntilReleased) {
    auto first = std::make_unique<NamedLock>(QStringLiteral("TESTLOCK"));
    NamedLock second(QStringLiteral("TESTLOCK"));
    NamedLock other(QStringLiteral("OTHERLOCK"));
    EXPECT_FALSE(NamedLock::isHeld(QStringLiteral("TESTLOCK")));

    ASSERT_TRUE(first->tryLock());
    EXPECT_TRUE(first->tryLock()); // taking it again is no deadlock
    EXPECT_TRUE(NamedLock::isHeld(QStringLiteral("TESTLOCK")));
    EXPECT_FALSE(second.tryLock());
    EXPECT_FALSE(second.lock(0));
    EXPECT_TRUE(other.tryLock());

    first->unlock();
    EXPECT_FALSE(first->isLocked());
    ASSERT_TRUE(second.tryLock());
    second.unlock();

    ASSERT_TRUE(first->tryLock());
    first.reset();
    EXPECT_TRUE(second.lock(1000));
}

} // namespace
