// Helpers that the window manager's files share. Internal to the window manager.
#pragma once

#include "display/Display.h"
#include "ui/WindowTable.h"

#include <mutex>
#include <vector>

using TableLock = std::lock_guard<std::mutex>;

// Runs f on the live record of hwnd under the table lock; `otherwise` when there is none.
template <typename R, typename F>
R WithLive(HWND hwnd, R otherwise, F f)
{
    WindowTable& table = WindowTable::Get();
    TableLock lock(table.mutex);
    WindowRecord* rec = table.FindLive(hwnd);
    return rec ? f(*rec) : otherwise;
}

// A live window of the calling thread.
bool IsOwnWindow(HWND hwnd);
// The window itself for a top-level window, else its top-level ancestor; null when gone.
HWND TopLevelWindow(HWND hwnd);
std::vector<HWND> ChildrenOf(HWND hwnd);
bool IsSelfOrDescendant(HWND candidate, HWND ancestor);

// The composed image of the window's top-level window is out of date.
void MarkComposeDirty(HWND hwnd);
// The window's frame needs drawing again.
void RedrawFrame(HWND hwnd);

// Changes style bits (ex-style bits when exStyle is set). When the frame changes with them the
// window is told its new client size and repainted. FALSE for a window that is gone.
BOOL ModifyWindowStyle(HWND hwnd, DWORD remove, DWORD add, bool exStyle = false);

// Asks the window (WM_GETMINMAXINFO) for its limits, starting from the defaults: the maximised
// size and place fill the parent's client area (the screen for a top-level window).
MINMAXINFO QueryMinMaxInfo(HWND hwnd);

// The desktop moved, sized, maximised or restored a top-level window (placement: WS_MAXIMIZE,
// WS_MINIMIZE or 0): it takes that rectangle and hears of it as if the user had dragged it.
void PlaceFromDesktop(HWND hwnd, const RECT& rect, DWORD placement);
// What the display is to know of a top-level window: title, owner and the kind of window.
SurfaceStyle SurfaceStyleOf(HWND hwnd);
