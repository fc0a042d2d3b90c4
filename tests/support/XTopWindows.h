// The windows straight under an X screen's root, as the server has them: where each is, whether
// it is mapped, and whether it keeps the window manager out (override-redirect: no frame, no
// focus given by the manager). Read through Xlib loaded at run time, like the other X helpers.
#pragma once

#include <string>
#include <vector>

struct XTopWindow {
    unsigned long id = 0;
    int x = 0, y = 0, width = 0, height = 0;  // on the screen
    bool mapped = false;
    bool overrideRedirect = false;
    std::string program;  // the class hint's program name ("" without one)
};

// Bottom to top, as the server stacks them; empty when the display cannot be reached.
std::vector<XTopWindow> XTopWindows(const std::string& display);
