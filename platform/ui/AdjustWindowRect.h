// The window rectangle that gives a wanted client rectangle, for the frame a style draws.
#pragma once

#include "ui/Messages.h"

// Grows `rect` (a client rectangle) by the borders, caption and edges of the style; the menu
// flag is accepted and ignored (windows here have no menu bars).
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);

// The window's rectangle on the screen as it is with its own caption and border. Where the
// desktop draws them instead, the window is only what lies inside them: the rectangle is grown
// by what its own would take, so that places measured from a frame's edges come out the same
// with and without a window manager.
BOOL GetOwnFrameRect(HWND hwnd, LPRECT rect);
