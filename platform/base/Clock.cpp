/*
 * Answers tick and wall-clock queries from one of two sources: the system's steady and system
 * clocks, or a pair of frozen values that ClockForTests sets. Readers look at an atomic flag first
 * and take the mutex when it is set, so in normal running they pay for no lock. Under the mutex
 * they test Frozen::on again, because Release may have run in between. Local, UTC and whole-second
 * times are all derived from one count of wall milliseconds.
 */
#include "base/Clock.h"

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace {

struct Frozen {
    bool on = false;
    ULONGLONG ticks = 0;
    ULONGLONG wallMilliseconds = 0;
};

std::mutex g_lock;
Frozen g_frozen;
// Read without the lock on every call: the message loop asks for the time often.
std::atomic<bool> g_anyFrozen{false};

ULONGLONG RealTicks()
{
    using namespace std::chrono;
    return ULONGLONG(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

ULONGLONG RealWallMilliseconds()
{
    using namespace std::chrono;
    return ULONGLONG(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Wall time in milliseconds since 1970, driven or real.
ULONGLONG WallMilliseconds()
{
    if (g_anyFrozen.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_frozen.on) return g_frozen.wallMilliseconds;
    }
    return RealWallMilliseconds();
}

void Fill(LPSYSTEMTIME out, bool local)
{
    if (!out) return;
    // One reading supplies both the seconds and the remainder, so the two cannot come from
    // different seconds: 61500 gives second 1 of minute 1 and 500 ms.
    const ULONGLONG ms = WallMilliseconds();
    const time_t seconds = time_t(ms / 1000);
    tm parts{};
    if (local)
        localtime_r(&seconds, &parts);
    else
        gmtime_r(&seconds, &parts);
    out->wYear = WORD(parts.tm_year + 1900);
    out->wMonth = WORD(parts.tm_mon + 1);
    out->wDayOfWeek = WORD(parts.tm_wday);
    out->wDay = WORD(parts.tm_mday);
    out->wHour = WORD(parts.tm_hour);
    out->wMinute = WORD(parts.tm_min);
    out->wSecond = WORD(parts.tm_sec);
    out->wMilliseconds = WORD(ms % 1000);
}

}  // namespace

ULONGLONG GetTickCount64()
{
    if (g_anyFrozen.load(std::memory_order_acquire)) {
        std::lock_guard<std::mutex> guard(g_lock);
        if (g_frozen.on) return g_frozen.ticks;
    }
    return RealTicks();
}

DWORD GetTickCount()
{
    return DWORD(GetTickCount64() & 0xFFFFFFFFu);
}

void Sleep(DWORD milliseconds)
{
    // Waits in real time even while the clocks are frozen, and does not move the frozen values.
    if (milliseconds == 0)
        std::this_thread::yield();
    else
        std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

time_t GetWallTime()
{
    return time_t(WallMilliseconds() / 1000);
}

void GetLocalTime(LPSYSTEMTIME time)
{
    Fill(time, true);
}

void GetSystemTime(LPSYSTEMTIME time)
{
    Fill(time, false);
}

void ClockForTests::Freeze(ULONGLONG startTicks)
{
    std::lock_guard<std::mutex> guard(g_lock);
    // A repeated Freeze changes the ticks but keeps the wall time already being driven.
    if (!g_frozen.on) g_frozen.wallMilliseconds = RealWallMilliseconds();
    g_frozen.on = true;
    g_frozen.ticks = startTicks;
    g_anyFrozen = true;
}

void ClockForTests::Advance(ULONGLONG milliseconds)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_frozen.on) return;
    g_frozen.ticks += milliseconds;
    g_frozen.wallMilliseconds += milliseconds;
}

void ClockForTests::SetWallTime(time_t seconds)
{
    std::lock_guard<std::mutex> guard(g_lock);
    if (!g_frozen.on) {
        g_frozen.on = true;
        g_frozen.ticks = RealTicks();
        g_anyFrozen = true;
    }
    // Zero and negative times become 0; a negative one converted to unsigned would be a huge date.
    g_frozen.wallMilliseconds = seconds > 0 ? ULONGLONG(seconds) * 1000 : 0;
}

void ClockForTests::Release()
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_frozen = Frozen{};
    g_anyFrozen = false;
}
