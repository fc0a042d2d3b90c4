// The timer manager: one system timer of the main frame ticks it every 50 ms,
// and it serves every periodic activity of the client. Window timers send
// WM_TIMER to a window; callback timers call a function. Periods are whole
// seconds, or milliseconds when the id (argument) is 0xFFFF.
#pragma once

#include "base/Int64.h"
#include "base/Types.h"

#include <vector>

// Called with its own address and the argument it was added with.
typedef void (*TimerCallback)(UINT_PTR self, UINT_PTR argument);

class Timer {
public:
    static constexpr UINT_PTR Milliseconds = 0xFFFF;

    void AddWindowTimer(HWND window, int interval, UINT_PTR id);
    void RemoveWindowTimer(HWND window, UINT_PTR id);
    void AddCallback(TimerCallback function, int interval, UINT_PTR argument);
    void RemoveCallback(TimerCallback function, UINT_PTR argument);

    // Whether the window has a timer of that id.
    bool HasWindowTimer(HWND window, UINT_PTR id) const;

    // Fires every timer whose due time has passed, window timers first. A
    // timer that fell behind fires once per tick until it has caught up.
    // Handlers may add and remove timers, their own included.
    void Tick();

private:
    struct WindowTimer {
        unsigned serial;
        HWND window;
        int interval;
        UINT_PTR id;
        ULONGLONG due;
    };
    struct CallbackTimer {
        unsigned serial;
        TimerCallback function;
        int interval;
        UINT_PTR argument;
        ULONGLONG due;
    };

    static ULONGLONG Period(int interval, UINT_PTR key);
    template <typename List>
    static int Locate(const List& list, unsigned serial, size_t hint);

    std::vector<WindowTimer> m_windowTimers;
    std::vector<CallbackTimer> m_callbacks;
    unsigned m_nextSerial = 1;
};

// The one timer manager, made at start-up; null before and after.
extern Timer* g_timer;
