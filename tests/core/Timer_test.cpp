/*
 * Drives a Timer by hand on a frozen clock and checks when, in what order and how often it calls
 * windows and callbacks. Run moves the clock one step and then ticks, and a timer fires on the
 * first tick after its due time, not on it. Windows note their WM_TIMER messages in their own
 * vectors or a shared log, while callbacks write to g_calls and may act through g_during. These
 * two are globals because a callback is a plain function, so tests have to reset them.
 */
#include "core/Timer.h"

#include "base/Clock.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>
#include <vector>

namespace {

// The main frame ticks the manager every 50 ms.
const ULONGLONG TickMs = 50;

// Records every WM_TIMER, and lets a test act inside the handler.
class TimerWindow : public CWnd {
public:
    explicit TimerWindow(std::vector<std::string>* log = nullptr, std::string name = "w") : m_log(log), m_name(name)
    {
        CreateEx(0, nullptr, "timer test", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
    }

    std::vector<UINT_PTR> ids;
    std::vector<ULONGLONG> times;
    std::function<void()> onTimer;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The message is recorded before onTimer runs, so a handler that removes timers still
        // leaves its own call in the lists.
        if (message == WM_TIMER) {
            ids.push_back(UINT_PTR(wParam));
            times.push_back(GetTickCount64());
            if (m_log)
                m_log->push_back(m_name);
            if (onTimer)
                onTimer();
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }

private:
    // Not owned and may be null; several windows can share one log to show their order.
    std::vector<std::string>* m_log;
    std::string m_name;
};

class TimerTest : public ::testing::Test {
protected:
    static constexpr ULONGLONG Start = 1000000;

    // With the clock frozen, time moves only through Advance, so the expected times are exact.
    void SetUp() override { ClockForTests::Freeze(Start); }
    void TearDown() override { ClockForTests::Release(); }

    // Runs the clock for ms, ticking the manager every 50 ms.
    void Run(ULONGLONG ms)
    {
        // The clock advances before the tick, so the first tick comes at 50 ms and Run(1050) makes
        // 21 of them. A time that is no multiple of 50 is rounded up.
        for (ULONGLONG t = 0; t < ms; t += TickMs) {
            ClockForTests::Advance(TickMs);
            m_timer.Tick();
        }
    }

    // Milliseconds since the test's start.
    static std::vector<ULONGLONG> Since(ULONGLONG start, const std::vector<ULONGLONG>& times)
    {
        std::vector<ULONGLONG> r;
        for (ULONGLONG t : times)
            r.push_back(t - start);
        return r;
    }

