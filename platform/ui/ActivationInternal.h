// Activation steps the window manager takes itself. Internal to the window manager.
#pragma once

#include "ui/Messages.h"

// Activates hwnd's top-level window with the WM_ACTIVATE state given (WA_ACTIVE or
// WA_CLICKACTIVE); raiseSurface asks the display to bring it to the front as well. A window
// disabled by a box it waits for activates that box instead.
HWND ActivateWindow(HWND hwnd, UINT state, bool raiseSurface);
// The visible, enabled top-level window that the disabled owner waits for (the innermost of
// nested boxes), or null.
HWND PopupWaitedFor(HWND owner);
// The window is going (hidden or destroyed): when it is the thread's active window, another
// top-level window of the thread takes over (its owner first).
void PassActivationOn(HWND leaving);
// The display took the input away from hwnd (to newForeground, or to another program).
void DeactivateFromDisplay(HWND hwnd, HWND newForeground);
// The window has gone: forget it as active or foreground window.
void ForgetActivation(HWND gone);
// While set on this thread, activation leaves the focus alone (SetFocus activates first).
bool ActivationKeepsFocus();
// Activates the window's top-level window for SetFocus, leaving the focus to the caller.
void ActivateForFocus(HWND hwnd);
