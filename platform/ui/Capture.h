// Mouse capture: while a window has it, every mouse message goes to that window, wherever the
// mouse is. The window losing the capture gets WM_CAPTURECHANGED (lParam: the new capture).
#pragma once

#include "ui/Messages.h"

// Returns the window that had the capture. Only a window of the calling thread can take it.
HWND SetCapture(HWND hwnd);
BOOL ReleaseCapture();
// The capture window when it belongs to the calling thread, else null.
HWND GetCapture();
