// The mouse pointer: its picture (SetCursor, usually from WM_SETCURSOR), where it is, and the
// loading of cursors and icons.
#pragma once

#include "base/Library.h"
#include "gfx/Icon.h"
#include "ui/Messages.h"

typedef HMODULE HINSTANCE;

// Shows the cursor from now on (null hides it); returns the one shown before.
HCURSOR SetCursor(HCURSOR cursor);
HCURSOR GetCursor();
BOOL GetCursorPos(LPPOINT point);
// Two presses closer in time than this (ms) make a double click.
UINT GetDoubleClickTime();

// A null module with an IDC_/IDI_ id gives the standard picture. Otherwise the cursor or icon
// resource of the module (null: the program) by name or id; null when there is none.
HCURSOR LoadCursor(HINSTANCE module, LPCTSTR name);
HICON LoadIcon(HINSTANCE module, LPCTSTR name);

// The id of a program's main resources: its main frame's icon, menu and title.
constexpr UINT IDR_MAINFRAME = 128;
// The program's own icon (icon resource IDR_MAINFRAME), which windows without an icon of their
// own show; the standard application picture when the program has none.
HICON ApplicationIcon();
