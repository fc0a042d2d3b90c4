// Mouse tracking that the window manager does itself while a button is held on a window's
// frame: moving by the caption, sizing by the border, pushing a caption button, working a scroll
// bar. While it runs, the thread's mouse input goes to it instead of becoming messages. Internal
// to the window manager.
#pragma once

#include "ui/Input.h"

// Starts tracking for a left-button press on the hit-test part of the window (screen point);
// false when that part needs none or the button is no longer held.
bool StartTracking(HWND hwnd, int hit, POINT screen);
bool IsTracking();
// Mouse events, and Escape (which puts a moved or sized window back).
void FeedTracking(const RawInput& input);
