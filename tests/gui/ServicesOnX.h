// The real kestrin under Xvfb on a network of ngircd and anope, as the services windows' gui
// tests need it: connected through the connect dialog by keys, the command line active for a
// typed command, and the active window found by its caption's blue.
#pragma once

#include "Framework.h"
#include "support/LineClient.h"
#include "support/ServicesNetwork.h"
#include "support/XInput.h"
#include "tests/gui/KestrinOnX.h"
#include "ui/NonClient.h"
#include "windows/ControlBarWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

namespace ServicesOnX {

inline const RECT kCommandLine{20, 420, 520, 460};

// Settings for server 1 on the port, the command line placed at kCommandLine, MOTDs hidden and
// the local network's services settings.
inline std::string Settings(uint16_t port)
{
    const auto d = [](int v) { return KestrinOnX::Dword(v); };
    return "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=" + d(port) +
           "\n\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Channels]\n\"Count\"=" + d(1) +
           "\n\"00000000Name\"=\"~CommandLine\"\n\"00000000Password\"=\"\"\n\"00000000Logging\"=" + d(0) +
           "\n\"00000000PositionLeft\"=" + d(kCommandLine.left) + "\n\"00000000PositionTop\"=" + d(kCommandLine.top) +
           "\n\"00000000PositionRight\"=" + d(kCommandLine.right) + "\n\"00000000PositionBottom\"=" + d(kCommandLine.bottom) +
           "\n\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Hide MOTDs\"=" + d(1) +
           "\n\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Services]\n\"Host\"=\"\"\n\"SenderHost\"=\"" +
           AnopeServices::kHost + "\"\n\"IdentifyDomain\"=\"127.0.0.1\"\n";
}

inline bool IsActiveCaption(COLORREF c)
{
    return std::abs(int(GetRValue(c)) - 8) <= 40 && std::abs(int(GetGValue(c)) - 66) <= 40 &&
           std::abs(int(GetBValue(c)) - 168) <= 40;
}

// The box of the active caption's blues inside an area, left out what lies in `skip`; empty
// when there are fewer than `least`.
inline RECT ActiveCaptionBox(const Surface& s, const RECT& area, const RECT& skip, int least)
{
    RECT box{area.right, area.bottom, area.left, area.top};
    int count = 0;
    for (int y = area.top; y < area.bottom; ++y)
        for (int x = area.left; x < area.right; ++x) {
            if (x >= skip.left && x < skip.right && y >= skip.top && y < skip.bottom) continue;
            if (!IsActiveCaption(s.GetPixel(x, y))) continue;
            ++count;
            box = RECT{std::min(box.left, LONG(x)), std::min(box.top, LONG(y)), std::max(box.right, LONG(x + 1)),
                       std::max(box.bottom, LONG(y + 1))};
        }
    return count >= least ? box : RECT{};
}

// The active caption bar inside an area: the rows whose longest run of the active blue is at
// least `least` pixels, from the run's start to its end. Blue text makes no such run. Empty
// when there is none.
inline RECT CaptionBar(const Surface& s, const RECT& area, int least = 200)
{
    RECT bar{area.right, area.bottom, area.left, area.top};
    bool found = false;
    for (int y = area.top; y < area.bottom; ++y) {
        int start = area.left, bestStart = 0, best = 0;
        for (int x = area.left; x <= area.right; ++x) {
            if (x < area.right && IsActiveCaption(s.GetPixel(x, y))) continue;
            if (x - start > best) {
                best = x - start;
                bestStart = start;
            }
            start = x + 1;
        }
        if (best < least) continue;
        found = true;
        bar = RECT{std::min(bar.left, LONG(bestStart)), std::min(bar.top, LONG(y)),
                   std::max(bar.right, LONG(bestStart + best)), std::max(bar.bottom, LONG(y + 1))};
    }
    return found ? bar : RECT{};
}

// Whether the program shows a top-level window (a dialog) with this title.
inline bool WindowShows(const std::string& display, const std::string& title)
{
    for (const XTopWindow& w : XProgramWindows(display, "kestrin"))
        if (w.mapped && w.title == title) return true;
    return false;
}

inline bool ConnectDialogShows(const std::string& display)
{
    return WindowShows(display, "Connect");
}

// Where the program's document windows lie on the display.
struct Screen {
    POINT client{};
    int clientWidth = 0;
    RECT workspace{};
    RECT commandLine{};
};

inline Screen Layout(KestrinOnX& kestrin)
{
    Screen screen;
    const FrameLayout frame = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, KestrinOnX::kWidth, KestrinOnX::kHeight);
    screen.client = kestrin.Frame(frame.client.left, frame.client.top);
    screen.clientWidth = frame.client.right - frame.client.left;
    const FrameLayout edge = ComputeFrame(WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, screen.clientWidth, 200);
    const POINT documents{screen.client.x + edge.client.left, screen.client.y + CControlBarWnd::Height + edge.client.top};
    screen.workspace = RECT{documents.x, documents.y, screen.client.x + screen.clientWidth - 10,
                            kestrin.Frame(0, KestrinOnX::kHeight - 40).y};
    screen.commandLine = RECT{documents.x + kCommandLine.left, documents.y + kCommandLine.top,
                              documents.x + kCommandLine.right, documents.y + kCommandLine.bottom};
    return screen;
}

