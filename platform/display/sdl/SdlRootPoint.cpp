// Kept apart from the framework's headers: X's names (Display, Window, Cursor) would clash.
#include "display/sdl/SdlRootPoint.h"

#include <SDL.h>
#include <SDL_syswm.h>

bool RootPointOfEvent(const SDL_Event& event, int* x, int* y)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    // The message and its subsystem are checked before the union is read, because it holds an
    // XEvent only under X11.
    if (event.type != SDL_SYSWMEVENT || !event.syswm.msg || event.syswm.msg->subsystem != SDL_SYSWM_X11)
        return false;
    const XEvent& x11 = event.syswm.msg->msg.x11.event;
    switch (x11.type) {
    case MotionNotify:
        *x = x11.xmotion.x_root;
        *y = x11.xmotion.y_root;
        return true;
    case ButtonPress:
    case ButtonRelease:
        *x = x11.xbutton.x_root;
        *y = x11.xbutton.y_root;
        return true;
    // Crossings carry the place too, so it stays current when the pointer changes windows. On
    // false, x and y are left as they were.
    case EnterNotify:
    case LeaveNotify:
        *x = x11.xcrossing.x_root;
        *y = x11.xcrossing.y_root;
        return true;
    default:
        return false;
    }
#else
    (void)event;
    (void)x;
    (void)y;
    return false;
#endif
}
