// The kestrin program on a test's X server as a newcomer starts it: a fresh home folder with the
// settings in ~/.config/kestrin, no XDG variables, the sdl display. What the program shows is
// found through the X server: its windows by their titles, its frame's client area from them.
#pragma once

#include "support/OutsideProcess.h"
#include "support/TempDir.h"
#include "support/WindowManager.h"
#include "support/XWindows.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"
#include "ui/NonClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class KestrinProgram {
public:
    // `settings`: the sections of the settings file after its header line.
    explicit KestrinProgram(const std::string& settings)
    {
        m_home.Write(".config/kestrin/HKEY_CURRENT_USER.reg", "Windows Registry Editor Version 5.00\n\n" + settings);
        m_home.MakeFolder("program");
        // The desktop's message bus library, which SDL loads, leaves a buffer behind at exit.
        m_home.Write("leaks.supp", "leak:libdbus-1.so\n");
    }

    ::testing::AssertionResult Start(const std::string& xDisplay)
    {
        return process.Start(KESTRIN_PROGRAM, {},
                             {{"HOME", m_home.Path()},
                              {"KESTRIN_HOME", m_home / "program"},
                              {"KESTRIN_DISPLAY", "sdl"},
                              {"KESTRIN_AUDIO", "null"},
                              {"DISPLAY", xDisplay},
                              {"WAYLAND_DISPLAY", ""},
                              {"KESTRIN_CONFIG_DIR", ""},
                              {"XDG_CONFIG_HOME", ""},
                              {"XDG_CONFIG_DIRS", ""},
                              {"XDG_DATA_HOME", ""},
                              {"XDG_DATA_DIRS", ""},
                              {"XDG_CACHE_HOME", ""},
                              {"XDG_RUNTIME_DIR", ""},
                              {"XDG_SESSION_TYPE", ""},
                              {"XDG_CURRENT_DESKTOP", ""},
                              {"LSAN_OPTIONS", "suppressions=" + (m_home / "leaks.supp") + ":print_suppressions=0"}});
    }

    // The settings file as the program left it.
    std::string Settings() const { return m_home.Read(".config/kestrin/HKEY_CURRENT_USER.reg"); }

    OutsideProcess process;

private:
    TempDir m_home;
};

// A "dword:" value of the settings text for the file's writing ("%08x").
inline std::string Dword(int value)
{
    char text[16];
    std::snprintf(text, sizeof text, "dword:%08x", unsigned(value));
    return text;
}

// The program's windows the X server shows, the topmost first.
inline std::vector<XWindowPlace> KestrinWindows(const std::string& display)
{
    return XProgramWindows(display, "kestrin");
}

// Waits (bounded) until the program shows a window that `fits`; its place.
inline std::optional<XWindowPlace> WaitForXWindow(const std::string& display, const std::function<bool(const XWindowPlace&)>& fits,
                                                  std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        for (const XWindowPlace& place : KestrinWindows(display))
            if (fits(place)) return place;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return std::nullopt;
}

// Waits (bounded) until the program shows no window that `fits`.
inline bool WaitForNoXWindow(const std::string& display, const std::function<bool(const XWindowPlace&)>& fits,
                             std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        bool any = false;
        for (const XWindowPlace& place : KestrinWindows(display)) any = any || fits(place);
        if (!any) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The splash: 600 by 420, centred on the screen.
inline bool IsSplash(const XWindowPlace& p)
{
    return p.width == 600 && p.height == 420;
}

// Waits (bounded) until the screen satisfies `ready`; whether it did.
inline bool WaitForScreen(const std::string& display, const std::function<bool(const Surface&)>& ready,
                          std::chrono::seconds limit = std::chrono::seconds(30))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        const Surface shot = FromScreenshot(GrabXScreen(display));
        if (!shot.IsEmpty() && ready(shot)) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The screen area of a top-level window's client area, given the X window that shows it: the
// whole window when a window manager draws the frame, else inside the frame the program draws.
inline RECT ClientOnScreen(const XWindowPlace& shown, DWORD style, int width, int height)
{
    if (shown.width != width || shown.height != height)
        return RECT{shown.left, shown.top, shown.left + shown.width, shown.top + shown.height};
    const FrameLayout frame = ComputeFrame(style, 0, width, height);
    return RECT{shown.left + frame.client.left, shown.top + frame.client.top, shown.left + frame.client.right,
                shown.top + frame.client.bottom};
}

// The blues of an active caption's gradient inside an area: a window there is the active one.
inline int ActiveCaptionPixels(const Surface& shot, const RECT& area)
{
    return CountNear(shot, RGB(8, 66, 168), 40, area);
}

// Runs the test body bare and under a window manager.
enum class Desktop { Bare, WindowManager };

inline std::string DesktopName(const ::testing::TestParamInfo<Desktop>& info)
{
    return info.param == Desktop::Bare ? "Bare" : "UnderOpenbox";
}
