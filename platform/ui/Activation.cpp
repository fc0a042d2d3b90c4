/*
 * Moves activation between top-level windows. Each thread's queue holds its active window and
 * whether that activation is shown, meaning that the display has not taken the input away; one
 * atomic handle names the foreground window of the process. ActivateWindow does the hand-over: the
 * old window is told first, then the shared state changes, then the new window is told. SetFocus
 * and the choice of a successor for a leaving window go through the same step, while a window of
 * another thread is reached by posted input.
 */
#include "ui/Activation.h"

#include "display/Display.h"
#include "ui/ActivationInternal.h"
#include "ui/Input.h"
#include "ui/MessageLoop.h"
#include "ui/ThreadQueue.h"
#include "ui/WindowApi.h"
#include "ui/WindowInternal.h"

#include <algorithm>
#include <atomic>

namespace {

// Shared by the threads, so it is cleared by compare-and-exchange: a window that goes away must
// not wipe out one that another thread has just brought forward.
std::atomic<HWND> g_foreground{nullptr};
thread_local int t_keepFocus = 0;

WindowTable& Table()
{
    return WindowTable::Get();
}

DWORD ThreadOf(HWND hwnd)
{
    return WithLive(hwnd, DWORD(0), [](WindowRecord& rec) { return rec.queue->ThreadId(); });
}

void SendActivateApp(BOOL active, DWORD otherThread)
{
    // Handles are gathered under the lock and the messages sent after it is released, so a handler
    // that creates or destroys windows cannot upset the walk.
    std::vector<HWND> windows;
    {
        TableLock lock(Table().mutex);
        for (HWND hwnd : Table().topLevel) {
            WindowRecord* rec = Table().FindLive(hwnd);
            if (rec && rec->state == WindowState::Alive && rec->queue->IsCurrent())
                windows.push_back(hwnd);
        }
    }
    for (HWND hwnd : windows)
        SendMessage(hwnd, WM_ACTIVATEAPP, WPARAM(active), LPARAM(otherThread));
}

void BringToFront(HWND hwnd, bool raiseSurface)
{
    {
        TableLock lock(Table().mutex);
        std::vector<HWND>& order = Table().topLevel;
        auto it = std::find(order.begin(), order.end(), hwnd);
        // Moves the one window to the front and keeps the order of the rest: A, B, C with C chosen
        // becomes C, A, B.
        if (it != order.end())
            std::rotate(order.begin(), it, it + 1);
    }
    if (raiseSurface)
        GetDisplay().RaiseSurface(hwnd);
}

void SendDeactivate(HWND hwnd, HWND other)
{
    SendMessage(hwnd, WM_NCACTIVATE, FALSE, 0);
    SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(WA_INACTIVE, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(other));
}

// The window that takes over from `leaving`: its owner, else the front-most other top-level
// window of the thread that can take input.
HWND Successor(HWND leaving)
{
    TableLock lock(Table().mutex);
    auto usable = [&](HWND hwnd) {
        WindowRecord* rec = Table().FindLive(hwnd);
        return rec && hwnd != leaving && rec->state == WindowState::Alive && rec->queue->IsCurrent() &&
               !(rec->style & (WS_CHILD | WS_DISABLED)) && (rec->style & WS_VISIBLE);
    };
    WindowRecord* rec = Table().FindLive(leaving);
    if (rec && rec->owner && usable(rec->owner))
        return rec->owner;
    // BringToFront moves activated windows to the start of the list, so the first usable one is
    // the front-most.
    for (HWND hwnd : Table().topLevel) {
        if (usable(hwnd))
            return hwnd;
    }
    return nullptr;
}

}  // namespace

HWND PopupWaitedFor(HWND owner)
{
    // Boxes may be nested (a dialog's own message box): the innermost enabled one is waited for.
    for (int depth = 0; depth < 32 && owner; ++depth) {
        HWND enabled = nullptr, disabled = nullptr;
        {
            TableLock lock(Table().mutex);
            for (HWND hwnd : Table().OwnedBy(owner)) {
                WindowRecord* rec = Table().FindLive(hwnd);
                if (rec && rec->state == WindowState::Alive && (rec->style & WS_VISIBLE) && !(rec->style & WS_CHILD))
                    ((rec->style & WS_DISABLED) ? disabled : enabled) = hwnd;
            }
        }
        if (enabled || !disabled)
            return enabled;
        // No enabled box, but a disabled one: it may wait for a box of its own, so the search goes
        // on from there, at most 32 levels deep.
        owner = disabled;
    }
    return nullptr;
}

bool ActivationKeepsFocus()
{
    return t_keepFocus > 0;
}

