// The window rectangle that gives a wanted client rectangle, for the frame a style draws.
#pragma once

#include "ui/Messages.h"

// Grows `rect` (a client rectangle) by the borders, caption and edges of the style; the menu
// flag is accepted and ignored (windows here have no menu bars).
BOOL AdjustWindowRectEx(LPRECT rect, DWORD style, BOOL menu, DWORD exStyle);
BOOL AdjustWindowRect(LPRECT rect, DWORD style, BOOL menu);
