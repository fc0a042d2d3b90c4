// The kestrin program as a user meets it: on an X server of its own (Xvfb), bare or under a real
// window manager (openbox), started from a fresh HOME without XDG variables over the settings a
// test writes, worked through the X server's input and looked at on the X screen.
#pragma once

#include "gfx/Png.h"
#include "gfx/Surface.h"
#include "support/OutsideProcess.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "support/WindowManager.h"
#include "support/XScreenshot.h"
#include "support/XTopWindows.h"
#include "support/XvfbServer.h"
#include "ui/NonClient.h"
#include "tests/gui/ScreenImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

class KestrinOnX {
public:
    // Where the settings place the frame, and its size.
    static constexpr int kLeft = 20, kTop = 20, kWidth = 900, kHeight = 700;

    // The settings of a user who has been through the first run: a nickname, the frame's place,
    // no update check or bulletin due, the welcome tip and the tips of `seenTips` seen; `more`
    // is added as it stands (sections in the store's text form).
    static std::string Settings(const std::string& more = "", const std::vector<int>& seenTips = {})
    {
        char text[1024];
        std::snprintf(text, sizeof text,
                      "Windows Registry Editor Version 5.00\n\n"
                      "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Nicknames]\n\"Name1\"=\"guitest\"\n\n"
                      "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Positions]\n\"Left\"=dword:%08x\n\"Top\"=dword:%08x\n"
                      "\"Width\"=dword:%08x\n\"Height\"=dword:%08x\n\n"
                      "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Never check for updates\"=dword:00000001\n"
                      "\"Tip of the Day\"=dword:00000000\n"
                      "\"Last Web check\"=dword:%08x\n\n",
                      unsigned(kLeft), unsigned(kTop), unsigned(kWidth), unsigned(kHeight), unsigned(std::time(nullptr)));
        std::string out = text;
        out += "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\One-shot information]\n\"61234\"=dword:00000001\n";
        for (int tip : seenTips)
            out += "\"" + std::to_string(tip) + "\"=dword:00000001\n";
        return out + "\n" + more;
    }

