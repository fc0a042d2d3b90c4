/*
 * Answers size queries from the display's rectangles and the constants that non-client drawing
 * uses, so that layout done by a program matches the frames really drawn. Nothing is cached: each
 * call asks the display again.
 */
#include "ui/SystemMetrics.h"

#include "display/Display.h"
#include "ui/NonClient.h"

int GetSystemMetrics(int index)
{
    const RECT screen = GetDisplay().ScreenRect();
    switch (index) {
    // The full-screen and maximised sizes are the whole screen; nothing is taken off for a caption
    // or a bar.
    case SM_CXSCREEN:
    case SM_CXFULLSCREEN:
    case SM_CXMAXIMIZED: return screen.right - screen.left;
    case SM_CYSCREEN:
    case SM_CYFULLSCREEN:
    case SM_CYMAXIMIZED: return screen.bottom - screen.top;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
    case SM_CYVTHUMB:
    case SM_CXHTHUMB: return kScrollBarSize;
    case SM_CYCAPTION: return kCaptionHeight + kCaptionGap;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME: return kDialogFrame;
    case SM_CXFRAME:
    case SM_CYFRAME: return kThickFrame;
    case SM_CXEDGE:
    case SM_CYEDGE: return kClientEdge;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR: return 32;
    case SM_CXSMICON:
    case SM_CYSMICON: return 16;
    case SM_CXSIZE: return kCaptionButtonWidth;
    case SM_CYSIZE: return kCaptionHeight - 4;
    case SM_CXMIN:
    case SM_CXMINTRACK: return 112;
    case SM_CYMIN:
    // Leaves room for the caption between the upper and lower thick frame, plus one pixel.
    case SM_CYMINTRACK: return kCaptionHeight + 2 * kThickFrame + 1;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK: return 4;
    case SM_CXMINIMIZED: return kMinimizedWidth;
    case SM_CYMINIMIZED: return MinimizedHeight(0);
    case SM_XVIRTUALSCREEN: return GetDisplay().VirtualScreenRect().left;
    case SM_YVIRTUALSCREEN: return GetDisplay().VirtualScreenRect().top;
    // The left edge may be negative, so the width has to be a difference: from -1920 to 1920 gives
    // 3840.
    case SM_CXVIRTUALSCREEN: return GetDisplay().VirtualScreenRect().right - GetDisplay().VirtualScreenRect().left;
    case SM_CYVIRTUALSCREEN: return GetDisplay().VirtualScreenRect().bottom - GetDisplay().VirtualScreenRect().top;
    default: return 0;
    }
}
