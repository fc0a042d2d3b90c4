/*
 * Keeps one capture window for the whole process, while setting, reading and releasing it act for
 * the calling thread's windows. The handle is swapped under the mutex, and WM_CAPTURECHANGED goes
 * out after the lock is dropped, since its handler may call back in here and std::mutex can't be
 * taken twice by one thread. Releasing when another thread holds the capture changes nothing.
 */
#include "ui/Capture.h"

#include "ui/CaptureInternal.h"
#include "ui/MessageLoop.h"
#include "ui/WindowInternal.h"

#include <mutex>

namespace {

std::mutex g_mutex;
HWND g_capture = nullptr;

}  // namespace

HWND ProcessCapture()
{
    std::lock_guard lock(g_mutex);
    return g_capture;
}

void ForgetCapture(HWND gone)
{
    std::lock_guard lock(g_mutex);
    if (g_capture == gone)
        g_capture = nullptr;
}

HWND SetCapture(HWND hwnd)
{
    if (!IsOwnWindow(hwnd))
        return nullptr;
    HWND old;
    {
        std::lock_guard lock(g_mutex);
        old = g_capture;
        g_capture = hwnd;
    }
    // Taking the capture again for the same window sends no message.
    if (old && old != hwnd) {
        // A window of another thread hears of it through its queue, never by waiting on it.
        if (IsOwnWindow(old))
            SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
        else
            PostMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    }
    return old;
}

BOOL ReleaseCapture()
{
    HWND old;
    {
        std::lock_guard lock(g_mutex);
        old = g_capture;
        if (!old || !IsOwnWindow(old))
            return TRUE;
        g_capture = nullptr;
    }
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

HWND GetCapture()
{
    HWND capture = ProcessCapture();
    return IsOwnWindow(capture) ? capture : nullptr;
}
