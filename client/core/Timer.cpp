/*
 * Runs two kinds of timers from one Tick: window timers, which get WM_TIMER, and plain callbacks.
 * Each timer carries a serial, by which Tick finds it again after handlers have changed the lists.
 * A timer fires at most once per tick and repeats until it is removed or its window is gone.
 */
#include "core/Timer.h"

#include "base/Clock.h"
#include "ui/Wnd.h"

#include <algorithm>

Timer* g_timer = nullptr;

ULONGLONG Timer::Period(int interval, UINT_PTR key)
{
    // A negative interval counts as 0, which makes the timer fire on every tick once its due time
    // has passed.
    ULONGLONG n = interval > 0 ? ULONGLONG(interval) : 0;
    // Intervals are seconds unless the key is Milliseconds: 5 gives 5000 ms, or 5 ms with that
    // key.
    return key == Milliseconds ? n : n * 1000;
}

void Timer::AddWindowTimer(HWND window, int interval, UINT_PTR id)
{
    m_windowTimers.push_back({m_nextSerial++, window, interval, id, GetTickCount64() + Period(interval, id)});
}

void Timer::RemoveWindowTimer(HWND window, UINT_PTR id)
{
    auto it = std::find_if(m_windowTimers.begin(), m_windowTimers.end(),
                           [&](const WindowTimer& t) { return t.window == window && t.id == id; });
    if (it != m_windowTimers.end())
        m_windowTimers.erase(it);
}

bool Timer::HasWindowTimer(HWND window, UINT_PTR id) const
{
    return std::any_of(m_windowTimers.begin(), m_windowTimers.end(),
                       [&](const WindowTimer& t) { return t.window == window && t.id == id; });
}

void Timer::AddCallback(TimerCallback function, int interval, UINT_PTR argument)
{
    m_callbacks.push_back({m_nextSerial++, function, interval, argument, GetTickCount64() + Period(interval, argument)});
}

void Timer::RemoveCallback(TimerCallback function, UINT_PTR argument)
{
    auto it = std::find_if(m_callbacks.begin(), m_callbacks.end(),
                           [&](const CallbackTimer& t) { return t.function == function && t.argument == argument; });
    if (it != m_callbacks.end())
        m_callbacks.erase(it);
}

// Where the timer with this serial is now, or -1 when a handler removed it.
// Handlers only append or remove, so a timer never moves past its old place.
template <typename List>
int Timer::Locate(const List& list, unsigned serial, size_t hint)
{
    // The search runs downwards from the old place: if timer 1 was removed, the one once at 3 is
    // found at 2 on the second look.
    for (size_t i = std::min(hint + 1, list.size()); i-- > 0;) {
        if (list[i].serial == serial)
            return int(i);
    }
    return -1;
}

void Timer::Tick()
{
    const ULONGLONG now = GetTickCount64();

    // Handlers may change the lists under us: walk a snapshot of the timers
    // that existed when the tick began and find each one again by serial.
    std::vector<unsigned> serials;
    // Timers added by handlers during this pass are not in the snapshot and wait for a later tick.
    serials.reserve(m_windowTimers.size());
    for (const WindowTimer& t : m_windowTimers)
        serials.push_back(t.serial);
    for (size_t k = 0; k < serials.size(); ++k) {
        int i = Locate(m_windowTimers, serials[k], k);
        if (i < 0)
            continue;
        WindowTimer& t = m_windowTimers[i];
        if (!IsWindow(t.window)) {
            m_windowTimers.erase(m_windowTimers.begin() + i);
            continue;
        }
        if (t.due < now) {
            // Moved on before sending, because the handler may change the list and leave t
            // dangling. Adding to the old due time keeps the rhythm: due at 10000 with a period of
            // 1000, a tick at 13500 sets 11000, and the next ticks catch up one by one.
            t.due += Period(t.interval, t.id);
            ::SendMessage(t.window, WM_TIMER, t.id, 0);
        }
    }

    // Taken after the window handlers ran, so it includes callbacks they added; those are due no
    // earlier than now and do not fire yet.
    serials.clear();
    for (const CallbackTimer& t : m_callbacks)
        serials.push_back(t.serial);
    for (size_t k = 0; k < serials.size(); ++k) {
        int i = Locate(m_callbacks, serials[k], k);
        if (i < 0)
            continue;
        CallbackTimer& t = m_callbacks[i];
        if (t.due < now) {
            t.due += Period(t.interval, t.argument);
            // The function gets its own address as the first argument, and t is not used once it
            // runs.
            TimerCallback function = t.function;
            function(reinterpret_cast<UINT_PTR>(function), t.argument);
        }
    }
}
