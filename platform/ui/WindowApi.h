// Window functions on handles. Every call checks its handle: a window that has gone (or a
// made-up handle) makes the call fail or return its empty value, never touch freed memory.
#pragma once

#include "base/String.h"
#include "ui/Messages.h"

#define HWND_TOP ((HWND)0)
#define HWND_BOTTOM ((HWND)1)
#define HWND_TOPMOST ((HWND)-1)
#define HWND_NOTOPMOST ((HWND)-2)

BOOL IsWindow(HWND hwnd);
// Children go with their parent (each parent gets WM_DESTROY before its children) and owned
// windows before their owner. Only the window's own thread may destroy it.
BOOL DestroyWindow(HWND hwnd);
HWND GetParent(HWND hwnd);  // the parent of a child window, the owner of a popup
HWND GetWindow(HWND hwnd, UINT relation);  // the first child (GW_CHILD) or the next sibling (GW_HWNDNEXT)
enum : UINT { GW_HWNDNEXT = 2, GW_CHILD = 5 };

// Returns whether the window was visible before.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its ancestors visible
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);

// Returns whether the window was disabled before. Disabling takes the focus from the window
// and its descendants.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// The keyboard focus of the calling thread. The window losing it gets WM_KILLFOCUS before the
// window gaining it gets WM_SETFOCUS. Returns the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

BOOL SetWindowText(HWND hwnd, LPCTSTR text);
int GetWindowText(HWND hwnd, LPTSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);

LONG GetWindowStyle(HWND hwnd);
LONG GetWindowExStyle(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);

// Geometry: a child's rectangle is kept in its parent's client co-ordinates, a top-level
// window's on the screen. Sizes below zero become zero.
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen co-ordinates
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);

// Invalid areas collect (as their bounding rectangle) until the window's thread has nothing
// else in its queue; then it gets one WM_PAINT. A null rectangle means the whole client area.
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, LPCRECT rect);
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Sends WM_PAINT at once when the window has an invalid area.
BOOL UpdateWindow(HWND hwnd);

// The default handling of a message: WM_CLOSE destroys the window, WM_PAINT validates it,
// WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH keep its text.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
