/*
 * Checks mutual exclusion and atomic counting by letting several threads work on one plain or
 * volatile number and comparing the exact total after all are joined. A separate test follows one
 * lock object through locking, unlocking and the end of its scope. Lost updates show up as a
 * smaller total.
 */
#include "base/CriticalSection.h"
#include "base/Interlocked.h"
#include "base/SingleLock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

TEST(CriticalSection, GuardsSharedStateAndMayBeTakenAgainByItsHolder)
{
    CCriticalSection section;
    long total = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 5000; ++i) {
                CSingleLock outer(&section, TRUE);
                CSingleLock inner(&section, TRUE);  // the same thread again: no deadlock
                ++total;
            }
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(total, 20000);
}

TEST(CriticalSection, SingleLockReleasesAtTheEndOfItsScope)
{
    CCriticalSection section;
    {
        // Without the second argument the constructor does not take the section.
        CSingleLock lock(&section);
        EXPECT_FALSE(lock.IsLocked());
        EXPECT_TRUE(lock.Lock());
        EXPECT_TRUE(lock.IsLocked());
        EXPECT_TRUE(lock.Unlock());
        EXPECT_FALSE(lock.Unlock());  // unlocking twice does not release someone else's hold
        // Left locked on purpose: if the destructor did not release it, the other thread would
        // wait forever and join would hang.
        lock.Lock();
    }
    bool taken = false;
    std::thread other([&] {
        CSingleLock lock(&section, TRUE);
        taken = lock.IsLocked();
    });
    other.join();
    EXPECT_TRUE(taken);
}

TEST(Interlocked, CountsExactlyUnderContention)
{
    LONG volatile counter = 0;
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 10000; ++i) InterlockedIncrement(&counter);
        });
    for (auto& thread : threads) thread.join();
    EXPECT_EQ(counter, 80000);
    EXPECT_EQ(InterlockedDecrement(&counter), 79999);
    EXPECT_EQ(InterlockedIncrement(&counter), 80000);
}
