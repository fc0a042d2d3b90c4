// Back buffers and composition: every window draws into a buffer of the part of it that can
// show; a top-level window's image is its buffer with those of its visible descendants laid over
// it, each clipped to its parent's client area. Internal to the window manager.
#pragma once

#include "gfx/Surface.h"
#include "ui/Messages.h"

#include <memory>

// A window's buffer and where the window's top-left corner lies in it. A window partly behind
// others keeps only the part that can show (so the corner may lie outside the buffer); one wholly
// behind a sibling gets a buffer of one pixel that nothing keeps: what it draws is lost, and it
// is painted again when it shows.
struct WindowPicture {
    std::shared_ptr<Surface> buffer;
    POINT corner{};
};

// The window's buffer at its current size (made or resized on demand, keeping what fits); no
// buffer for a window that is gone. Only the window's own thread draws into it.
WindowPicture WindowBuffer(HWND hwnd);

// Draws the frames that need it and composes the window's image now.
Surface ComposeWindow(HWND topLevel);

// Composes and hands to the display every visible top-level window of the calling thread
// whose image is out of date. The message loop calls it whenever it runs out of work.
void PresentDirtyWindows();

// How long a window's composed images are kept for the next compose after the last one: a
// window at rest gives them back, so that it holds no picture beside what the display shows.
constexpr int kComposedImagesRestMs = 1000;
// Lets go of the images of the calling thread's top-level windows that have been at rest that
// long and that the display no longer holds. Returns the milliseconds until the next window
// comes to rest, or -1 when none is yet to.
int ReleaseRestingImages();
