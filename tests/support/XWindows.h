// Where a program's windows are on an X server, as the server knows them: its viewable windows,
// found through Xlib loaded at run time. Kept apart from the framework's headers, whose names
// Xlib's would clash with.
#pragma once

#include <string>
#include <vector>

struct XWindowPlace {
    std::string title;  // "" when the window has none
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The viewable windows of the program of that class name ("kestrin"), in screen co-ordinates,
// the topmost first; the program's own windows, not the frames a window manager puts around
// them. None when the display cannot be reached.
std::vector<XWindowPlace> XProgramWindows(const std::string& display, const std::string& className);
