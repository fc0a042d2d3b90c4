/*
 * Finds the size of a frame by laying it out at 4000 by 4000 pixels and taking the distance from
 * each edge to the client area, then grows a rectangle by those margins.
 */
#include "ui/AdjustWindowRect.h"

#include "ui/NonClient.h"
#include "ui/WindowApi.h"

BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL, DWORD exStyle)
{
    if (!rect)
        return FALSE;
    // The frame's parts have fixed sizes, so a large window shows them all.
    constexpr int kProbe = 4000;
    // A top-level window that the desktop frames has none of its own.
    if (DesktopFrames(style))
        style &= ~(WS_CAPTION | WS_THICKFRAME);
    const FrameLayout frame = ComputeFrame(style & ~(WS_MINIMIZE | WS_MAXIMIZE), exStyle, kProbe, kProbe);
    rect->left -= frame.client.left;
    rect->top -= frame.client.top;
    // With a client right edge of 3996, say, the right border takes 4 pixels.
    rect->right += kProbe - frame.client.right;
    rect->bottom += kProbe - frame.client.bottom;
    return TRUE;
}

BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu)
{
    return AdjustWindowRectEx(rect, style, menu, 0);
}

BOOL GetOwnFrameRect(HWND hwnd, LPRECT rect)
{
    if (!rect || !::GetWindowRect(hwnd, rect))
        return FALSE;
    const DWORD style = DWORD(::GetWindowStyle(hwnd)) & ~(WS_MINIMIZE | WS_MAXIMIZE);
    if (!DesktopFrames(style))
        return TRUE;
    const DWORD exStyle = DWORD(::GetWindowExStyle(hwnd));
    constexpr int kProbe = 4000;
    const FrameLayout own = ComputeFrame(style, exStyle, kProbe, kProbe);
    // The layout without caption and thick frame is what the window still has itself, so only the
    // difference is added: 4 against 1 on the left moves that edge by 3.
    const FrameLayout left = ComputeFrame(style & ~(WS_CAPTION | WS_THICKFRAME), exStyle, kProbe, kProbe);
    rect->left -= own.client.left - left.client.left;
    rect->top -= own.client.top - left.client.top;
    rect->right += left.client.right - own.client.right;
    rect->bottom += left.client.bottom - own.client.bottom;
    return TRUE;
}
