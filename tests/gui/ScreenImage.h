// What the GUI tests read from a picture of the X screen.
#pragma once

#include "display/sdl/SdlDisplay.h"
#include "gfx/Surface.h"
#include "support/XScreenshot.h"

#include <cstdlib>
#include <cstring>
#include <string>

inline Surface FromScreenshot(const XScreenshot& shot)
{
    Surface image(shot.width, shot.height);
    for (int y = 0; y < shot.height; ++y)
        std::memcpy(image.Row(y), shot.rgb.data() + std::size_t(y) * image.Stride(), image.Stride());
    return image;
}

// The X screen; without Xlib to read it, a screen of that size holding what SDL has of the
// top-level window, placed at its left and top.
inline Surface GrabScreen(SdlDisplay* sdl, const std::string& xDisplay, HWND window, int left, int top, int width,
                          int height)
{
    Surface shot = FromScreenshot(GrabXScreen(xDisplay));
    if (!shot.IsEmpty())
        return shot;
    const Surface held = sdl->ReadBack(window);
    shot = Surface(width, height);
    for (int y = 0; y < held.Height(); ++y)
        for (int x = 0; x < held.Width(); ++x)
            shot.SetPixel(left + x, top + y, held.GetPixel(x, y));
    return shot;
}

// Pixels of one colour-ish inside area: within `slack` of it on every channel.
inline int CountNear(const Surface& image, COLORREF colour, int slack, const RECT& area)
{
    int n = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            const COLORREF c = image.GetPixel(x, y);
            n += std::abs(GetRValue(c) - GetRValue(colour)) <= slack && std::abs(GetGValue(c) - GetGValue(colour)) <= slack &&
                 std::abs(GetBValue(c) - GetBValue(colour)) <= slack;
        }
    return n;
}
