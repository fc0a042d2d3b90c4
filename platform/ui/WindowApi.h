// Window functions on handles. Every call checks its handle: a window that has gone (or a
// made-up handle) makes the call fail or return its empty value, never touch freed memory.
#pragma once

#include "base/String.h"
#include "gfx/GdiObject.h"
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
// The first child (GW_CHILD), the owner (GW_OWNER), or a sibling in z-order (top first).
HWND GetWindow(HWND hwnd, UINT relation);
enum : UINT { GW_HWNDFIRST = 0, GW_HWNDLAST = 1, GW_HWNDNEXT = 2, GW_HWNDPREV = 3, GW_OWNER = 4, GW_CHILD = 5 };

// Returns whether the window was visible before. Showing a top-level window (SW_SHOW,
// SW_SHOWNORMAL, SW_RESTORE, SW_MAXIMIZE) activates it; SW_SHOWNA and SW_SHOWNOACTIVATE do not.
// Minimising a child window lays it as a caption bar along the bottom of its parent.
BOOL ShowWindow(HWND hwnd, int command);
BOOL IsWindowVisible(HWND hwnd);  // the window and all its ancestors visible
BOOL IsIconic(HWND hwnd);
BOOL IsZoomed(HWND hwnd);

// Returns whether the window was disabled before. Disabling takes the focus from the window
// and its descendants.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);

// The keyboard focus of the calling thread. The window losing it gets WM_KILLFOCUS before the
// window gaining it gets WM_SETFOCUS; a visible top-level window that is not active is
// activated first. Returns the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();

BOOL SetWindowText(HWND hwnd, LPCTSTR text);
int GetWindowText(HWND hwnd, LPTSTR buffer, int size);
int GetWindowTextLength(HWND hwnd);

// The id of the thread that owns the window (0 when it is gone); the process id goes to
// processId when given.
DWORD GetWindowThreadProcessId(HWND hwnd, LPDWORD processId);

LONG GetWindowStyle(HWND hwnd);
LONG GetWindowExStyle(HWND hwnd);
int GetDlgCtrlID(HWND hwnd);

// Geometry: a child's rectangle is kept in its parent's client co-ordinates, a top-level
// window's on the screen. Sizes below zero become zero. The client area is what the frame
// (borders, caption, client edge, scroll bars) leaves. SetWindowPos without SWP_NOACTIVATE
// activates a top-level window, and sends a child window WM_CHILDACTIVATE.
BOOL GetClientRect(HWND hwnd, LPRECT rect);
BOOL GetWindowRect(HWND hwnd, LPRECT rect);  // screen co-ordinates
BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint);
BOOL SetWindowPos(HWND hwnd, HWND insertAfter, int x, int y, int width, int height, UINT flags);
BOOL ClientToScreen(HWND hwnd, LPPOINT point);
BOOL ScreenToClient(HWND hwnd, LPPOINT point);

// Where a window is and would be when restored: showCmd is SW_SHOWMAXIMIZED, SW_SHOWMINIMIZED or
// SW_SHOWNORMAL, and rcNormalPosition the restored rectangle (a top-level window's on the
// screen, a child's in its parent's client co-ordinates), also while the window is maximised
// or minimised.
struct WINDOWPLACEMENT {
    UINT length;
    UINT flags;
    UINT showCmd;
    POINT ptMinPosition;
    POINT ptMaxPosition;
    RECT rcNormalPosition;
};
BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* placement);

// Invalid areas collect (as a region: their union, not their bounding box) until the window's
// thread has nothing else in its queue; then it gets one WM_PAINT. A null rectangle means the
// whole client area.
BOOL InvalidateRect(HWND hwnd, LPCRECT rect, BOOL erase);
BOOL ValidateRect(HWND hwnd, LPCRECT rect);
// The bounds of the invalid area; FALSE when there is none.
BOOL GetUpdateRect(HWND hwnd, LPRECT rect, BOOL erase);
// Copies the invalid area into the region; its complexity, or ERROR.
int GetUpdateRgn(HWND hwnd, HRGN region, BOOL erase);
// Sends WM_PAINT at once when the window has an invalid area.
BOOL UpdateWindow(HWND hwnd);

// The default handling of a message: WM_CLOSE destroys the window; WM_PAINT validates it and
// WM_ERASEBKGND fills it with its background; WM_NCPAINT draws the frame and WM_NCHITTEST
// finds its parts; a press on the caption moves the window, on the border sizes it, on a
// caption button or a scroll bar works it (WM_SYSCOMMAND, WM_VSCROLL/WM_HSCROLL); WM_SYSCOMMAND
// closes, minimises, maximises and restores; WM_SETCURSOR asks the parent, then shows the
// window's cursor (the arrow) or the sizing cursors on the border; WM_ACTIVATE gives the
// window the focus; WM_MOUSEWHEEL scrolls a window with a vertical scroll bar or goes to the
// parent; Alt+F4 closes the top-level window; WM_SETTEXT/WM_GETTEXT/WM_GETTEXTLENGTH keep the
// text, WM_SETICON/WM_GETICON the icons.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
