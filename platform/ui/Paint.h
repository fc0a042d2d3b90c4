// Painting: WM_PAINT handlers draw through BeginPaint/EndPaint (or a CPaintDC), other code
// through GetDC/ReleaseDC (or a CClientDC). Every context draws into the window's back buffer;
// what is drawn shows once the window manager has composed the window again.
#pragma once

#include "ui/Messages.h"

struct HDC__;
typedef HDC__* HDC;

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;  // TRUE when WM_ERASEBKGND left the background to the painter
    RECT rcPaint; // the bounds of the area to paint, client co-ordinates
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};
typedef PAINTSTRUCT* LPPAINTSTRUCT;

// Takes the window's invalid area (validating it), erases it when that was asked for, and
// gives a context that draws only inside it. Null for a window that is gone.
HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT paint);
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// A context on the client area (GetDC) or the whole window (GetWindowDC). GetDC(nullptr) gives
// a context for measuring, over a scratch image that is never shown.
HDC GetDC(HWND hwnd);
HDC GetWindowDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
