// Time: the monotonic tick count, sleeping, wall-clock and local time.
#pragma once

#include "base/Int64.h"
#include "base/Types.h"

#include <ctime>

// Milliseconds since an arbitrary start; never wraps, never goes back.
ULONGLONG GetTickCount64();
// The low 32 bits of GetTickCount64: wraps after 49.7 days.
DWORD GetTickCount();
void Sleep(DWORD milliseconds);

// Seconds since 1970 (UTC), like time(nullptr), but driven by ClockForTests when frozen.
time_t GetWallTime();

struct SYSTEMTIME {
    WORD wYear;
    WORD wMonth;      // 1-12
    WORD wDayOfWeek;  // 0 = Sunday
    WORD wDay;
    WORD wHour;
    WORD wMinute;
    WORD wSecond;
    WORD wMilliseconds;
};
typedef SYSTEMTIME* LPSYSTEMTIME;

void GetLocalTime(LPSYSTEMTIME time);   // in the local time zone
void GetSystemTime(LPSYSTEMTIME time);  // in UTC

// Lets a test drive the clocks. While frozen, the tick count and the wall time
// move only by Advance. All of it is thread-safe.
class ClockForTests {
public:
    // Freezes the tick count at startTicks; the wall time stays where it is.
    static void Freeze(ULONGLONG startTicks);
    // Moves the tick count and the wall time forward together (only while frozen).
    static void Advance(ULONGLONG milliseconds);
    // Sets the wall time; freezes the clocks (at the current tick count) if they run.
    static void SetWallTime(time_t seconds);
    // Back to the real clocks.
    static void Release();
};
