// The non-client frame of a window: where its borders, caption, caption buttons and scroll
// bars lie, worked out from its style and size, and which part a point is on. Internal to the
// window manager.
#pragma once

#include "ui/Messages.h"

struct WindowRecord;

struct FrameLayout {
    RECT client{};       // window co-ordinates; empty for a minimised window
    int border = 0;      // thickness of the outer frame
    bool sizable = false;
    RECT caption{};      // empty without a caption
    RECT icon{};         // the system-menu icon
    RECT minButton{};
    RECT maxButton{};
    RECT closeButton{};
    bool minEnabled = false;
    bool maxEnabled = false;
    RECT edge{};         // the sunken client edge (WS_EX_CLIENTEDGE) around client and scroll bars
    RECT vscroll{};
    RECT hscroll{};
    RECT sizeBox{};      // the corner between two scroll bars
};

// Frame sizes, the same for every window.
enum : int {
    kCaptionHeight = 18,      // the caption strip, below the top border
    kToolCaptionHeight = 15,  // WS_EX_TOOLWINDOW
    kCaptionGap = 1,          // between caption and client
    kCaptionButtonWidth = 16,
    kThickFrame = 4,
    kDialogFrame = 3,
    kClientEdge = 2,
    kScrollBarSize = 16,
    kMinimizedWidth = 160,
};

FrameLayout ComputeFrame(DWORD style, DWORD exStyle, int width, int height);
// Whether the desktop's window manager frames a new top-level window of this style (it has a
// caption and a manager runs); such a window has no frame of its own.
bool DesktopFrames(DWORD style);
FrameLayout FrameOf(const WindowRecord& rec);
// The part of the window under a point in window co-ordinates (an HT code).
int HitTestFrame(const FrameLayout& frame, int width, int height, POINT p);
// The height a minimised window has.
int MinimizedHeight(DWORD exStyle);