// Connects through the connect dialog (toolbar button, Return) and activates the command line.
inline void ConnectAndActivateCommandLine(KestrinOnX& kestrin, const Screen& screen)
{
    const std::string& x = kestrin.Name();
    ASSERT_TRUE(XClickAt(x, screen.client.x + 20, screen.client.y + 17)) << "the X test extension (libXtst) is missing";
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return ConnectDialogShows(x); })) << "no connect dialog";
    ASSERT_TRUE(XPressKey(x, "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] { return !ConnectDialogShows(x); }))
        << "the connect dialog did not close: the client did not register";
    ASSERT_TRUE(XClickAt(x, screen.client.x + screen.clientWidth - 200, screen.client.y + 20));
    const RECT& line = screen.commandLine;
    const RECT caption{line.left + 4, line.top + 4, line.right - 40, line.top + 18};
    kestrin.WaitForScreen("the command line", [&](const Surface& s) { return CountNear(s, RGB(8, 66, 168), 40, caption) > 500; });
}

// A test that starts the network and the program, connects and activates the command line;
// skipped where ngircd, anope or the X server is missing. seenTips are tips marked as seen before
// the start, so that they do not come up over what the test looks at.
class ServicesGuiTest : public ::testing::Test {
protected:
    explicit ServicesGuiTest(std::vector<int> seenTips = {}) : m_seenTips(std::move(seenTips)) {}

    void SetUp() override
    {
        if (const std::string missing = KestrinOnX::Missing(false); !missing.empty())
            GTEST_SKIP() << missing << "; gui test skipped";
        if (!ServicesNetwork::Available())
            GTEST_SKIP() << "ngircd or anope is not installed (Debian packages \"ngircd\", \"anope\"); gui test skipped";
        ASSERT_TRUE(network.Start());
        ASSERT_TRUE(kestrin.Start(false, KestrinOnX::Settings(Settings(network.server->Port()), m_seenTips)));
        screen = Layout(kestrin);
        ConnectAndActivateCommandLine(kestrin, screen);
    }

    void TearDown() override
    {
        if (HasFailure()) network.PrintLogs();
    }

    // Asks a bot about a nick or channel from a connection of the test's own: true when its INFO
    // has the "Registered" line.
    bool Registered(LineClient& asker, const std::string& bot, const std::string& what)
    {
        const std::string from = ":" + bot + "!services@" + AnopeServices::kHost + " NOTICE ";
        if (!asker.Send("PRIVMSG " + bot + " :INFO " + what)) return false;
        std::string answer;
        while (asker.ReadUntil([&](const std::string& line) { return line.rfind(from, 0) == 0; }, &answer)) {
            if (answer.find("Registered") != std::string::npos) return true;
            if (answer.find("registered") != std::string::npos) return false;
        }
        return false;
    }

    // Types a services command into the program until the bot's INFO shows it took effect.
    void TypeUntilRegistered(LineClient& asker, const std::string& command, const std::string& bot, const std::string& what)
    {
        const std::string& x = kestrin.Name();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::chrono::steady_clock::now() < deadline) {
            ASSERT_TRUE(XTypeText(x, command.c_str()));
            ASSERT_TRUE(XPressKey(x, "Return"));
            const auto asked = std::chrono::steady_clock::now();
            while (std::chrono::steady_clock::now() - asked < std::chrono::seconds(2))
                if (Registered(asker, bot, what)) return;
        }
        FAIL() << command << " did not register " << what;
    }

    // Registers a nick from a connection of its own, which then leaves.
    void RegisterElsewhere(const std::string& nick, const std::string& password = "elsewhere-secret")
    {
        LineClient other;
        ASSERT_TRUE(other.Connect(network.server->Port()));
        ASSERT_TRUE(other.Register(nick));
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        while (!Registered(other, "NickServ", nick)) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << nick << " was not registered";
            ASSERT_TRUE(other.Send("PRIVMSG NickServ :REGISTER " + password));
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
        }
        other.Send("QUIT");
    }

    ServicesNetwork network;
    KestrinOnX kestrin;
    Screen screen;

private:
    std::vector<int> m_seenTips;
};

}  // namespace ServicesOnX
