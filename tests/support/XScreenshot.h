// A picture of a whole X screen, read through Xlib loaded at run time (it comes with SDL), so
// that a test can see what really reached the server. Kept apart from the framework's headers,
// whose names Xlib's would clash with.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct XScreenshot {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgb;  // rows top down, three bytes a pixel
};

// An empty picture when the display cannot be reached or Xlib is not there.
XScreenshot GrabXScreen(const std::string& display);
