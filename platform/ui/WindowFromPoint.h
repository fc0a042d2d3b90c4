// Which window is at a point.
#pragma once

#include "ui/Messages.h"

enum : UINT { CWP_ALL = 0x0000, CWP_SKIPINVISIBLE = 0x0001, CWP_SKIPDISABLED = 0x0002 };

// The innermost visible window at a point on the screen; disabled child windows give way to
// their parent. Null when no window is there.
HWND WindowFromPoint(POINT screen);
// Of the parent and its own children, the one at a point in the parent's client area (the
// parent when no child is there); null when the point is outside the parent's client area.
HWND ChildWindowFromPoint(HWND parent, POINT client);
HWND ChildWindowFromPointEx(HWND parent, POINT client, UINT flags);
