// The system menus of windows (see Menu.h for GetSystemMenu and TrackSystemMenu). Internal to
// the menu functions.
#pragma once

#include "ui/Menu.h"

// Whether the menu is the system menu of that window.
bool IsSystemMenuOf(HMENU menu, HWND hwnd);
// Enables the items the window's state allows (restore only when minimised or maximised ...).
void UpdateSystemMenuStates(HWND hwnd, HMENU menu);
