// Drawing the non-client frame of a window into its back buffer: borders, caption with icon,
// title and buttons, client edge and scroll bars, in the desktop's colours. Internal to the
// window manager.
#pragma once

#include "ui/Messages.h"

// The default handling of WM_NCPAINT.
void PaintFrame(HWND hwnd);
