// A window's whole text (WM_GETTEXT) as a CString; empty for no window.
#pragma once

#include "base/String.h"

CString WindowTextOf(HWND hwnd);
