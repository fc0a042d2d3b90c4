// Sending and posting: re-entrancy, FIFO from other threads, sends across threads.
#include "Framework.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <thread>
#include <vector>

namespace {

// A window whose WM_USER+n handling is given by the test.
class ScriptedWnd : public CWnd {
public:
    // While this is empty the window behaves as a plain CWnd. Once set, its return value becomes
    // the result of the send.
    std::function<LRESULT(UINT, WPARAM, LPARAM)> onMessage;

    // WS_VISIBLE is not given, so the window takes messages without being shown.
    BOOL CreateHidden() { return CreateEx(0, nullptr, "scripted", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Messages below WM_USER stay with CWnd even when a handler is set, so creation and
        // destruction work as usual and the tests' counters see none of them.
        if (message >= WM_USER && onMessage)
            return onMessage(message, wParam, lParam);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

TEST(MessageLoopTest, SendMessageIsReentrantToAnyDepth)
{
    ScriptedWnd w;
    ASSERT_TRUE(w.CreateHidden());
    int deepest = 0;
    w.onMessage = [&](UINT, WPARAM depth, LPARAM) -> LRESULT {
        // Depths 0 to 200 are all on the stack at once. The handler at 200 returns 0 and each of
        // the 200 above it adds 1, so the outermost send returns 200.
        deepest = std::max(deepest, int(depth));
        if (depth < 200)
            return 1 + w.SendMessage(WM_USER, depth + 1);
        return 0;
    };
    EXPECT_EQ(w.SendMessage(WM_USER, 0), 200);
    EXPECT_EQ(deepest, 200);
    w.DestroyWindow();
}

TEST(MessageLoopTest, SendMessageToAGoneWindowReturnsZero)
{
    ScriptedWnd w;
    ASSERT_TRUE(w.CreateHidden());
    w.onMessage = [](UINT, WPARAM, LPARAM) -> LRESULT { return 42; };
    // The handle is copied because destroying the window clears m_hWnd.
    const HWND hwnd = w.m_hWnd;
    // The 42 shows that the handler answers while the window lives, so the zeros below can only
    // come from the handle being dead.
    EXPECT_EQ(SendMessage(hwnd, WM_USER), 42);
    w.DestroyWindow();
    EXPECT_EQ(SendMessage(hwnd, WM_USER), 0);
    EXPECT_EQ(SendMessage(nullptr, WM_USER), 0);
}

TEST(MessageLoopTest, PostedMessagesKeepTheirOrderPerSendingThread)
{
    ScriptedWnd w;
    ASSERT_TRUE(w.CreateHidden());
    constexpr int kThreads = 4, kEach = 500;
    // wParam names the sending thread and lParam numbers its posts. The map and the counter need
    // no lock, since the handler runs only on the thread that created the window, inside
    // PumpUntil.
    std::map<WPARAM, std::vector<LPARAM>> received;
    int total = 0;
    w.onMessage = [&](UINT, WPARAM thread, LPARAM seq) -> LRESULT {
        received[thread].push_back(seq);
        ++total;
        return 0;
    };
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The handle is taken by value, so the senders never touch the CWnd object that belongs to
        // the test's thread.
        threads.emplace_back([hwnd = w.m_hWnd, t] {
            for (int i = 0; i < kEach; ++i)
                PostMessage(hwnd, WM_USER, WPARAM(t), LPARAM(i));
        });
    }
    // Pumping starts while the senders may still be posting and goes on until all 4 * 500 = 2000
    // messages have been handled. The joins come after that, when nothing is left to post.
    PumpUntil([&] { return total == kThreads * kEach; });
    for (auto& t : threads)
        t.join();
    // Order is checked for each sender by itself; how the four sequences interleave is left open.
    for (int t = 0; t < kThreads; ++t) {
        std::vector<LPARAM> expected(kEach);
        for (int i = 0; i < kEach; ++i)
            expected[i] = i;
        EXPECT_EQ(received[WPARAM(t)], expected) << "thread " << t;
    }
    w.DestroyWindow();
}

TEST(MessageLoopTest, PostQuitComesAfterWhatWasPostedBefore)
{
    // A message posted to a thread belongs to no window, which is why GetMessage hands it back
    // with a null hwnd.
    PostThreadMessage(GetCurrentThreadId(), WM_USER, 1, 0);
    PostQuitMessage(3);
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_USER));
    EXPECT_EQ(msg.hwnd, nullptr);
    // GetMessage returns FALSE for WM_QUIT but still fills in msg, with the exit code in wParam.
    EXPECT_FALSE(GetMessage(&msg, nullptr, 0, 0));
    EXPECT_EQ(msg.message, UINT(WM_QUIT));
    EXPECT_EQ(msg.wParam, 3u);
}

// A thread with one window that serves its queue until told to stop.
class WindowThread {
public:
    // Returns only when the window exists, so Window() can be used at once. The handler runs on
    // the new thread, and whatever it captures by reference must outlive this object.
    explicit WindowThread(std::function<LRESULT(UINT, WPARAM, LPARAM)> handler)
    {
        std::atomic<HWND> hwnd{nullptr};
        // The thread starts in the constructor's body, after every member has its initial value;
        // started from the initialiser list, its write to m_threadId could be overwritten by the
        // later initialiser.
        m_thread = std::thread([this, handler, &hwnd] {
            ScriptedWnd w;
            w.onMessage = handler;
            w.CreateHidden();
            // Stored before hwnd is published. The constructor waits for hwnd, so the destructor
            // is sure to find a thread id to post to.
            m_threadId = GetCurrentThreadId();
            // This is the thread's last use of the constructor's local variable, which is gone
            // soon after the wait below ends.
            hwnd = w.m_hWnd;
            MSG msg;
            // The loop serves sends from other threads as well as posted messages, and WM_QUIT
            // ends it.
            while (GetMessage(&msg, nullptr, 0, 0))
                DispatchMessage(&msg);
            // The window is destroyed here because a window has to be destroyed by the thread that
            // created it.
            w.DestroyWindow();
        });
        while (!hwnd)
            std::this_thread::yield();
        m_hwnd = hwnd;
    }
    ~WindowThread()
    {
        // The quit message has to go first, as the join waits for a loop that nothing else ends.
        // After the join the handler can no longer run, so variables it refers to may go.
        PostThreadMessage(m_threadId, WM_QUIT, 0, 0);
        m_thread.join();
    }
    HWND Window() const { return m_hwnd; }

private:
    std::thread m_thread;
    HWND m_hwnd = nullptr;
    std::atomic<DWORD> m_threadId{0};
};

TEST(MessageLoopTest, SendMessageToAnotherThreadRunsThereAndReturnsItsResult)
{
    // A plain variable is enough: the other thread writes it before the send returns, and it is
    // read only after that. Zero means the handler never ran.
    DWORD handledOn = 0;
    WindowThread other([&](UINT, WPARAM wParam, LPARAM) -> LRESULT {
        handledOn = GetCurrentThreadId();
        return LRESULT(wParam * 2);
    });
    EXPECT_EQ(SendMessage(other.Window(), WM_USER, 21, 0), 42);
    EXPECT_NE(handledOn, GetCurrentThreadId());
    EXPECT_NE(handledOn, 0u);
}

TEST(MessageLoopTest, WaitingSenderServesSendsComingBackToIt)
{
    // The other thread's handler sends back to this thread's window while this thread waits
    // for it: without serving incoming sends during the wait both would block for ever.
    ScriptedWnd mine;
    ASSERT_TRUE(mine.CreateHidden());
    DWORD mineHandledOn = 0;
    mine.onMessage = [&](UINT, WPARAM, LPARAM) -> LRESULT {
        mineHandledOn = GetCurrentThreadId();
        return 5;
    };
    const HWND back = mine.m_hWnd;
    // The inner send gives 5 and this handler adds 10, so the waiting sender gets 15.
    WindowThread other([back](UINT, WPARAM, LPARAM) -> LRESULT { return 10 + SendMessage(back, WM_USER, 0, 0); });

    std::atomic<bool> done{false};
    LRESULT result = 0;
    // Watches for a dead-lock for about ten seconds, 1000 sleeps of 10 ms. It aborts the process
    // because a thread stuck in SendMessage could not return to let the test fail in the usual
    // way.
    std::thread reaper([&] {
        for (int i = 0; i < 1000 && !done; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (!done) {
            ADD_FAILURE() << "reaper: cross-thread send dead-locked";
            std::abort();
        }
    });
    result = SendMessage(other.Window(), WM_USER, 0, 0);
    done = true;
    reaper.join();
    EXPECT_EQ(result, 15);
    // The handler ran on this thread although the thread was inside its own SendMessage at the
    // time.
    EXPECT_EQ(mineHandledOn, GetCurrentThreadId());
    mine.DestroyWindow();
}

TEST(MessageLoopTest, SendToAThreadThatEndsReturnsZero)
{
    HWND orphan = nullptr;
    std::thread t([&] {
        ScriptedWnd w;
        w.CreateHidden();
        orphan = w.m_hWnd;
        w.m_hWnd = nullptr;  // leave the window behind when the thread ends
    });
    t.join();
    // A thread's windows end with it, even when nobody destroyed them.
    EXPECT_FALSE(IsWindow(orphan));
    EXPECT_EQ(SendMessage(orphan, WM_USER, 0, 0), 0);
    // A post reports the dead handle by returning FALSE, whereas the zero from SendMessage could
    // also be a handler's answer.
    EXPECT_FALSE(PostMessage(orphan, WM_USER, 0, 0));
}

TEST(MessageLoopTest, SendIfAliveTellsAGoneWindowFromAHandlerThatReturnsZero)
{
    ScriptedWnd w;
    ASSERT_TRUE(w.CreateHidden());
    int calls = 0;
    w.onMessage = [&](UINT, WPARAM wParam, LPARAM) -> LRESULT {
        ++calls;
        return LRESULT(wParam);
    };
    const HWND hwnd = w.m_hWnd;
    // Starts at -1 so that a zero written by the handler can be told from a result nobody wrote.
    LRESULT result = -1;
    EXPECT_TRUE(SendMessageIfAlive(hwnd, WM_USER, 0, 0, &result));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(SendMessageIfAlive(hwnd, WM_USER, 7, 0, &result));
    EXPECT_EQ(result, 7);
    // The result pointer may be null; the message is delivered all the same, which the third call
    // proves.
    EXPECT_TRUE(SendMessageIfAlive(hwnd, WM_USER, 8, 0, nullptr));
    EXPECT_EQ(calls, 3);

    w.DestroyWindow();
    result = -1;
    // Three kinds of dead handle: one whose window was destroyed, null, and a number that was not
    // obtained from any window.
    for (HWND gone : {hwnd, HWND(nullptr), reinterpret_cast<HWND>(uintptr_t(0x7FFFFFF1))}) {
        EXPECT_FALSE(SendMessageIfAlive(gone, WM_USER, 9, 0, &result));
        EXPECT_EQ(result, -1) << "the result is left alone";
    }
    EXPECT_EQ(calls, 3);
}

TEST(MessageLoopTest, SendIfAliveSkipsAWindowThatClosedItselfEarlierInTheSameDelivery)
{
    // The window goes inside its own handler; the next send of the same outer delivery
    // finds it gone, while the object itself lives until the outer handler returns.
    ScriptedWnd w;
    ASSERT_TRUE(w.CreateHidden());
    const HWND hwnd = w.m_hWnd;
    BOOL laterSend = TRUE;
    int calls = 0;
    w.onMessage = [&](UINT message, WPARAM, LPARAM) -> LRESULT {
        ++calls;
        if (message == WM_USER) {
            DestroyWindow(hwnd);
            // Returns FALSE without reaching the handler, so calls stays at 1.
            laterSend = SendMessageIfAlive(hwnd, WM_USER + 1, 0, 0, nullptr);
        }
        return 1;
    };
    LRESULT result = 0;
    // The outer send still counts as delivered and keeps its result of 1, although the window is
    // gone by the time it returns.
    EXPECT_TRUE(SendMessageIfAlive(hwnd, WM_USER, 0, 0, &result));
    EXPECT_EQ(result, 1);
    EXPECT_FALSE(laterSend);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST(MessageLoopTest, SendIfAliveReachesAWindowOfAnotherThreadAndNotAnEndedOne)
{
    {
        WindowThread other([](UINT, WPARAM wParam, LPARAM) -> LRESULT { return LRESULT(wParam + 1); });
        LRESULT result = 0;
        EXPECT_TRUE(SendMessageIfAlive(other.Window(), WM_USER, 41, 0, &result));
        EXPECT_EQ(result, 42);
    }
    HWND orphan = nullptr;
    std::thread t([&] {
        ScriptedWnd w;
        w.CreateHidden();
        orphan = w.m_hWnd;
        w.m_hWnd = nullptr;  // leave the window behind when the thread ends
    });
    t.join();
    EXPECT_FALSE(SendMessageIfAlive(orphan, WM_USER, 0, 0, nullptr));
}

TEST(MessageLoopTest, RegisteredMessagesAreStablePerNameIgnoringCase)
{
    const UINT a = RegisterWindowMessage("Kestrin.Test.Ping");
    // Registered messages are numbered from 0xC000 up, clear of the WM_USER range that windows use
    // for themselves.
    EXPECT_GE(a, 0xC000u);
    EXPECT_EQ(RegisterWindowMessage("kestrin.test.ping"), a);
    EXPECT_NE(RegisterWindowMessage("Kestrin.Test.Pong"), a);
    // Zero means failure, so a missing or empty name never yields a usable message number.
    EXPECT_EQ(RegisterWindowMessage(""), 0u);
    EXPECT_EQ(RegisterWindowMessage(nullptr), 0u);
}

}  // namespace
