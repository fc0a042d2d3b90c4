// A newcomer's first steps in the kestrin program on a real X server, by pointer and keys only:
// Connect, a click on the control bar's text pane for the command line, "/join #first" typed
// there, a double-click on a nick in the channel's nick list for a private window with them, and
// a line typed there that reaches them. The other user is a real second client of the real
// ngircd. Bare and under a window manager.
#include "Framework.h"
#include "base/Clock.h"
#include "support/LineClient.h"
#include "support/NgircdServer.h"
#include "support/XInput.h"
#include "tests/gui/KestrinProgram.h"
#include "windows/PlumWnd.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

const RECT kFrame{20, 20, 920, 720};
constexpr int kBarHeight = 45;
// Places inside the frame's document area.
const RECT kCommandLine{20, 420, 520, 460};
const RECT kChannel{20, 20, 620, 300};

// The other user, on a thread of his own: he answers the server's PINGs whatever the test waits
// for, and keeps every line he receives.
class OtherUser {
public:
    ::testing::AssertionResult Start(uint16_t port, const std::string& nick, const std::string& channel)
    {
        if (auto connected = m_client.Connect(port); !connected) return connected;
        if (auto registered = m_client.Register(nick); !registered) return registered;
        if (auto sent = m_client.Send("JOIN " + channel); !sent) return sent;
        if (auto joined = m_client.ReadUntil([](const std::string& l) { return l.find(" 366 ") != std::string::npos; }); !joined)
            return joined;
        m_reader = std::thread([this] {
            while (!m_stop)
                m_client.ReadUntil([this](const std::string& line) {
                    std::lock_guard<std::mutex> lock(m_mutex);
                    m_lines.push_back(line);
                    return m_stop.load();
                });
        });
        return ::testing::AssertionSuccess();
    }
    ~OtherUser()
    {
        m_stop = true;
        if (m_reader.joinable()) m_reader.join();
    }
    void Send(const std::string& line) { EXPECT_TRUE(m_client.Send(line)); }
    // Waits (bounded) for a received line holding every one of the parts.
    ::testing::AssertionResult Receives(const std::vector<std::string>& parts, std::chrono::seconds limit = std::chrono::seconds(20))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                for (const std::string& line : m_lines) {
                    bool all = true;
                    for (const std::string& part : parts) all = all && line.find(part) != std::string::npos;
                    if (all) return ::testing::AssertionSuccess();
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        auto failure = ::testing::AssertionFailure() << "no line with";
        for (const std::string& part : parts) failure << " \"" << part << "\"";
        return failure;
    }

private:
    LineClient m_client{std::chrono::seconds(2)};
    std::thread m_reader;
    std::atomic<bool> m_stop{false};
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
};

std::string Place(int index, const char* name, const RECT& r)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08i", index);
    const std::string p = prefix;
    return "\"" + p + "Name\"=\"" + name + "\"\n\"" + p + "Password\"=\"\"\n\"" + p + "Logging\"=" + Dword(0) + "\n\"" + p +
           "PositionLeft\"=" + Dword(r.left) + "\n\"" + p + "PositionTop\"=" + Dword(r.top) + "\n\"" + p +
           "PositionRight\"=" + Dword(r.right) + "\n\"" + p + "PositionBottom\"=" + Dword(r.bottom) + "\n";
}

// A user who has run ./run once: a nickname and the one server; the frame, the command line
// and the channel window have their places; no MOTD window, no update question, the welcome
// tip seen.
std::string Settings(uint16_t port)
{
    return "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Nicknames]\n\"Name1\"=\"guitest\"\n\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=" + Dword(port) + "\n\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Positions]\n\"Left\"=" + Dword(kFrame.left) + "\n\"Top\"=" +
           Dword(kFrame.top) + "\n\"Width\"=" + Dword(kFrame.right - kFrame.left) + "\n\"Height\"=" +
           Dword(kFrame.bottom - kFrame.top) + "\n\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Channels]\n\"Count\"=" + Dword(2) + "\n" +
           Place(0, "~CommandLine", kCommandLine) + Place(1, "#first", kChannel) + "\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Never check for updates\"=" + Dword(1) +
           "\n\"Last Web check\"=" + Dword(int(GetWallTime())) + "\n\"Hide MOTDs\"=" + Dword(1) + "\n\n"
           "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\One-shot information]\n\"61234\"=" + Dword(1) + "\n";
}

