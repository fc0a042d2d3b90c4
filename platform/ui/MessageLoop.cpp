#include "ui/MessageLoop.h"

#include "base/Cp1252.h"
#include "base/Thread.h"
#include "ui/Delivery.h"
#include "ui/Keyboard.h"
#include "ui/ThreadQueue.h"
#include "ui/WindowTable.h"
#include "ui/Wnd.h"

#include <chrono>
#include <map>
#include <string>

namespace {

// Set around every delivery; at a fixed offset like the thread's queue (ThreadQueue.cpp).
thread_local const MSG* t_current __attribute__((tls_model("initial-exec"))) = nullptr;

// Ends one delivery; the last one to a destroyed window lets its object go.
void LeaveDelivery(HWND hwnd)
{
    CWnd* wnd = nullptr;
    {
        WindowTable& table = WindowTable::Get();
        std::lock_guard lock(table.mutex);
        WindowRecord* rec = table.Find(hwnd);
        if (!rec || --rec->deliveries > 0 || !rec->postNcDestroy)
            return;
        wnd = rec->wnd;
        table.Erase(hwnd);
    }
    if (wnd)
        wnd->PostNcDestroy();
}

std::shared_ptr<ThreadQueue> QueueOf(HWND hwnd)
{
    WindowTable& table = WindowTable::Get();
    std::lock_guard lock(table.mutex);
    WindowRecord* rec = table.FindLive(hwnd);
    return rec ? rec->queue : nullptr;
}

}  // namespace

DWORD MessageTime()
{
    using namespace std::chrono;
    return DWORD(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

const MSG* CurrentDelivery()
{
    return t_current;
}

namespace {

// Calls the window's procedure for a delivery already counted in its record.
LRESULT RunDelivery(CWnd* wnd, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    struct Scope {
        HWND hwnd;
        MSG msg;
        const MSG* saved;
        Scope(HWND h, UINT m, WPARAM w, LPARAM l) : hwnd(h), msg{h, m, w, l, 0, {0, 0}}, saved(t_current) { t_current = &msg; }
        ~Scope()
        {
            t_current = saved;
            LeaveDelivery(hwnd);
        }
    } scope(hwnd, message, wParam, lParam);
    return wnd->WindowProc(message, wParam, lParam);
}

}  // namespace

LRESULT DeliverMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    CWnd* wnd;
    {
        WindowTable& table = WindowTable::Get();
        std::lock_guard lock(table.mutex);
        WindowRecord* rec = table.FindLive(hwnd);
        if (!rec || !rec->wnd || !rec->queue->IsCurrent())
            return 0;
        wnd = rec->wnd;
        ++rec->deliveries;
    }
    return RunDelivery(wnd, hwnd, message, wParam, lParam);
}

namespace {

// Sends to a live window: false when it (or, on this thread, its object) has gone.
bool SendToLive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result)
{
    // A window of this thread is called directly after a single look-up; only a send to
    // another thread needs its queue.
    CWnd* wnd = nullptr;
    std::shared_ptr<ThreadQueue> target;
    {
        WindowTable& table = WindowTable::Get();
        std::lock_guard lock(table.mutex);
        WindowRecord* rec = table.FindLive(hwnd);
        if (!rec)
            return false;
        if (rec->queue->IsCurrent()) {
            if (!rec->wnd)
                return false;
            wnd = rec->wnd;
            ++rec->deliveries;
        } else {
            target = rec->queue;
        }
    }
    if (wnd) {
        result = RunDelivery(wnd, hwnd, message, wParam, lParam);
        return true;
    }
    ThreadQueue& self = ThreadQueue::Current();
    auto send = std::make_shared<CrossThreadSend>();
    send->hwnd = hwnd;
    send->message = message;
    send->wParam = wParam;
    send->lParam = lParam;
    send->sender = ThreadQueue::CurrentShared();
    if (!target->QueueSend(send))
        return false;
    self.WaitForReply(*send);
    result = send->result;
    return true;
}

}  // namespace

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    SendToLive(hwnd, message, wParam, lParam, result);
    return result;
}

