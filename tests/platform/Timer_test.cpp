// Window timers: WM_TIMER through the queue, never faster than asked, never piling up.
#include "Framework.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
// Handlers stamp the time a little after the loop took the timer, so the gap between two
// stamps may come out a fraction of a millisecond short of the period the loop kept.
constexpr auto kStampSlack = std::chrono::milliseconds(1);

class TimerWnd : public CWnd {
public:
    std::vector<Clock::time_point> fired;
    std::vector<UINT_PTR> ids;

    BOOL CreateHidden() { return CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0); }

protected:
    void OnTimer(UINT_PTR id)
    {
        fired.push_back(Clock::now());
        ids.push_back(id);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(TimerWnd, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

TEST(TimerTest, NeverFasterThanAsked)
{
    TimerWnd w;
    ASSERT_TRUE(w.CreateHidden());
    const auto start = Clock::now();
    ASSERT_EQ(w.SetTimer(7, 30), 7u);
    PumpUntil([&] { return w.fired.size() >= 5; });
    ASSERT_GE(w.fired.size(), 5u);
    EXPECT_GE(w.fired[0] - start, std::chrono::milliseconds(30));
    for (size_t i = 1; i < w.fired.size(); ++i)
        EXPECT_GE(w.fired[i] - w.fired[i - 1] + kStampSlack, std::chrono::milliseconds(30)) << "tick " << i;
    EXPECT_EQ(w.ids, std::vector<UINT_PTR>(w.fired.size(), 7));
    w.DestroyWindow();
}

TEST(TimerTest, ALateTimerFiresOnceNotOncePerMissedPeriod)
{
    TimerWnd w;
    ASSERT_TRUE(w.CreateHidden());
    w.SetTimer(1, 20);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));  // the thread is busy for ten periods

    PumpPending();
    EXPECT_EQ(w.fired.size(), 1u);
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));

    // Re-armed from when it fired: the next one is a full period later.
    PumpUntil([&] { return w.fired.size() >= 2; });
    ASSERT_EQ(w.fired.size(), 2u);
    EXPECT_GE(w.fired[1] - w.fired[0] + kStampSlack, std::chrono::milliseconds(20));
    w.DestroyWindow();
}

TEST(TimerTest, KillTimerStopsItAndDestroyingTheWindowKillsItsTimers)
{
    TimerWnd w, other;
    ASSERT_TRUE(w.CreateHidden());
    ASSERT_TRUE(other.CreateHidden());
    w.SetTimer(1, 10);
    w.SetTimer(2, 10);
    other.SetTimer(3, 15);
    EXPECT_TRUE(w.KillTimer(1));
    EXPECT_FALSE(w.KillTimer(1));
    PumpUntil([&] { return w.fired.size() >= 3; });
    EXPECT_EQ(std::count(w.ids.begin(), w.ids.end(), 1u), 0);

    const HWND hwnd = w.m_hWnd;
    w.DestroyWindow();
    EXPECT_FALSE(KillTimer(hwnd, 2));
    const size_t before = other.fired.size();
    PumpUntil([&] { return other.fired.size() >= before + 2; });  // the loop goes on without w's timer
    other.DestroyWindow();
}

TEST(TimerTest, SettingAnExistingTimerAgainRestartsIt)
{
    TimerWnd w;
    ASSERT_TRUE(w.CreateHidden());
    w.SetTimer(4, 10);
    const auto start = Clock::now();
    w.SetTimer(4, 60);
    PumpUntil([&] { return !w.fired.empty(); });
    ASSERT_EQ(w.fired.size(), 1u);
    EXPECT_GE(w.fired[0] - start, std::chrono::milliseconds(60));
    w.DestroyWindow();
}

TEST(TimerTest, OnlyTheWindowsOwnThreadMaySetItsTimers)
{
    TimerWnd w;
    ASSERT_TRUE(w.CreateHidden());
    UINT_PTR result = 99;
    std::thread([&] { result = SetTimer(w.m_hWnd, 1, 10, nullptr); }).join();
    EXPECT_EQ(result, 0u);
    w.DestroyWindow();
}

}  // namespace

namespace {

int g_procCalls = 0;
void CountingProc(HWND, UINT, UINT_PTR, DWORD)
{
    ++g_procCalls;
}

TEST(TimerTest, TimerProcIsCalledOnlyForItsOwnTimer)
{
    TimerWnd w;
    ASSERT_TRUE(w.CreateHidden());
    g_procCalls = 0;
    w.SetTimer(3, 10, CountingProc);
    PumpUntil([] { return g_procCalls > 0; });
    EXPECT_TRUE(w.fired.empty());  // the procedure, not the window, got it
    w.KillTimer(3);
    g_procCalls = 0;
    // A posted WM_TIMER naming a procedure is not a way to call it.
    w.PostMessage(WM_TIMER, 3, reinterpret_cast<LPARAM>(&CountingProc));
    PumpPending();
    EXPECT_EQ(g_procCalls, 0);
    w.DestroyWindow();
}

}  // namespace
