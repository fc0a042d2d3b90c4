/*
 * Keeps two key tables: g_async is process-wide and follows input as it arrives, while t_keys
 * belongs to each thread and follows the input that thread has taken. Both hold a down bit and a
 * toggle bit per key code up to 255; larger codes are ignored. The last mouse point is shared by
 * the process.
 */
#include "ui/Keyboard.h"

#include "ui/InputInternal.h"

#include <array>
#include <atomic>

namespace {

enum : BYTE { kDown = 0x80, kToggled = 0x01 };

std::array<std::atomic<BYTE>, 256> g_async{};
std::atomic<POINT> g_mouse{POINT{0, 0}};
thread_local std::array<BYTE, 256> t_keys{};

// A held key comes out negative (0x80 becomes 0x8000 as a short), which is why callers test for <
// 0.
short StateOf(BYTE state)
{
    return short(((state & kDown) ? 0x8000 : 0) | (state & kToggled));
}

}  // namespace

void SetThreadKey(UINT vk, bool down)
{
    if (vk > 255)
        return;
    BYTE& state = t_keys[vk];
    // The toggle flips on the press, not on auto-repeat.
    if (down && !(state & kDown))
        state ^= kToggled;
    state = BYTE(down ? (state | kDown) : (state & ~kDown));
}

bool ThreadKeyDown(UINT vk)
{
    return vk <= 255 && (t_keys[vk] & kDown);
}

WPARAM MouseKeyFlags()
{
    WPARAM flags = 0;
    if (ThreadKeyDown(VK_LBUTTON))
        flags |= MK_LBUTTON;
    if (ThreadKeyDown(VK_RBUTTON))
        flags |= MK_RBUTTON;
    if (ThreadKeyDown(VK_MBUTTON))
        flags |= MK_MBUTTON;
    if (ThreadKeyDown(VK_SHIFT))
        flags |= MK_SHIFT;
    if (ThreadKeyDown(VK_CONTROL))
        flags |= MK_CONTROL;
    return flags;
}

void SetAsyncKey(UINT vk, bool down)
{
    if (vk > 255)
        return;
    BYTE state = g_async[vk].load();
    if (down && !(state & kDown))
        state ^= kToggled;
    g_async[vk] = BYTE(down ? (state | kDown) : (state & ~kDown));
}

void SetLastMousePoint(POINT p)
{
    g_mouse = p;
}

POINT LastMousePoint()
{
    return g_mouse.load();
}

short GetKeyState(int vk)
{
    return vk >= 0 && vk <= 255 ? StateOf(t_keys[size_t(vk)]) : 0;
}

short GetAsyncKeyState(int vk)
{
    return vk >= 0 && vk <= 255 ? StateOf(g_async[size_t(vk)].load()) : 0;
}
