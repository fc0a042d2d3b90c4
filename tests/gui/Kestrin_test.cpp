// The kestrin program itself on a real X server: its splash, then the main frame with the button
// bar and the switch bar; the bar's connect button, clicked through the X server, opens the
// connect dialog, whose Connect (the Return key) reaches the test's ngircd; after registration
// the MOTD window shows the server's message of the day. Each stage is photographed for a person
// to look at; leaving by SIGTERM saves the MOTD the program saw.
#include "Framework.h"
#include "base/Clock.h"
#include "base/RegistryStore.h"
#include "core/Utilities.h"
#include "support/HeldRelay.h"
#include "support/NgircdServer.h"
#include "support/OutsideProcess.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>

namespace {

// A screen tall enough for the splash, centred on it, to stay clear of the main frame that the
// settings place above it (the splash brings the program's other windows in front of itself).
constexpr int kScreenWidth = 1024, kScreenHeight = 1280;
const RECT kFrame{20, 20, 920, 420};
const RECT kSplash{212, 430, 812, 850};
const COLORREF kSky = RGB(10, 28, 56);

// The first run's settings, as the user would have them: a nickname, the one server, the frame's
// place; no question about update checks, no bulletin due, the welcome tip seen.
void WriteSettings(const TempConfig& config, uint16_t port)
{
    char text[2048];
    std::snprintf(text, sizeof text,
                  "Windows Registry Editor Version 5.00\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Nicknames]\n\"Name1\"=\"guitest\"\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=dword:%08x\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Positions]\n\"Left\"=dword:%08x\n\"Top\"=dword:%08x\n"
                  "\"Width\"=dword:%08x\n\"Height\"=dword:%08x\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Never check for updates\"=dword:00000001\n"
                  "\"Tip of the Day\"=dword:00000000\n"
                  "\"Last Web check\"=dword:%08x\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\One-shot information]\n\"61234\"=dword:00000001\n",
                  unsigned(port), unsigned(kFrame.left), unsigned(kFrame.top), unsigned(kFrame.right - kFrame.left),
                  unsigned(kFrame.bottom - kFrame.top), unsigned(GetWallTime()));
    std::ofstream(config.CurrentUserFile()) << text;
}

Surface Screen(const std::string& display)
{
    return FromScreenshot(GrabXScreen(display));
}

// The screen once `ready` holds for it; the test fails when that does not come within 30 s.
Surface WaitForScreen(const std::string& display, const char* what, const std::function<bool(const Surface&)>& ready)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    Surface shot;
    while (std::chrono::steady_clock::now() < deadline) {
        shot = Screen(display);
        if (!shot.IsEmpty() && ready(shot))
            return shot;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ADD_FAILURE() << "reaper: " << what << " did not appear on the X screen within 30 s";
    return shot;
}

void Save(const Surface& shot, const char* name)
{
    const std::string path = (std::filesystem::current_path() / name).string();
    CString error;
    EXPECT_TRUE(WritePng(shot, path.c_str(), &error)) << error.c_str();
    std::cout << "screenshot: " << path << std::endl;
}

// The blues of an active caption's gradient inside an area: a window there has the focus.
int ActiveCaption(const Surface& shot, const RECT& area)
{
    return CountNear(shot, RGB(8, 66, 168), 40, area);
}

TEST(KestrinGuiTest, ConnectsThroughTheConnectDialogAndShowsTheMotd)
{
    if (XvfbServer::Binary().empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
    if (!NgircdServer::Available())
        GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
    XvfbServer x;
    ASSERT_TRUE(x.Start(kScreenWidth, kScreenHeight));
    NgircdServer irc;
    ASSERT_TRUE(irc.Start());
    HeldRelay relay(irc.Port());
    ASSERT_NE(relay.Port(), 0);
    TempConfig config;
    WriteSettings(config, relay.Port());
    TempDir home;
    // The desktop's message bus library, which SDL loads, leaves a buffer behind at exit.
    home.Write("leaks.supp", "leak:libdbus-1.so\n");

    OutsideProcess kestrin;
    ASSERT_TRUE(kestrin.Start(KESTRIN_PROGRAM, {},
                              {{"KESTRIN_HOME", home.Path()}, {"KESTRIN_DISPLAY", "sdl"}, {"KESTRIN_AUDIO", "null"},
                               {"DISPLAY", x.Name()}, {"WAYLAND_DISPLAY", ""}, {"KESTRIN_CONFIG_DIR", config.Folder()},
                               {"LSAN_OPTIONS", "suppressions=" + (home / "leaks.supp") + ":print_suppressions=0"}}));

    // The frame, active, once the splash has gone: button bar at the top of its client area,
    // switch bar at the bottom, the grey workspace between.
    const DWORD style = WS_OVERLAPPEDWINDOW;
    const FrameLayout layout = ComputeFrame(style, 0, kFrame.right - kFrame.left, kFrame.bottom - kFrame.top);
    const RECT client{kFrame.left + layout.client.left, kFrame.top + layout.client.top, kFrame.left + layout.client.right,
                      kFrame.top + layout.client.bottom};
    const RECT workspace{client.left, client.top + 50, client.right, client.bottom - 30};
    auto frameShown = [&](const Surface& s) {
        return s.GetPixel(kFrame.left + 4, kFrame.top + 5) == GetSysColor(COLOR_ACTIVECAPTION) &&
               CountNear(s, kSky, 6, kSplash) < 100 && CountNear(s, GetSysColor(COLOR_APPWORKSPACE), 0, workspace) > 100000;
    };
    // The splash shows for a few seconds; on a machine short of time it may come and go between
    // two pictures (its own gui test looks at it closely).
    const Surface first = WaitForScreen(x.Name(), "the splash or the frame",
                                        [&](const Surface& s) { return CountNear(s, kSky, 6, kSplash) > 2000 || frameShown(s); });
    if (CountNear(first, kSky, 6, kSplash) > 2000)
        Save(first, "gui-Kestrin-1-splash.png");
    else
        std::cout << "the splash went before it could be photographed" << std::endl;
    const Surface frame = WaitForScreen(x.Name(), "the main frame with its bars", frameShown);
    Save(frame, "gui-Kestrin-2-frame.png");
    // The button bar's pictures are no flat face; the switch bar is the face colour.
    EXPECT_LT(CountNear(frame, GetSysColor(COLOR_BTNFACE), 0, RECT{client.left, client.top, client.left + 200, client.top + 44}), 200 * 44 - 500);
    EXPECT_GT(CountNear(frame, GetSysColor(COLOR_BTNFACE), 0, RECT{client.left, client.bottom - 14, client.right, client.bottom}), 2000);

    // The connect button, the first of the bar; then Connect, the dialog's default button.
    ASSERT_TRUE(XClickAt(x.Name(), client.left + 20, client.top + 17)) << "the X test extension (libXtst) is missing";
    const RECT dialogArea{client.left, client.top + 45, client.right, client.bottom};
    WaitForScreen(x.Name(), "the connect dialog", [&](const Surface& s) { return ActiveCaption(s, dialogArea) > 2000; });
    ASSERT_TRUE(XPressKey(x.Name(), "Return"));
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!relay.Accepted() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(relay.Accepted()) << "the client did not connect";
    // Its progress list has the lines of the connection under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Save(Screen(x.Name()), "gui-Kestrin-3-connecting.png");
    relay.Release();

    // Registered: the dialog closes and the MOTD window opens in the workspace, its white pane
    // larger than anything the dialog had.
    WaitForScreen(x.Name(), "the MOTD window", [&](const Surface& s) { return CountNear(s, RGB(255, 255, 255), 0, workspace) > 90000; });
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    Save(Screen(x.Name()), "gui-Kestrin-4-motd.png");

    kestrin.Signal(SIGTERM);
    EXPECT_TRUE(kestrin.ExitsWith(0, 60));
    // The MOTD went through the program's store on its way to the window.
    RegistryStore::ResetForTests();
    CWinApp reader("Kestrin");
    reader.SetRegistryKey("Orvanne");
    EXPECT_EQ(reader.GetProfileString("MOTDs", ListEntryName(0, "Server")), NgircdServer::kServerName);
    EXPECT_EQ(reader.GetProfileString("MOTDs", ListEntryName(0, "FirstLine")), CString("- ") + NgircdServer::kMotdText);
    x.Stop();
}

}  // namespace
