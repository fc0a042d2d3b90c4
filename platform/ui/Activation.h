// Activation: each thread has an active top-level window, and one window of the process is the
// foreground window, the one that gets the keys. A window losing activation gets WM_NCACTIVATE
// and WM_ACTIVATE (WA_INACTIVE) before the window gaining it gets the same with TRUE and
// WA_ACTIVE; when activation moves between threads, every top-level window of each thread
// gets WM_ACTIVATEAPP.
#pragma once

#include "ui/Messages.h"

// Activates the window's top-level window (a window of the calling thread) and brings it to the
// front. Returns the window that was active before.
HWND SetActiveWindow(HWND hwnd);
HWND GetActiveWindow();
HWND GetForegroundWindow();
// From any thread: the window's own thread activates it and brings it to the front of the
// desktop. A call for another thread's window only posts the request, so it never waits.
BOOL SetForegroundWindow(HWND hwnd);
// A top-level window is activated; a child goes to the top of its siblings.
BOOL BringWindowToTop(HWND hwnd);