BOOL SendMessageIfAlive(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result)
{
    LRESULT r = 0;
    if (!SendToLive(hwnd, message, wParam, lParam, r))
        return FALSE;
    if (result)
        *result = r;
    return TRUE;
}

BOOL PostMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    std::shared_ptr<ThreadQueue> target = hwnd ? QueueOf(hwnd) : ThreadQueue::CurrentShared();
    if (!target)
        return FALSE;
    return target->Post(MSG{hwnd, message, wParam, lParam, 0, {0, 0}});
}

BOOL PostThreadMessage(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam)
{
    // The calling thread gets its queue on first use; other threads must have made theirs.
    std::shared_ptr<ThreadQueue> target =
        threadId == GetCurrentThreadId() ? ThreadQueue::CurrentShared() : ThreadQueue::ForThread(threadId);
    if (!target)
        return FALSE;
    return target->Post(MSG{nullptr, message, wParam, lParam, 0, {0, 0}});
}

void PostQuitMessage(int exitCode)
{
    ThreadQueue::Current().PostQuit(exitCode);
}

BOOL GetMessage(LPMSG msg, HWND hwnd, UINT first, UINT last)
{
    ThreadQueue::Current().Next(*msg, hwnd, first, last, true, true);
    return msg->message != WM_QUIT;
}

BOOL PeekMessage(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT removeFlags)
{
    return ThreadQueue::Current().Next(*msg, hwnd, first, last, (removeFlags & PM_REMOVE) != 0, false);
}

BOOL TranslateMessage(const MSG* msg)
{
    // Printable characters come from the display's text input as WM_CHAR of their own; the
    // keys that type control characters (Enter, Tab, Backspace, Escape, Ctrl+letter) give
    // theirs here.
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    const bool control = GetKeyState(VK_CONTROL) < 0 && GetKeyState(VK_MENU) >= 0;
    UINT ch = 0;
    switch (msg->wParam) {
    case VK_BACK: ch = control ? 0x7F : 0x08; break;
    case VK_TAB: ch = control ? 0 : 0x09; break;
    case VK_RETURN: ch = control ? 0x0A : 0x0D; break;
    case VK_ESCAPE: ch = 0x1B; break;
    default:
        if (control && msg->wParam >= 'A' && msg->wParam <= 'Z')
            ch = UINT(msg->wParam - 'A' + 1);
        break;
    }
    if (!ch)
        return FALSE;
    return PostMessage(msg->hwnd, WM_CHAR, ch, msg->lParam);
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg->hwnd)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        // Only the procedure the timer was set with, never an address that arrived in a message.
        TIMERPROC proc = reinterpret_cast<TIMERPROC>(msg->lParam);
        ThreadQueue& self = ThreadQueue::Current();
        if (self.IsTimerProc(msg->hwnd, msg->wParam, proc) && IsWindow(msg->hwnd))
            proc(msg->hwnd, WM_TIMER, msg->wParam, MessageTime());
        return 0;
    }
    return DeliverMessage(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

UINT_PTR SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc)
{
    std::shared_ptr<ThreadQueue> owner = QueueOf(hwnd);
    if (!owner || !owner->IsCurrent())
        return 0;
    return owner->SetTimer(hwnd, id, elapse, proc);
}

BOOL KillTimer(HWND hwnd, UINT_PTR id)
{
    std::shared_ptr<ThreadQueue> owner = QueueOf(hwnd);
    if (!owner || !owner->IsCurrent())
        return FALSE;
    return owner->KillTimer(hwnd, id);
}

UINT RegisterWindowMessage(LPCTSTR name)
{
    static std::mutex mutex;
    static std::map<std::string, UINT> registered;
    static UINT next = 0xC000;
    if (!name || !*name)
        return 0;
    std::string key(name);
    for (char& c : key)
        c = Cp1252ToLower(c);
    std::lock_guard lock(mutex);
    auto it = registered.find(key);
    if (it != registered.end())
        return it->second;
    if (next > 0xFFFF)
        return 0;
    registered.emplace(key, next);
    return next++;
}