    // A number as the settings text writes it.
    static std::string Dword(int value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "dword:%08x", unsigned(value));
        return text;
    }

    KestrinOnX() = default;
    ~KestrinOnX()
    {
        if (m_started) {
            m_program.Signal(SIGTERM);
            EXPECT_TRUE(m_program.ExitsWith(0, 60));
        }
        m_manager.Stop();
        m_x.Stop();
    }
    KestrinOnX(const KestrinOnX&) = delete;
    KestrinOnX& operator=(const KestrinOnX&) = delete;

    // Why the test cannot run here ("" when it can).
    static std::string Missing(bool windowManager)
    {
        if (XvfbServer::Binary().empty())
            return "Xvfb is not installed (Debian package \"xvfb\")";
        if (windowManager && WindowManager::Binary().empty())
            return "openbox is not installed (Debian package \"openbox\")";
        return "";
    }

    // Starts the X server, the window manager when asked, and the program over the settings;
    // waits until the frame shows.
    ::testing::AssertionResult Start(bool windowManager, const std::string& settings)
    {
        if (auto launched = Launch(windowManager, settings); !launched)
            return launched;
        // The frame, active (our caption drawn so, or the keyboard given to it by the manager),
        // its workspace grey: then the program takes input.
        const bool shown = WaitUntil(std::chrono::seconds(60), [&] {
            const std::optional<XTopWindow> frame = FrameWindow();
            if (!frame)
                return false;
            m_origin = POINT{frame->x, frame->y};
            if (m_managed) {
                // The manager draws the caption and border outside the window: the frame's points
                // are counted from where our own frame's corner would be.
                const FrameLayout own = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, kWidth, kHeight);
                m_origin.x -= own.client.left;
                m_origin.y -= own.client.top;
            }
            const Surface s = Screen();
            const bool active = m_managed ? XFocusedWindow(m_x.Name()) == frame->id
                                          : s.GetPixel(Frame(4, 5).x, Frame(4, 5).y) == GetSysColor(COLOR_ACTIVECAPTION);
            return active && CountNear(s, GetSysColor(COLOR_APPWORKSPACE), 0, Area(10, 100, kWidth - 10, kHeight - 40)) > 100000;
        });
        if (!shown) {
            // What the program showed instead tells why: a box up, or no frame at all.
            Save("gui-start-failed.png");
            std::string windows;
            for (const XTopWindow& w : XProgramWindows(m_x.Name(), "kestrin"))
                windows += " \"" + w.title + "\"" + (w.mapped ? "" : " (unmapped)");
            return ::testing::AssertionFailure() << "the frame did not show within 60 s; the program's windows:" << windows
                                                 << " (gui-start-failed.png)";
        }
        return ::testing::AssertionSuccess();
    }

    // Starts them as Start does, without waiting for anything the program shows: for what comes
    // before the frame (the splash, start-up's boxes).
    ::testing::AssertionResult Launch(bool windowManager, const std::string& settings)
    {
        if (auto started = m_x.Start(1024, 768); !started)
            return started;
        if (windowManager) {
            if (auto started = m_manager.Start(m_x.Name()); !started)
                return started;
        }
        m_managed = windowManager;
        std::ofstream(m_config.CurrentUserFile()) << settings;
        // The desktop's message bus library, which SDL loads, leaves a buffer behind at exit.
        m_home.Write("leaks.supp", "leak:libdbus-1.so\n");
        std::map<std::string, std::string> environment = {
            {"HOME", m_home.Path()}, {"KESTRIN_HOME", m_home.Path()}, {"KESTRIN_DISPLAY", "sdl"},
            {"KESTRIN_AUDIO", "null"}, {"DISPLAY", m_x.Name()}, {"WAYLAND_DISPLAY", ""},
            {"KESTRIN_CONFIG_DIR", m_config.Folder()},
            {"LSAN_OPTIONS", "suppressions=" + (m_home / "leaks.supp") + ":print_suppressions=0"}};
        for (const char* xdg : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME", "XDG_RUNTIME_DIR",
                                "XDG_CONFIG_DIRS", "XDG_DATA_DIRS", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"})
            environment[xdg] = "";
        if (auto started = m_program.Start(KESTRIN_PROGRAM, {}, environment); !started)
            return started;
        m_started = true;
        return ::testing::AssertionSuccess();
    }

    // Ends the program as a SIGTERM does; success when it exits with 0.
    ::testing::AssertionResult Quit()
    {
        m_started = false;
        m_program.Signal(SIGTERM);
        return m_program.ExitsWith(0, 60);
    }

    // The settings file as the program left it.
    std::string SavedSettings() const
    {
        std::ifstream file(m_config.CurrentUserFile());
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    const std::string& Name() const { return m_x.Name(); }
    // The program's process, by whose id its windows are found with all that is known of them.
    int Pid() const { return int(m_program.Pid()); }
    // The program's folder and HOME (its KESTRIN_HOME), before or while the program runs; it keeps
    // what it receives there.
    const TempDir& Home() const { return m_home; }

    // A point of the frame, counted from its top-left corner as the program draws its own frame,
    // on the screen (under a window manager, whose frame lies outside the window, the points of
    // the client area are where they would be inside our own).
    POINT Frame(int x, int y) const { return POINT{m_origin.x + x, m_origin.y + y}; }
    // An area of the frame, likewise.
    RECT Area(int left, int top, int right, int bottom) const
    {
        return RECT{m_origin.x + left, m_origin.y + top, m_origin.x + right, m_origin.y + bottom};
    }

    // How much taller the frame's client area is than under the program's own frame: a manager
    // draws its frame outside the window, whose whole height is then client area. What is laid
    // out from the client area's bottom (the switch bar) lies this much lower.
    int ClientGrowth() const
    {
        if (!m_managed)
            return 0;
        const FrameLayout own = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, kWidth, kHeight);
        return kHeight - (own.client.bottom - own.client.top);
    }

    Surface Screen() const { return FromScreenshot(GrabXScreen(m_x.Name())); }

    // Polls until `done` holds, at most `limit`; false when it never did.
    static bool WaitUntil(std::chrono::milliseconds limit, const std::function<bool()>& done)
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            if (done())
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        return done();
    }

    // The screen once `ready` holds for it; the test fails (naming `what`) after `limit`.
    Surface WaitForScreen(const char* what, const std::function<bool(const Surface&)>& ready,
                          std::chrono::seconds limit = std::chrono::seconds(20)) const
    {
        Surface shot;
        if (!WaitUntil(limit, [&] {
                shot = Screen();
                return !shot.IsEmpty() && ready(shot);
            }))
            ADD_FAILURE() << "reaper: " << what << " did not show on the X screen within " << limit.count() << " s";
        return shot;
    }

    // The program's window of that title once it has the keyboard: on a busy machine a dialog is
    // drawn a moment before it has it, and keys pressed in between go elsewhere.
    std::optional<XTopWindow> WaitForFocus(const std::string& title, std::chrono::seconds limit = std::chrono::seconds(20)) const
    {
        std::optional<XTopWindow> found;
        WaitUntil(limit, [&] {
            for (const XTopWindow& w : XProgramWindows(m_x.Name(), "kestrin"))
                if (w.mapped && w.title == title && XFocusedWindow(m_x.Name()) == w.id)
                    return found = w, true;
            return false;
        });
        return found;
    }

    // The program's mapped windows that keep the window manager out: its popups (the manager
    // has such windows of its own).
    std::vector<XTopWindow> Popups() const
    {
        std::vector<XTopWindow> out;
        for (const XTopWindow& w : XTopWindows(m_x.Name()))
            if (w.mapped && w.overrideRedirect && w.program == "kestrin")
                out.push_back(w);
        return out;
    }

    // Saves a picture of the screen in the current folder for a person to look at.
    void Save(const char* name) const
    {
        const std::string path = (std::filesystem::current_path() / name).string();
        CString error;
        EXPECT_TRUE(WritePng(Screen(), path.c_str(), &error)) << error.c_str();
        std::cout << "screenshot: " << path << std::endl;
    }

private:
    // The frame's window on the screen: the program's shown window of its size, inside the
    // manager's frame where one runs.
    std::optional<XTopWindow> FrameWindow() const
    {
        for (const XTopWindow& w : XProgramWindows(m_x.Name(), "kestrin"))
            if (w.mapped && w.width == kWidth && w.height == kHeight)
                return w;
        return std::nullopt;
    }

    XvfbServer m_x;
    WindowManager m_manager;
    TempConfig m_config;
    TempDir m_home;
    OutsideProcess m_program;
    bool m_started = false;
    bool m_managed = false;
    POINT m_origin{kLeft, kTop};
};
