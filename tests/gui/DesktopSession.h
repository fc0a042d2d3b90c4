// The program's windows on a real X server as a desktop user meets them, bare and under a
// window manager (openbox): each test runs once on each desktop, in a child process of its own
// with a fresh HOME and no XDG variables, on the sdl display.
#pragma once

#include "Framework.h"
#include "display/sdl/SdlDisplay.h"
#include "support/ChildProcess.h"
#include "support/Pump.h"
#include "support/TempDir.h"
#include "support/WindowManager.h"
#include "support/XTopWindows.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <optional>
#include <string>
#include <thread>

enum class Desktop { Bare, Managed };

inline void PrintTo(Desktop desktop, std::ostream* out)
{
    *out << (desktop == Desktop::Bare ? "bare" : "under a window manager");
}

inline std::string DesktopName(const ::testing::TestParamInfo<Desktop>& info)
{
    return info.param == Desktop::Bare ? "Bare" : "UnderWindowManager";
}

class DesktopSession : public ::testing::TestWithParam<Desktop> {
protected:
    void SetUp() override
    {
        if (XvfbServer::Binary().empty())
            GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
        if (Managed() && WindowManager::Binary().empty())
            GTEST_SKIP() << "openbox is not installed (Debian package \"openbox\"); gui test skipped";
    }

    static bool Managed() { return GetParam() == Desktop::Managed; }

    // Runs body(X display) in a child process on a fresh 1024 x 768 screen with the sdl display
    // started, under the window manager when the test asks for one.
    void RunOnDesktop(const std::function<void(const std::string&)>& body, int seconds = 90)
    {
        XvfbServer x;
        ASSERT_TRUE(x.Start(1024, 768));
        WindowManager manager;
        if (Managed())
            ASSERT_TRUE(manager.Start(x.Name()));
        TempDir home;
        auto child = [&] {
            setenv("HOME", home.Path().c_str(), 1);
            for (const char* name : {"XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_DIRS",
                                     "XDG_DATA_DIRS", "XDG_SESSION_TYPE", "XDG_CURRENT_DESKTOP"})
                unsetenv(name);
            setenv("WAYLAND_DISPLAY", "", 1);
            SdlDisplay* sdl = StartSdlDisplay(x.Name());
            ASSERT_NE(sdl, nullptr) << "the sdl display did not start on " << x.Name();
            ASSERT_EQ(sdl->DecoratesCaptions(), Managed());
            body(x.Name());
        };
        const ::testing::AssertionResult ran = RunInChildProcess(child, seconds);
        EXPECT_TRUE(ran);
        manager.Stop();
        x.Stop();
    }
};

// Runs the loop until `ready` holds; false, with a failure naming `what`, after the limit.
inline bool WaitFor(const char* what, const std::function<bool()>& ready, std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        PumpPending();
        if (ready())
            return true;
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << "reaper: " << what << " did not come within " << limit.count() << " ms";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Polled by a timer of a window while a box, dialog or menu runs its own loop; true once done.
inline std::function<bool()> g_whileModal;
inline std::chrono::steady_clock::time_point g_modalDeadline;

inline void PollWhileModal(HWND owner, UINT, UINT_PTR id, DWORD)
{
    if (g_whileModal && !g_whileModal() && std::chrono::steady_clock::now() < g_modalDeadline)
        return;
    KillTimer(owner, id);
    if (!g_whileModal || std::chrono::steady_clock::now() < g_modalDeadline)
        return;
    // What was awaited did not come: the box or menu is ended, so that the test goes on.
    ADD_FAILURE() << "reaper: what the test waited for in a box, dialog or menu did not come within 20 s";
    ReleaseCapture();
    if (const HWND active = GetActiveWindow(); active && active != owner)
        SendMessage(active, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// Runs `modal` (which opens something with a loop of its own and returns when it ends) while
// `poll` is called every 50 ms until it returns true.
inline void WhileModal(CWnd* owner, const std::function<bool()>& poll, const std::function<void()>& modal)
{
    g_whileModal = poll;
    g_modalDeadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    owner->SetTimer(77, 50, &PollWhileModal);
    modal();
    owner->KillTimer(77);
    g_whileModal = nullptr;
}

// The program's window of that title once the X server shows it.
inline std::optional<XTopWindow> WaitForShown(const std::string& x, const std::string& title)
{
    std::optional<XTopWindow> found;
    WaitFor(("the window \"" + title + "\"").c_str(), [&] { return (found = XShownWindow(x, getpid(), title)).has_value(); });
    return found;
}

// The window's rectangle as the X server has it.
inline RECT XRect(const XTopWindow& w)
{
    return RECT{w.x, w.y, w.x + w.width, w.y + w.height};
}

inline RECT WindowRectOf(HWND hwnd)
{
    RECT r{};
    GetWindowRect(hwnd, &r);
    return r;
}

inline bool SameRect(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

inline std::string Text(const RECT& r)
{
    return "{" + std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom) + "}";
}