HWND ActivateWindow(HWND hwnd, UINT state, bool raiseSurface)
{
    hwnd = TopLevelWindow(hwnd);
    if (!hwnd || !IsOwnWindow(hwnd))
        return nullptr;
    // A window disabled while a box of its own runs passes the activation on to that box, as the
    // desktop does when the user clicks it: work of the owner's that brings it forward (start-up
    // ending behind a dialog) must not take the keyboard from the box the user is answering.
    if (!IsWindowEnabled(hwnd)) {
        if (HWND box = PopupWaitedFor(hwnd); box && IsOwnWindow(box))
            hwnd = box;
    }
    ThreadQueue& queue = ThreadQueue::Current();
    HWND old = IsWindow(queue.m_active) ? queue.m_active : nullptr;
    const bool wasShown = old && queue.m_activeShown;
    // Already active and shown: the window is just raised, and no activation messages go out.
    if (old == hwnd && wasShown) {
        g_foreground = hwnd;
        BringToFront(hwnd, raiseSurface);
        return old;
    }
    if (old && old != hwnd && wasShown)
        SendDeactivate(old, hwnd);
    if (!IsWindow(hwnd))
        return old;  // a handler destroyed it
    const HWND previous = g_foreground.exchange(hwnd);
    const DWORD previousThread = previous ? ThreadOf(previous) : 0;
    // The earlier foreground window belongs to another thread, so it is told by posted input and
    // this thread does not wait for its handlers.
    if (previousThread && previousThread != queue.ThreadId()) {
        RawInput away;
        away.kind = RawInput::Kind::Deactivate;
        away.window = previous;
        away.newForeground = hwnd;
        PostRawInput(away);
    }
    queue.m_active = hwnd;
    queue.m_activeShown = true;
    BringToFront(hwnd, raiseSurface);
    // WM_ACTIVATEAPP goes out when the thread gains activation, not when activation passes between
    // two of its own windows.
    if (!wasShown)
        SendActivateApp(TRUE, previousThread);
    SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
    SendMessage(hwnd, WM_ACTIVATE, MAKEWPARAM(state, IsIconic(hwnd) ? 1 : 0), reinterpret_cast<LPARAM>(old));
    return old;
}

void PassActivationOn(HWND leaving)
{
    ThreadQueue& queue = ThreadQueue::Current();
    if (queue.m_active != leaving)
        return;
    // ActivateWindow would also claim the foreground, so a successor is activated only while this
    // thread's activation is shown; otherwise the state is just cleared.
    if (HWND next = Successor(leaving); next && queue.m_activeShown) {
        ActivateWindow(next, WA_ACTIVE, true);
        return;
    }
    if (queue.m_activeShown && IsWindow(leaving))
        SendDeactivate(leaving, nullptr);
    queue.m_active = nullptr;
    queue.m_activeShown = false;
    HWND expected = leaving;
    g_foreground.compare_exchange_strong(expected, nullptr);
}

void DeactivateFromDisplay(HWND hwnd, HWND newForeground)
{
    ThreadQueue& queue = ThreadQueue::Current();
    if (queue.m_active != hwnd || !queue.m_activeShown || !IsWindow(hwnd))
        return;
    // m_active stays set, so a later activation of the same window finds it not shown and sends
    // the full set of messages again.
    queue.m_activeShown = false;
    // With a new foreground window given, g_foreground is left alone, as it may already name that
    // window.
    if (!newForeground) {
        HWND expected = hwnd;
        g_foreground.compare_exchange_strong(expected, nullptr);
    }
    SendDeactivate(hwnd, newForeground);
    SendActivateApp(FALSE, newForeground ? ThreadOf(newForeground) : 0);
}

void ForgetActivation(HWND gone)
{
    HWND expected = gone;
    g_foreground.compare_exchange_strong(expected, nullptr);
    ThreadQueue& queue = ThreadQueue::Current();
    if (queue.m_active == gone) {
        queue.m_active = nullptr;
        queue.m_activeShown = false;
    }
}

HWND SetActiveWindow(HWND hwnd)
{
    if (!IsOwnWindow(hwnd))
        return nullptr;
    return ActivateWindow(hwnd, WA_ACTIVE, true);
}

HWND GetActiveWindow()
{
    // The stored handle may outlive its window, hence the check.
    HWND active = ThreadQueue::Current().m_active;
    return IsWindow(active) ? active : nullptr;
}

HWND GetForegroundWindow()
{
    HWND foreground = g_foreground.load();
    return IsWindow(foreground) ? foreground : nullptr;
}

BOOL SetForegroundWindow(HWND hwnd)
{
    hwnd = TopLevelWindow(hwnd);
    if (!hwnd)
        return FALSE;
    if (IsOwnWindow(hwnd)) {
        ActivateWindow(hwnd, WA_ACTIVE, true);
        return TRUE;
    }
    // For another thread's window, TRUE means that the request was posted, not that the window is
    // active yet.
    RawInput activate;
    activate.kind = RawInput::Kind::Activate;
    activate.window = hwnd;
    activate.raise = true;
    PostRawInput(activate);
    return TRUE;
}

BOOL BringWindowToTop(HWND hwnd)
{
    if (!IsOwnWindow(hwnd))
        return FALSE;
    if (TopLevelWindow(hwnd) == hwnd) {
        ActivateWindow(hwnd, WA_ACTIVE, true);
        return TRUE;
    }
    return SetWindowPos(hwnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

// Used by SetFocus: activating the window's top-level window must not move the focus itself.
struct KeepFocusScope {
    // A count lets a scope nested inside another end without lifting the outer one.
    KeepFocusScope() { ++t_keepFocus; }
    ~KeepFocusScope() { --t_keepFocus; }
};

void ActivateForFocus(HWND hwnd)
{
    KeepFocusScope keep;
    ActivateWindow(hwnd, WA_ACTIVE, true);
}
