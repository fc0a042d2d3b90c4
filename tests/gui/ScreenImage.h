// What the GUI tests read from a picture of the X screen.
#pragma once

#include "display/sdl/SdlDisplay.h"
#include "gfx/Surface.h"
#include "support/ChildProcess.h"
#include "support/Pump.h"
#include "support/XScreenshot.h"
#include "support/XvfbServer.h"
#include "ui/Wnd.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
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