    Timer m_timer;
};

TEST_F(TimerTest, WindowTimerCountsSecondsFromThePreviousDueTime)
{
    TimerWindow window;
    m_timer.AddWindowTimer(window, 30, 2);
    Run(100000);
    // Due at 30000, the timer fires at 30050. The next due time is counted from 30000, not from
    // the late call, so the delay stays at 50 ms instead of growing.
    EXPECT_EQ(Since(Start, window.times), (std::vector<ULONGLONG>{30050, 60050, 90050}));
    EXPECT_EQ(window.ids, (std::vector<UINT_PTR>{2, 2, 2}));
}

TEST_F(TimerTest, Id0xFFFFCountsMilliseconds)
{
    TimerWindow window;
    // For this id the interval is taken as 500 ms; with other ids it would be 500 seconds.
    m_timer.AddWindowTimer(window, 500, 0xFFFF);
    Run(2000);
    EXPECT_EQ(Since(Start, window.times), (std::vector<ULONGLONG>{550, 1050, 1550}));
    EXPECT_EQ(window.ids.front(), UINT_PTR(0xFFFF));
}

std::vector<std::pair<UINT_PTR, UINT_PTR>> g_calls;
std::function<void()> g_during;

void Record(UINT_PTR self, UINT_PTR argument)
{
    g_calls.push_back({self, argument});
    if (g_during)
        g_during();
}

// A second function with an address of its own; it hands self on unchanged, so g_calls shows which
// of the two was called.
void RecordOther(UINT_PTR self, UINT_PTR argument)
{
    Record(self, argument);
}

class TimerCallbackTest : public TimerTest {
protected:
    void SetUp() override
    {
        TimerTest::SetUp();
        g_calls.clear();
        g_during = nullptr;
    }
    void TearDown() override
    {
        g_during = nullptr;
        TimerTest::TearDown();
    }
    static UINT_PTR Address(TimerCallback f) { return reinterpret_cast<UINT_PTR>(f); }
};

TEST_F(TimerCallbackTest, CallbackGetsItsOwnAddressAndArgument)
{
    m_timer.AddCallback(&Record, 2, 77);
    m_timer.AddCallback(&RecordOther, 200, 0xFFFF);
    Run(2050);
    std::vector<std::pair<UINT_PTR, UINT_PTR>> expected;
    for (int i = 0; i < 10; ++i)  // every 200 ms
        expected.push_back({Address(&RecordOther), 0xFFFF});
    // The 200 ms callback fires at 250, 450 and so on up to 1850, which is nine calls. Its tenth
    // is due at 2000, as is the 2 second one, and both run in the tick at 2050 in the order they
    // were added.
    expected.insert(expected.begin() + 9, {Address(&Record), 77});  // at 2050, before the tenth
    EXPECT_EQ(g_calls, expected);
}

TEST_F(TimerCallbackTest, RemovedCallbackStops)
{
    m_timer.AddCallback(&Record, 1, 5);
    m_timer.AddCallback(&Record, 1, 6);
    Run(1050);
    // Function and argument together pick the timer, so the one with argument 6 goes on.
    m_timer.RemoveCallback(&Record, 5);
    Run(1000);
    EXPECT_EQ(g_calls, (std::vector<std::pair<UINT_PTR, UINT_PTR>>{
                           {Address(&Record), 5}, {Address(&Record), 6}, {Address(&Record), 6}}));
}

TEST_F(TimerTest, LateTimerFiresOncePerTickUntilCaughtUp)
{
    TimerWindow window;
    m_timer.AddWindowTimer(window, 1, 1);
    Run(1050);
    ASSERT_EQ(window.times.size(), 1u);
    // After the call at 1050 the next due time is 2000. At 6050 the due times 2000 to 6000 have
    // passed, and the ticks from 6050 to 6250 work them off one by one; 7000 then follows at its
    // usual 7050.
    ClockForTests::Advance(5000);  // the program was busy
    m_timer.Tick();
    Run(1000);
    EXPECT_EQ(Since(Start, window.times),
              (std::vector<ULONGLONG>{1050, 6050, 6100, 6150, 6200, 6250, 7050}));
}

TEST_F(TimerTest, WindowTimersComeBeforeCallbacks)
{
    std::vector<std::string> log;
    TimerWindow window(&log, "window");
    g_calls.clear();
    g_during = [&] { log.push_back("callback"); };
    // The callback is added first, so the expected order can't come from the order of adding.
    m_timer.AddCallback(&Record, 1, 1);
    m_timer.AddWindowTimer(window, 1, 1);
    Run(1050);
    // The lambda refers to the local log, and this fixture doesn't reset g_during, so it has to go
    // before the test ends.
    g_during = nullptr;
    EXPECT_EQ(log, (std::vector<std::string>{"window", "callback"}));
}

TEST_F(TimerTest, TimerOfADestroyedWindowIsDropped)
{
    std::vector<std::string> log;
    auto gone = std::make_unique<TimerWindow>(&log, "gone");
    TimerWindow kept(&log, "kept");
    // The handle is kept as a plain value because the window object no longer exists when IsWindow
    // is asked.
    HWND goneHandle = gone->GetSafeHwnd();
    m_timer.AddWindowTimer(goneHandle, 1, 1);
    m_timer.AddWindowTimer(kept, 1, 1);
    gone.reset();
    ASSERT_FALSE(IsWindow(goneHandle));
    Run(2050);
    EXPECT_EQ(log, (std::vector<std::string>{"kept", "kept"}));
}

TEST_F(TimerTest, KeepsRunningAcrossThe32BitWrap)
{
    // The 32-bit count wraps 1021 ms after this start: the first due time, 1000, lies before the
    // wrap and its tick at 1050 after it.
    ClockForTests::Freeze(0xFFFFFFFFull - 1020);
    const ULONGLONG start = GetTickCount64();
    TimerWindow window;
    m_timer.AddWindowTimer(window, 1, 1);
    Run(3000);
    EXPECT_EQ(Since(start, window.times), (std::vector<ULONGLONG>{1050, 2050}));
    EXPECT_LT(GetTickCount(), DWORD(start));  // the 32-bit count did wrap meanwhile
}

// Handlers remove timers while Tick walks the lists: every timer still in the
// list is served exactly once, and nothing is read past the end.
struct RemovalCase {
    const char* name;
    int remover;               // which of the three callbacks removes
    std::vector<int> removes;  // which ones it removes
    std::vector<UINT_PTR> firstTick;
    std::vector<UINT_PTR> secondTick;
};

// Lets a failed case be printed by its name.
std::ostream& operator<<(std::ostream& os, const RemovalCase& c)
{
    return os << c.name;
}

// WithParamInterface adds the parameter to a fixture that already derives from Test; TestWithParam
// would bring in a second Test base.
class TimerRemovalTest : public TimerCallbackTest, public ::testing::WithParamInterface<RemovalCase> {};

TEST_P(TimerRemovalTest, RemovalInsideAHandler)
{
    const RemovalCase& c = GetParam();
    for (UINT_PTR a = 0; a < 3; ++a)
        m_timer.AddCallback(&Record, 1, a);
    bool done = false;
    g_during = [&] {
        // Record stores the call before it runs g_during, so the last entry is the callback
        // running now. The flag limits the removal to one time, as the remover may itself stay in
        // the list.
        if (!done && g_calls.back().second == UINT_PTR(c.remover)) {
            done = true;
            for (int r : c.removes)
                m_timer.RemoveCallback(&Record, UINT_PTR(r));
        }
    };
    auto arguments = [] {
        std::vector<UINT_PTR> r;
        for (auto& call : g_calls)
            r.push_back(call.second);
        // Emptied after reading, so the second list holds the second round alone.
        g_calls.clear();
        return r;
    };
    Run(1050);
    EXPECT_EQ(arguments(), c.firstTick) << c.name;
    Run(1000);
    EXPECT_EQ(arguments(), c.secondTick) << c.name;
}

// When the first removes the third, the third is already missing from the same tick: 0 and 1 run.
// When the middle one removes all, 0 has run and 1 is running, so 2 is never called.
INSTANTIATE_TEST_SUITE_P(Cases, TimerRemovalTest, ::testing::Values(
    RemovalCase{"first removes itself", 0, {0}, {0, 1, 2}, {1, 2}},
    RemovalCase{"last removes itself", 2, {2}, {0, 1, 2}, {0, 1}},
    RemovalCase{"first removes a later one", 0, {2}, {0, 1}, {0, 1}},
    RemovalCase{"last removes an earlier one", 2, {0}, {0, 1, 2}, {1, 2}},
    RemovalCase{"middle removes all", 1, {0, 1, 2}, {0, 1}, {}}));

TEST_F(TimerTest, WindowHandlerRemovingItsOwnTimerDoesNotSkipTheNext)
{
    std::vector<std::string> log;
    TimerWindow first(&log, "first");
    TimerWindow second(&log, "second");
    // Removing the first entry moves the second into its place during the walk; it must still be
    // called in that tick, at 1050, and again at 2050.
    first.onTimer = [&] { m_timer.RemoveWindowTimer(first, 1); };
    m_timer.AddWindowTimer(first, 1, 1);
    m_timer.AddWindowTimer(second, 1, 1);
    Run(2050);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "second", "second"}));
}

}  // namespace
