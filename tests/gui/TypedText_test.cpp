// The kestrin program on a real X server under a window manager, typed at through the X server's
// keyboard from a fresh home with no XDG variables: characters beyond ASCII typed into a private
// chat's input line are drawn as one character each, and what is sent reaches the other user as
// exactly their UTF-8.
#include "Framework.h"
#include "base/Clock.h"
#include "support/LineClient.h"
#include "support/NgircdServer.h"
#include "support/OutsideProcess.h"
#include "support/TempDir.h"
#include "support/XInput.h"
#include "support/XvfbServer.h"
#include "tests/gui/ScreenImage.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <cstdio>
#include <iostream>
#include <map>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {

const RECT kFrame{20, 20, 920, 620};  // as the settings place it
const COLORREF kSky = RGB(10, 28, 56);  // the splash's

// The first run's settings in the home's own config folder: a nickname, the one server, the
// frame's place; no update check, no bulletin due, the welcome and the other first-time tips seen.
std::string Settings(uint16_t port)
{
    char text[2048];
    std::snprintf(text, sizeof text,
                  "Windows Registry Editor Version 5.00\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Nicknames]\n\"Name1\"=\"guitest\"\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=dword:%08x\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Positions]\n\"Left\"=dword:%08x\n\"Top\"=dword:%08x\n"
                  "\"Width\"=dword:%08x\n\"Height\"=dword:%08x\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Never check for updates\"=dword:00000001\n"
                  "\"Last Web check\"=dword:%08x\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\One-shot information]\n\"61234\"=dword:00000001\n"
                  "\"61221\"=dword:00000001\n\"61222\"=dword:00000001\n\"61231\"=dword:00000001\n\"61237\"=dword:00000001\n",
                  unsigned(port), unsigned(kFrame.left), unsigned(kFrame.top), unsigned(kFrame.right - kFrame.left),
                  unsigned(kFrame.bottom - kFrame.top), unsigned(GetWallTime()));
    return text;
}

Surface Screen(const std::string& display)
{
    return FromScreenshot(GrabXScreen(display));
}

bool Same(const Surface& a, const Surface& b)
{
    if (a.Width() != b.Width() || a.Height() != b.Height())
        return false;
    for (int y = 0; y < a.Height(); ++y)
        if (std::memcmp(a.Row(y), b.Row(y), std::size_t(a.Width()) * 3) != 0)
            return false;
    return true;
}

// Where two pictures differ inside an area (by default all of them); empty when they do not.
RECT Difference(const Surface& a, const Surface& b, RECT area = RECT{0, 0, 1 << 16, 1 << 16})
{
    RECT box{a.Width(), a.Height(), 0, 0};
    for (int y = std::max<int>(0, area.top); y < std::min<int>(a.Height(), area.bottom); ++y)
        for (int x = std::max<int>(0, area.left); x < std::min<int>(a.Width(), area.right); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y)) {
                box.left = std::min<LONG>(box.left, x);
                box.top = std::min<LONG>(box.top, y);
                box.right = std::max<LONG>(box.right, x + 1);
                box.bottom = std::max<LONG>(box.bottom, y + 1);
            }
    return box.right > box.left ? box : RECT{};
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
    SavePicture(shot, std::string("/tmp/typed-fail-") + what + ".png");
    return shot;
}

// The screen once it has changed from `before` and then held still for one more look.
Surface WaitForChange(const std::string& display, const char* what, const Surface& before)
{
    Surface last;
    return WaitForScreen(display, what, [&](const Surface& s) {
        const bool settled = !Same(s, before) && Same(s, last);
        last = s;
        return settled;
    });
}

// The screen once two looks in a row find it the same.
Surface WaitForStill(const std::string& display)
{
    Surface last;
    return WaitForScreen(display, "a still screen", [&](const Surface& s) {
        const bool still = Same(s, last);
        last = s;
        return still;
    });
}

