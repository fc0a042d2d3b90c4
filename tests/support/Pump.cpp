/*
 * Runs the calling thread's message loop for a bounded time, with a helper thread keeping the
 * deadline. GetMessage blocks without a limit, so at the deadline the helper posts WM_NULL to the
 * pumping thread, which then looks at the clock again.
 */
#include "support/Pump.h"

#include "base/Thread.h"
#include "ui/MessageLoop.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    using Clock = std::chrono::steady_clock;
    MSG msg;
    PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);  // makes sure the thread has its queue
    const DWORD self = GetCurrentThreadId();
    const Clock::time_point deadline = Clock::now() + limit;
    std::mutex mutex;
    std::condition_variable cv;
    bool finished = false;
    // Wakes the loop at the deadline, so a loop that waits forever still comes back.
    std::thread reaper([&] {
        std::unique_lock lock(mutex);
        if (!cv.wait_until(lock, deadline, [&] { return finished; }))
            PostThreadMessage(self, WM_NULL, 0, 0);
    });
    bool ok = true;
    // The condition is tested only between messages, so a change made on another thread needs a
    // posted message to be seen before the deadline. It is tested ahead of the clock, so a late
    // success still counts.
    while (!done()) {
        if (Clock::now() >= deadline) {
            ok = false;
            break;
        }
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            PostQuitMessage(int(msg.wParam));
            ok = done();
            break;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
    {
        std::lock_guard lock(mutex);
        finished = true;
    }
    cv.notify_all();
    reaper.join();
    if (!ok)
        ADD_FAILURE() << "reaper: the awaited condition did not come within " << limit.count() << " ms";
    return ok;
}

void PumpPending()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // Peeking on after the repost would find the same WM_QUIT again without end.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(int(msg.wParam));
            return;
        }
        TranslateMessage(&msg);
        DispatchMessage(&msg);
    }
}
