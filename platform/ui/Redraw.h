// RedrawWindow: painting now rather than when the thread's queue runs empty.
#pragma once

#include "base/Types.h"
#include "gfx/GdiObject.h"

// RDW_UPDATENOW: paints the window now if it has an invalid area, with RDW_ALLCHILDREN every
// descendant that has one too, and puts what changed on the screen: for a thread that keeps
// its queue full (a stream of received data), whose paints would otherwise wait.
enum : UINT { RDW_UPDATENOW = 0x0100, RDW_ALLCHILDREN = 0x0080 };
BOOL RedrawWindow(HWND hwnd, LPCRECT rect, HRGN region, UINT flags);
