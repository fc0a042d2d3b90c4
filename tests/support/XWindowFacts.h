// What the X server knows of a program's top-level windows (titles, place, size hints, owner,
// state, frame) and which window has the keyboard, read through Xlib loaded at run time, so that
// a gui test sees what a desktop user and the window manager see. Kept apart from the
// framework's headers, whose names Xlib's would clash with.
#pragma once

#include <optional>
#include <string>
#include <vector>

struct XWindowFacts {
    unsigned long id = 0;
    std::string wmName;     // WM_NAME, as UTF-8
    std::string netWmName;  // _NET_WM_NAME
    int x = 0, y = 0;       // the window's own top-left on the screen (inside any frame)
    int width = 0, height = 0;
    bool viewable = false;
    bool overrideRedirect = false;
    bool framed = false;  // a window manager took it into a frame window of its own
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;  // _NET_FRAME_EXTENTS
    // WM_NORMAL_HINTS: the sizes the window allows (0 when it names none).
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    unsigned long transientFor = 0;
    std::vector<std::string> states;  // _NET_WM_STATE, by atom name
    std::string type;                 // _NET_WM_WINDOW_TYPE, by atom name

    bool Fixed() const { return minWidth > 0 && minWidth == maxWidth && minHeight == maxHeight; }
    bool HasState(const char* name) const;
};

// The top-level windows of the process (by _NET_WM_PID), shown or not. While it reads, X errors
// of the process (a window that goes meanwhile) are taken quietly.
std::vector<XWindowFacts> XProcessWindows(const std::string& display, int pid);
// The shown window of the process whose _NET_WM_NAME is `title`.
std::optional<XWindowFacts> XShownWindow(const std::string& display, int pid, const std::string& title);
// The window with the keyboard focus: 0 none, 1 whatever is under the pointer.
unsigned long XFocusedWindow(const std::string& display);
// Raises the window by its id through a connection of its own, and waits for the server's
// answer; an X error that comes of it goes to the process's own handler. False when the display
// cannot be reached.
bool XRaiseById(const std::string& display, unsigned long id);
