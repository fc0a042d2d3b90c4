/*
 * Drives thread creation, waiting, exit codes and handle closing with a thread that stops at an
 * event until the test lets it go. Holding it there makes "still running" a state the test can
 * check without a race; setting the event then leads to a known result, 42. The record shared by
 * both sides lives on the test's stack, so a test must see the thread finish before returning.
 */
#include "base/Event.h"
#include "base/LastError.h"
#include "base/Thread.h"

#include <gtest/gtest.h>

#include <atomic>

namespace {

// Bounded waits: a broken primitive fails the test instead of hanging it.
constexpr DWORD kReaper = 10000;

// The event is manual-reset and starts unset, so it stays set once the test sets it. The other
// members are atomic because the thread writes them while the test may read.
struct Held {
    HANDLE go = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    std::atomic<DWORD> seenId{0};
    std::atomic<bool> finished{false};
    ~Held() { CloseHandle(go); }
};

DWORD HeldThread(LPVOID parameter)
{
    auto* held = static_cast<Held*>(parameter);
    held->seenId = GetCurrentThreadId();
    if (WaitForSingleObject(held->go, kReaper) != WAIT_OBJECT_0) return 1;
    // The thread's last use of the shared record; after it only the return is left. A timed-out
    // wait returns 1 and leaves this unset.
    held->finished = true;
    return 42;
}

}  // namespace

TEST(Thread, RunsItsFunctionAndReportsItsResult)
{
    Held held;
    DWORD id = 0;
    HANDLE thread = CreateThread(nullptr, 0, HeldThread, &held, 0, &id);
    ASSERT_NE(thread, nullptr);
    EXPECT_NE(id, 0u);
    EXPECT_NE(id, GetCurrentThreadId());

    DWORD code = 0;
    // A timeout of 0 only polls, and the thread cannot have ended, as its event is not set yet.
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_TIMEOUT);
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    EXPECT_TRUE(SetThreadPriority(thread, THREAD_PRIORITY_TIME_CRITICAL));

    SetEvent(held.go);
    ASSERT_EQ(WaitForSingleObject(thread, kReaper), WAIT_OBJECT_0);
    EXPECT_EQ(WaitForSingleObject(thread, 0), WAIT_OBJECT_0);  // stays signalled
    ASSERT_TRUE(GetExitCodeThread(thread, &code));
    EXPECT_EQ(code, 42u);
    EXPECT_EQ(held.seenId.load(), id);
    EXPECT_TRUE(CloseHandle(thread));
}

TEST(Thread, ClosingTheHandleEarlyLetsTheThreadFinish)
{
    Held held;
    HANDLE thread = CreateThread(nullptr, 0, HeldThread, &held, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    HANDLE done = CreateEvent(nullptr, TRUE, FALSE, nullptr);
    EXPECT_TRUE(CloseHandle(thread));
    SetEvent(held.go);
    // With its handle closed the thread cannot be waited on, so the flag is polled. "done" is
    // never set, which makes each wait a 10 ms pause, about ten seconds at most.
    for (int i = 0; i < 1000 && !held.finished; ++i) WaitForSingleObject(done, 10);
    EXPECT_TRUE(held.finished);
    CloseHandle(done);
}

TEST(Thread, ClosedAndForeignHandlesAreRefused)
{
    HANDLE event = CreateEvent(nullptr, TRUE, TRUE, nullptr);
    // A value no call here would produce, to show that a refused call leaves the output alone.
    DWORD code = 7;
    SetLastError(0);
    EXPECT_FALSE(GetExitCodeThread(event, &code));  // an event is no thread
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(code, 7u);
    EXPECT_FALSE(SetThreadPriority(event, THREAD_PRIORITY_NORMAL));

    EXPECT_TRUE(CloseHandle(event));
    // The value no longer names an open handle, so closing, waiting and setting are all refused.
    EXPECT_FALSE(CloseHandle(event));
    EXPECT_EQ(GetLastError(), ERROR_INVALID_HANDLE);
    EXPECT_EQ(WaitForSingleObject(event, 0), WAIT_FAILED);
    EXPECT_FALSE(SetEvent(event));

    HANDLE madeUp = reinterpret_cast<HANDLE>(uintptr_t(0x12345));
    EXPECT_EQ(WaitForSingleObject(madeUp, 0), WAIT_FAILED);
    EXPECT_EQ(WaitForSingleObject(nullptr, 0), WAIT_FAILED);
    EXPECT_EQ(CreateThread(nullptr, 0, nullptr, nullptr, 0, nullptr), nullptr);
}
