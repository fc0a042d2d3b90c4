// A program's top-level windows on an X server as a user and the window manager meet them: their
// titles, where they are on the screen, size hints, owner, state and frame, and which window has
// the keyboard, found through X queries (Xlib, loaded at run time), so that a test finds them
// wherever a window manager put them. Kept apart from the framework's headers, whose names
// Xlib's would clash with.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct XTopWindow {
    unsigned long id = 0;
    std::string title;  // UTF-8; "" for a window without one
    // The program's own window (inside any frame a window manager puts round it), in screen
    // co-ordinates.
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    bool mapped = false;
    // Keeps the window manager out: no frame, no focus given by the manager.
    bool overrideRedirect = false;
    std::string program;  // the class hint's program name ("" without one)

    // Read by XProcessWindows only.
    std::string wmName;     // WM_NAME, as UTF-8
    std::string netWmName;  // _NET_WM_NAME
    bool framed = false;    // a window manager took it into a frame window of its own
    int frameLeft = 0, frameRight = 0, frameTop = 0, frameBottom = 0;  // _NET_FRAME_EXTENTS
    // WM_NORMAL_HINTS: the sizes the window allows (0 when it names none).
    int minWidth = 0, minHeight = 0, maxWidth = 0, maxHeight = 0;
    unsigned long transientFor = 0;
    std::vector<std::string> states;  // _NET_WM_STATE, by atom name
    std::string type;                 // _NET_WM_WINDOW_TYPE, by atom name

    bool Fixed() const { return minWidth > 0 && minWidth == maxWidth && minHeight == maxHeight; }
    bool HasState(const char* name) const;
};

// The windows straight under the screen's root as the server stacks them, bottom to top, mapped
// or not (titles are not read). Empty when the display cannot be reached.
std::vector<XTopWindow> XTopWindows(const std::string& display);

// The windows on the screen whose WM_CLASS class is `program`, top-level or just inside a window
// manager's frame, bottom-most first. Empty when the display cannot be reached.
std::vector<XTopWindow> XProgramWindows(const std::string& display, const std::string& program);

// The top-level windows of the process (by _NET_WM_PID), shown or not, with all that is known of
// them.
std::vector<XTopWindow> XProcessWindows(const std::string& display, int pid);
// The shown window of the process whose _NET_WM_NAME is `title`.
std::optional<XTopWindow> XShownWindow(const std::string& display, int pid, const std::string& title);
// The window with the keyboard focus: 0 none, 1 whatever is under the pointer.
unsigned long XFocusedWindow(const std::string& display);

// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
bool XAskToClose(const std::string& display, unsigned long window);
// Raises the window by its id through a connection of its own, and waits for the server's
// answer; an X error that comes of it goes to the process's own handler. False when the display
// cannot be reached.
bool XRaiseById(const std::string& display, unsigned long id);
// Sizes the window to each of `sizes` (width, height) in turn, as a window manager or the user
// does, sent together so that the program may see them in one batch. False when the display
// cannot be reached.
bool XResizeById(const std::string& display, unsigned long id, const std::vector<std::pair<int, int>>& sizes);
// Puts a window of another program over that part of the screen for a moment and takes it away,
// as a menu or a window passing over does: what was under it is exposed. False when the display
// cannot be reached.
bool XCoverAndUncover(const std::string& display, int x, int y, int width, int height);
