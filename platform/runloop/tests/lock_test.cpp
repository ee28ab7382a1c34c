/*
 * Checks that recursive and per-class locks can be retaken by their holder, and that a plain lock
 * shuts out other threads until it is released.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "platform/runloop/Lock.h"

namespace {

struct Manager {};
struct OtherManager {};

TEST(LockTest, ARecursiveLockCanBeTakenAgainByItsHolder) {
    rt::RecursiveLock lock("com.qvbv.networking.operation.lock");
    std::lock_guard outer(lock);
    std::lock_guard inner(lock);
    EXPECT_EQ(lock.name(), "com.qvbv.networking.operation.lock");
}

TEST(LockTest, EachClassHasOneClassLock) {
    EXPECT_EQ(&rt::classLock<Manager>(), &rt::classLock<Manager>());
    EXPECT_NE(&rt::classLock<Manager>(), &rt::classLock<OtherManager>());
    std::lock_guard outer(rt::classLock<Manager>());
    // This line would hang if the class lock were not recursive.
    std::lock_guard inner(rt::classLock<Manager>());
    std::lock_guard other(rt::classLock<OtherManager>());
}

TEST(LockTest, APlainLockRefusesASecondTakerUntilReleased) {
    rt::Lock lock("counter");
    const auto tryFromAnotherThread = [&] {
        bool took = false;
        // A separate thread makes the attempt, since exclusion between threads is what is tested.
        // join() makes the plain bool readable afterwards.
        std::thread([&] {
            took = lock.tryLock();
            if (took) lock.unlock();
        }).join();
        return took;
    };
    lock.lock();
    EXPECT_FALSE(tryFromAnotherThread());
    lock.unlock();
    EXPECT_TRUE(tryFromAnotherThread());
}

}  // namespace