RECT Offset(const RECT& r, int dx, int dy)
{
    return RECT{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

class FirstStepsGuiTest : public ::testing::TestWithParam<Desktop> {};

TEST_P(FirstStepsGuiTest, ConnectJoinByTheCommandLineAndTalkToANickDoubleClicked)
{
    if (XvfbServer::Binary().empty())
        GTEST_SKIP() << "Xvfb is not installed (Debian package \"xvfb\"); gui test skipped";
    if (!NgircdServer::Available())
        GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
    if (GetParam() == Desktop::WindowManager && WindowManager::Binary().empty())
        GTEST_SKIP() << "openbox is not installed (Debian package \"openbox\"); gui test skipped";
    XvfbServer x;
    ASSERT_TRUE(x.Start(1024, 768));
    WindowManager wm;
    if (GetParam() == Desktop::WindowManager)
        ASSERT_TRUE(wm.Start(x.Name()));
    NgircdServer irc;
    ASSERT_TRUE(irc.Start());
    OtherUser bob;
    ASSERT_TRUE(bob.Start(irc.Port(), "bob", "#first"));
    KestrinProgram kestrin(Settings(irc.Port()));
    ASSERT_TRUE(kestrin.Start(x.Name()));
    const std::string shots = std::filesystem::current_path() / ("gui-FirstSteps-" + DesktopName({GetParam(), 0}) + "-");

    // The frame, once the splash has gone.
    const int width = kFrame.right - kFrame.left, height = kFrame.bottom - kFrame.top;
    const auto shown = WaitForXWindow(x.Name(), [](const XWindowPlace& p) { return p.width >= 800; });
    ASSERT_TRUE(shown) << "the frame did not come up";
    ASSERT_TRUE(WaitForNoXWindow(x.Name(), IsSplash)) << "the splash did not go";
    const RECT client = ClientOnScreen(*shown, WS_OVERLAPPEDWINDOW, width, height);
    // The document area: below the control bar, inside the sunken edge of the frame's client.
    const FrameLayout edge = ComputeFrame(WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, client.right - client.left, 200);
    const POINT documents{client.left + edge.client.left, client.top + kBarHeight + edge.client.top};
    ASSERT_TRUE(WaitForScreen(x.Name(), [&](const Surface& s) {
        const RECT area{documents.x + 10, documents.y + 10, documents.x + 400, documents.y + 300};
        return CountNear(s, GetSysColor(COLOR_APPWORKSPACE), 0, area) > 390 * 290 / 2;
    })) << "the frame's document area did not show";

    // Connect: the first button of the bar, then Return for the dialog's Connect.
    ASSERT_TRUE(XClickAt(x.Name(), client.left + 20, client.top + 17)) << "the X test extension (libXtst) is missing";
    // The dialog: the one window beside the frame (its title may not reach the X server).
    const auto isConnect = [](const XWindowPlace& p) { return p.width > 200 && p.width < 800 && !IsSplash(p); };
    ASSERT_TRUE(WaitForXWindow(x.Name(), isConnect)) << "no connect dialog";
    ASSERT_TRUE(XPressKey(x.Name(), "Return"));
    ASSERT_TRUE(WaitForNoXWindow(x.Name(), isConnect)) << "the connect dialog did not close: the client did not register";

    // Somewhere to type: a click on the control bar's text pane opens the command line.
    ASSERT_TRUE(XClickAt(x.Name(), client.left + 211 + 250, client.top + 20));
    const RECT commandCaption = Offset(RECT{kCommandLine.left + 4, kCommandLine.top + 4, kCommandLine.right - 40, kCommandLine.top + 18},
                                       documents.x, documents.y);
    ASSERT_TRUE(WaitForScreen(x.Name(), [&](const Surface& s) { return ActiveCaptionPixels(s, commandCaption) > 500; }))
        << "the command line did not open";
    SavePicture(FromScreenshot(GrabXScreen(x.Name())), shots + "1-command-line.png");
    ASSERT_TRUE(XTypeText(x.Name(), "/join #first"));
    std::this_thread::sleep_for(std::chrono::seconds(1));
    SavePicture(FromScreenshot(GrabXScreen(x.Name())), shots + "debug-typed.png");
    ASSERT_TRUE(XPressKey(x.Name(), "Return"));
    std::this_thread::sleep_for(std::chrono::seconds(2));
    SavePicture(FromScreenshot(GrabXScreen(x.Name())), shots + "debug-return.png");
    ASSERT_TRUE(bob.Receives({":guitest!", "JOIN", "#first"}));

    // The channel window at its place, its nick list at its right below the buttons: bob, the
    // channel's operator, first.
    const FrameLayout chan = ComputeFrame(PLUMWND_VISIBLE, 0, kChannel.right - kChannel.left, kChannel.bottom - kChannel.top);
    const POINT chanClient{documents.x + kChannel.left + chan.client.left, documents.y + kChannel.top + chan.client.top};
    const int listLeft = chanClient.x + (chan.client.right - chan.client.left) - 100;
    const RECT firstNick{listLeft + 2, chanClient.y + 79, listLeft + 60, chanClient.y + 79 + 12};
    ASSERT_TRUE(WaitForScreen(x.Name(), [&](const Surface& s) { return CountNear(s, RGB(0, 0, 0), 90, firstNick) > 10; }))
        << "the nick list did not fill";
    const RECT chanCaption = Offset(RECT{kChannel.left + 4, kChannel.top + 4, kChannel.right - 60, kChannel.top + 18}, documents.x, documents.y);
    ASSERT_TRUE(WaitForScreen(x.Name(), [&](const Surface& s) { return ActiveCaptionPixels(s, chanCaption) > 500; }));
    SavePicture(FromScreenshot(GrabXScreen(x.Name())), shots + "2-channel.png");

    // The double-click command ("/query %") opens a private window with bob, which takes the
    // channel window's place as the active one; what is typed there reaches him.
    ASSERT_TRUE(XClickButtonAt(x.Name(), listLeft + 20, chanClient.y + 79 + 6, 1, 2));
    ASSERT_TRUE(WaitForScreen(x.Name(), [&](const Surface& s) { return ActiveCaptionPixels(s, chanCaption) < 50; }))
        << "no window took the channel window's place";
    ASSERT_TRUE(XTypeText(x.Name(), "hello bob"));
    ASSERT_TRUE(XPressKey(x.Name(), "Return"));
    EXPECT_TRUE(bob.Receives({":guitest!", "PRIVMSG bob :hello bob"}));
    SavePicture(FromScreenshot(GrabXScreen(x.Name())), shots + "3-private.png");

    kestrin.process.Signal(SIGTERM);
    EXPECT_TRUE(kestrin.process.ExitsWith(0, 60));
}

INSTANTIATE_TEST_SUITE_P(Desktops, FirstStepsGuiTest, ::testing::Values(Desktop::Bare, Desktop::WindowManager), DesktopName);

}  // namespace
