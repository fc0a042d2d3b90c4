// Back buffers and composition: every window draws into a buffer as large as itself; a top-level
// window's image is its buffer with those of its visible descendants laid over it, each clipped
// to its parent's client area. Internal to the window manager.
#pragma once

#include "gfx/Surface.h"
#include "ui/Messages.h"

#include <memory>

// The window's buffer at its current size (made or resized on demand, keeping what fits);
// null for a window that is gone. Only the window's own thread draws into it. A window hidden
// behind a sibling gets a buffer of one pixel that nothing keeps: what it draws is lost, and it
// is painted again when it shows.
std::shared_ptr<Surface> WindowBuffer(HWND hwnd);

// Draws the frames that need it and composes the window's image now.
Surface ComposeWindow(HWND topLevel);

// Composes and hands to the display every visible top-level window of the calling thread
// whose image is out of date. The message loop calls it whenever it runs out of work.
void PresentDirtyWindows();