TEST(TypedTextGuiTest, CharactersBeyondAsciiAreDrawnWholeAndReachThePeerAsUtf8)
{
    if (XvfbServer::Binary().empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
    if (!NgircdServer::Available())
        GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
    XvfbServer x;
    ASSERT_TRUE(x.Start(1024, 768));
    NgircdServer irc;
    ASSERT_TRUE(irc.Start());
    TempDir home;
    home.Write(".config/kestrin/HKEY_CURRENT_USER.reg", Settings(irc.Port()));
    // The desktop's message bus library, which SDL loads, leaves a buffer behind at exit.
    home.Write("leaks.supp", "leak:libdbus-1.so\n");

    std::map<std::string, std::string> environment{
        {"HOME", home.Path()}, {"KESTRIN_HOME", home.Path()}, {"KESTRIN_CONFIG_DIR", ""}, {"KESTRIN_DISPLAY", "sdl"},
        {"KESTRIN_AUDIO", "null"}, {"KDEBUG", "1"}, {"DISPLAY", x.Name()}, {"WAYLAND_DISPLAY", ""},
        {"LSAN_OPTIONS", "suppressions=" + (home / "leaks.supp") + ":print_suppressions=0"}};
    for (char** variable = environ; *variable; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("XDG_", 0) == 0)
            environment[entry.substr(0, entry.find('='))] = "";
    }
    OutsideProcess kestrin;
    ASSERT_TRUE(kestrin.Start(KESTRIN_PROGRAM, {}, environment));

    // The frame where the settings put it, active once the splash has gone; then the connect
    // dialog from the bar's first button.
    const FrameLayout layout = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, kFrame.right - kFrame.left, kFrame.bottom - kFrame.top);
    const RECT client{kFrame.left + layout.client.left, kFrame.top + layout.client.top, kFrame.left + layout.client.right,
                      kFrame.top + layout.client.bottom};
    const RECT workspace{client.left, client.top + 50, client.right, client.bottom - 30};
    const RECT screen{0, 0, 1024, 768};
    WaitForScreen(x.Name(), "the main frame", [&](const Surface& s) {
        return s.GetPixel(kFrame.left + 4, kFrame.top + 5) == GetSysColor(COLOR_ACTIVECAPTION) &&
               CountNear(s, GetSysColor(COLOR_APPWORKSPACE), 0, workspace) > 100000 && CountNear(s, kSky, 6, screen) < 100;
    });
    ASSERT_TRUE(XClickAt(x.Name(), client.left + 20, client.top + 17)) << "the X test extension (libXtst) is missing";
    // The dialog has the keys once its caption is the active one and the frame's is not.
    WaitForScreen(x.Name(), "the connect dialog", [&](const Surface& s) {
        return CountNear(s, RGB(8, 66, 168), 40, workspace) > 2000 &&
               s.GetPixel(kFrame.left + 4, kFrame.top + 5) == GetSysColor(COLOR_INACTIVECAPTION);
    });
    ASSERT_TRUE(XMovePointer(x.Name(), (workspace.left + workspace.right) / 2, (workspace.top + workspace.bottom) / 2));
    ASSERT_TRUE(XPressKey(x.Name(), "Return"));
    const Surface motd = WaitForScreen(x.Name(), "the MOTD window",
                                       [&](const Surface& s) { return CountNear(s, RGB(255, 255, 255), 0, workspace) > 90000; });

    // Another user writes; the private chat window starts minimised, its sender red on the
    // switch bar, where a click brings it up.
    LineClient bob;
    ASSERT_TRUE(bob.Connect(irc.Port()));
    ASSERT_TRUE(bob.Register("bob"));
    ASSERT_TRUE(bob.Send("PRIVMSG guitest :hello there"));
    const RECT switchBar{client.left, client.bottom - 20, client.right, client.bottom};
    auto isRed = [](COLORREF c) { return GetRValue(c) > 200 && GetGValue(c) < 80 && GetBValue(c) < 80; };
    auto redAt = [&](const Surface& s) {
        for (int y = switchBar.top; y < switchBar.bottom; ++y)
            for (int x = switchBar.left; x < switchBar.right; ++x)
                if (isRed(s.GetPixel(x, y)))
                    return POINT{x + 2, y + 2};
        return POINT{0, 0};
    };
    const Surface called = WaitForScreen(x.Name(), "the sender on the switch bar", [&](const Surface& s) { return redAt(s).x != 0; });
    ASSERT_TRUE(XClickAt(x.Name(), redAt(called).x, redAt(called).y));
    const Surface opened = WaitForChange(x.Name(), "the private chat window", called);
    // A click on its input line, at the foot of the window, as a user would before typing.
    const RECT window = Difference(called, opened, RECT{client.left, client.top + 50, client.right, client.bottom - 24});
    ASSERT_TRUE(XClickAt(x.Name(), window.left + 40, window.bottom - 12));
    // Windows that had the keyboard (the dialog's) are gone. With no window manager to hand it
    // on, the keyboard goes to the window under the pointer, as at the X server's start.
    ASSERT_TRUE(XFocusFollowsPointer(x.Name()));
    std::cerr << "KDEBUG pointer root" << std::endl;
    const Surface chat = WaitForStill(x.Name());

    // "e", then "e" with an acute accent: the second takes as much room as the first, and
    // looks different (no bytes shown as characters of their own).
    std::cerr << "KDEBUG typing e" << std::endl;
    ASSERT_TRUE(XTypeKeysyms(x.Name(), {"e"}));
    const Surface one = WaitForChange(x.Name(), "the typed e", chat);
    ASSERT_TRUE(XTypeKeysyms(x.Name(), {"eacute"}));
    const Surface two = WaitForChange(x.Name(), "the typed e acute", one);
    // Each difference runs from the caret's place before to its place after.
    const RECT e = Difference(chat, one), both = Difference(chat, two);
    ASSERT_GT(e.right - e.left, 2) << "the e was not drawn";
    const int width = e.right - e.left - 1;
    EXPECT_EQ(both.left, e.left);
    EXPECT_EQ(both.right - both.left - 1, 2 * width) << "the e acute is not one character as wide as an e";
    int differentRows = 0;
    for (int y = both.top; y < both.bottom; ++y)
        for (int dx = 0; dx < width; ++dx)
            if (two.GetPixel(e.left + dx, y) != two.GetPixel(e.left + width + dx, y)) {
                ++differentRows;
                break;
            }
    EXPECT_GT(differentRows, 0) << "the e acute looks like a plain e";

    // A whole line, sent with Return: the other user gets its UTF-8 bytes as they are.
    ASSERT_TRUE(XPressKey(x.Name(), "BackSpace"));
    ASSERT_TRUE(XPressKey(x.Name(), "BackSpace"));
    ASSERT_TRUE(XTypeKeysyms(x.Name(), {"c", "a", "f", "eacute", "space", "udiaeresis", "n", "idiaeresis", "c", "oslash",
                                        "d", "eacute", "space", "EuroSign", "Return"}));
    std::string line;
    ASSERT_TRUE(bob.ReadUntil([](const std::string& l) { return l.find(" PRIVMSG bob :") != std::string::npos; }, &line));
    const std::string sent = "caf\xC3\xA9 \xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xE2\x82\xAC";
    EXPECT_EQ(line.substr(line.find(" :") + 2), sent);
    SavePicture(Screen(x.Name()), (std::filesystem::current_path() / "gui-TypedText.png").string());

    kestrin.Signal(SIGTERM);
    EXPECT_TRUE(kestrin.ExitsWith(0, 60));
    x.Stop();
}

}  // namespace
