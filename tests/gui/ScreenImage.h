// What the GUI tests read from a picture of the X screen.
#pragma once

#include "display/sdl/SdlDisplay.h"
#include "gfx/Png.h"
#include "gfx/Surface.h"
#include "support/ChildProcess.h"
#include "support/Pump.h"
#include "support/XScreenshot.h"
#include "ui/ControlLook.h"
#include "ui/NonClient.h"
#include "support/XvfbServer.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <filesystem>
#include <functional>
#include <iostream>
#include <string>
#include <thread>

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

// Where a window lies in a picture of another window (its top-level window or the screen whose
// top-left is at `origin` on the screen).
inline RECT PlaceIn(HWND window, POINT origin)
{
    RECT r{};
    GetWindowRect(window, &r);
    return RECT{r.left - origin.x, r.top - origin.y, r.right - origin.x, r.bottom - origin.y};
}

// What differs from two edge lines on each side of r: the outer and the inner line, each in
// its top-left and its bottom-right colour, read half-way along every side. Empty when all match.
inline std::string EdgeMismatch(const Surface& image, const RECT& r, COLORREF outerTopLeft, COLORREF innerTopLeft,
                                COLORREF outerBottomRight, COLORREF innerBottomRight)
{
    std::ostringstream out;
    const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    auto expect = [&](const char* where, int x, int y, COLORREF want) {
        const COLORREF got = image.GetPixel(x, y);
        if (got != want)
            out << where << " at " << x << "," << y << " is " << std::hex << got << " not " << want << std::dec << "; ";
    };
    expect("left", r.left, my, outerTopLeft);
    expect("inner left", r.left + 1, my, innerTopLeft);
    expect("top", mx, r.top, outerTopLeft);
    expect("inner top", mx, r.top + 1, innerTopLeft);
    expect("right", r.right - 1, my, outerBottomRight);
    expect("inner right", r.right - 2, my, innerBottomRight);
    expect("bottom", mx, r.bottom - 1, outerBottomRight);
    expect("inner bottom", mx, r.bottom - 2, innerBottomRight);
    return out.str();
}

// A field sunk into the face: shadow over black at its top left, white over light grey at its
// bottom right.
inline std::string SunkenMismatch(const Surface& image, const RECT& r)
{
    return EdgeMismatch(image, r, Look::kShadow, Look::kDarkShadow, Look::kHighlight, Look::kLight);
}

// A push button standing out of the face: white at its top left, black and grey at its bottom
// right.
inline std::string RaisedButtonMismatch(const Surface& image, const RECT& r)
{
    return EdgeMismatch(image, r, Look::kHighlight, Look::kLight, Look::kDarkShadow, Look::kShadow);
}

// How many of an icon's opaque pixels (the picture it has for that size) show unchanged at
// `at`, and how many it has.
inline std::pair<int, int> IconPixelsShown(const Surface& image, HICON icon, POINT at, int size)
{
    const auto data = GetIconData(icon);
    if (!data)
        return {0, 0};
    const IconImage& picture = data->For(size, size);
    int shown = 0, opaque = 0;
    for (int y = 0; y < picture.colour.Height(); ++y)
        for (int x = 0; x < picture.colour.Width(); ++x) {
            if (picture.mask[std::size_t(y) * picture.colour.Width() + x] != 255)
                continue;
            ++opaque;
            shown += image.GetPixel(at.x + x, at.y + y) == picture.colour.GetPixel(x, y);
        }
    return {shown, opaque};
}

// The top-left of the small icon in the caption of a window of that style and size.
inline POINT CaptionIconAt(DWORD style, DWORD exStyle, int width, int height)
{
    const FrameLayout f = ComputeFrame(style, exStyle, width, height);
    return POINT{f.icon.left, f.icon.top};
}

// The sdl display of this process, on that X server; null when it did not start.
inline SdlDisplay* StartSdlDisplay(const std::string& xDisplay)
{
    setenv("DISPLAY", xDisplay.c_str(), 1);
    setenv("KESTRIN_DISPLAY", "sdl", 1);
    return dynamic_cast<SdlDisplay*>(&GetDisplay());
}

// The screen once it shows the frame placed at `at` with its caption in the active colour,
// pumping the loop meanwhile; the test fails when that does not come within 20 s.
inline Surface ShootActiveFrame(SdlDisplay* sdl, const std::string& xDisplay, HWND frame, const RECT& at)
{
    const RECT screen = sdl->ScreenRect();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    Surface shot;
    while (std::chrono::steady_clock::now() < deadline) {
        PumpPending();
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (!sdl->Presented())
            continue;
        shot = GrabScreen(sdl, xDisplay, frame, at.left, at.top, screen.right, screen.bottom);
        if (shot.GetPixel(at.left + 4, at.top + 5) == GetSysColor(COLOR_ACTIVECAPTION))
            return shot;
    }
    ADD_FAILURE() << "reaper: the frame did not appear on the X screen within 20 s";
    return shot;
}

// Writes a picture where a person will look for it, and says where.
inline void SavePicture(const Surface& shot, const std::string& path)
{
    CString error;
    EXPECT_TRUE(WritePng(shot, path.c_str(), &error)) << error.c_str();
    std::cout << "screenshot: " << path << std::endl;
}

// Runs show(X display name, picture path) in a process of its own, so that the display's
// connection to the X server ends with it, on a fresh 1024 by 768 Xvfb; the picture, named
// `png`, goes to the current folder for a person to look at.
inline void PhotographOnXvfb(const char* png, const std::function<void(const std::string&, const std::string&)>& show)
{
    if (XvfbServer::Binary().empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
    XvfbServer x;
    ASSERT_TRUE(x.Start(1024, 768));
    const std::string path = (std::filesystem::current_path() / png).string();
    EXPECT_TRUE(RunInChildProcess([&] { show(x.Name(), path); }, 60));
    x.Stop();
    EXPECT_TRUE(std::filesystem::exists(path));
}
