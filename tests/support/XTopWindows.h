// A program's top-level windows on an X server as a user meets them: their titles and where they
// are on the screen, found through X queries (Xlib, loaded at run time), so that a test finds
// them wherever a window manager put them. Kept apart from the framework's headers, whose names
// Xlib's would clash with.
#pragma once

#include <string>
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
};

// The windows straight under the screen's root as the server stacks them, bottom to top, mapped
// or not (titles are not read). Empty when the display cannot be reached.
std::vector<XTopWindow> XTopWindows(const std::string& display);

// The windows on the screen whose WM_CLASS class is `program`, top-level or just inside a window
// manager's frame, bottom-most first. Empty when the display cannot be reached.
std::vector<XTopWindow> XProgramWindows(const std::string& display, const std::string& program);

// Asks the window to close, as a window manager's close button does (WM_DELETE_WINDOW).
bool XAskToClose(const std::string& display, unsigned long window);
