/*
 * Exercises the Win32-style event calls: manual reset, auto reset and the waking of blocked
 * threads. Most waits use a timeout of zero or one millisecond, so they read the event's state
 * instead of blocking on it. The threaded test shares one Gate between the test thread and its
 * workers, which block on the gate's event and count themselves once they are through.
 */
#include "base/Event.h"
#include "base/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

constexpr DWORD kReaper = 10000;

struct Gate {
    HANDLE event;
    std::atomic<int> passed{0};
};

// The thread's exit code tells the outcome: 1 when the wait ran out or failed, 0 after passing.
// The count goes up before the return, so it is complete once the threads have been waited for.
DWORD PassGate(LPVOID parameter)
{
    auto* gate = static_cast<Gate*>(parameter);
    if (WaitForSingleObject(gate->event, kReaper) != WAIT_OBJECT_0) return 1;
    ++gate->passed;
    return 0;
}

}  // namespace

TEST(Event, ManualResetStaysSetUntilReset)
{
    HANDLE event = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(SetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_TRUE(ResetEvent(event));
    EXPECT_EQ(WaitForSingleObject(event, 1), WAIT_TIMEOUT);
    CloseHandle(event);

    HANDLE initiallySet = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(initiallySet, 0), WAIT_OBJECT_0);
    CloseHandle(initiallySet);
}

TEST(Event, AutoResetLetsOneWaitThroughPerSet)
{
    HANDLE event = CreateEvent(nullptr, FALSE, TRUE, nullptr);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    SetEvent(event);
    SetEvent(event);  // sets do not count up
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_TIMEOUT);
    CloseHandle(event);
}

TEST(Event, SettingWakesWaitingThreads)
{
    // Manual reset is needed here: one SetEvent has to release all three threads, where an
    // auto-reset event would let just one through.
    Gate gate{CreateEvent(nullptr, TRUE, FALSE, nullptr)};
    HANDLE threads[3];
    for (HANDLE& thread : threads) thread = CreateThread(nullptr, 0, PassGate, &gate, 0, nullptr);
    EXPECT_EQ(gate.passed.load(), 0);
    SetEvent(gate.event);
    for (HANDLE thread : threads) {
        ASSERT_EQ(WaitForSingleObject(thread, kReaper), WAIT_OBJECT_0);
        // PassGate returns 0 or 1, so a 9 left in place would show that no exit code was written.
        DWORD code = 9;
        GetExitCodeThread(thread, &code);
        EXPECT_EQ(code, 0u);
        CloseHandle(thread);
    }
    EXPECT_EQ(gate.passed.load(), 3);
    CloseHandle(gate.event);
}
