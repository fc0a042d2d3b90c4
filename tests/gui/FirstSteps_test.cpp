// A newcomer's first steps in the kestrin program on a real X server, by pointer and keys only:
// Connect, a click on the control bar's text pane for the command line, "/join #first" typed
// there, a double-click on a nick in the channel's nick list for a private window with them, and
// a line typed there that reaches them. The other user is a real second client of the real
// ngircd. Bare and under a window manager.
#include "Framework.h"
#include "support/NgircdServer.h"
#include "support/PeerClient.h"
#include "support/XInput.h"
#include "tests/gui/KestrinOnX.h"
#include "ui/NonClient.h"
#include "windows/ControlBarWnd.h"
#include "windows/PlumWnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Places inside the frame's document area, as the settings keep them.
const RECT kCommandLine{20, 420, 520, 460};
const RECT kChannel{20, 20, 620, 300};

std::string Place(int index, const char* name, const RECT& r)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08i", index);
    const std::string p = prefix;
    return "\"" + p + "Name\"=\"" + name + "\"\n\"" + p + "Password\"=\"\"\n\"" + p + "Logging\"=" + KestrinOnX::Dword(0) + "\n\"" + p +
           "PositionLeft\"=" + KestrinOnX::Dword(r.left) + "\n\"" + p + "PositionTop\"=" + KestrinOnX::Dword(r.top) + "\n\"" + p +
           "PositionRight\"=" + KestrinOnX::Dword(r.right) + "\n\"" + p + "PositionBottom\"=" + KestrinOnX::Dword(r.bottom) + "\n";
}

// The one server, the places of the command line and of the channel window, and no MOTD window.
std::string More(uint16_t port)
{
    return "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=" + KestrinOnX::Dword(port) +
           "\n\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Channels]\n\"Count\"=" + KestrinOnX::Dword(2) + "\n" +
           Place(0, "~CommandLine", kCommandLine) + Place(1, "#first", kChannel) +
           "\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Hide MOTDs\"=" + KestrinOnX::Dword(1) + "\n";
}

RECT Offset(const RECT& r, POINT by)
{
    return RECT{r.left + by.x, r.top + by.y, r.right + by.x, r.bottom + by.y};
}

// The blues of an active caption's gradient inside an area: a window there is the active one.
int ActiveCaptionPixels(const Surface& shot, const RECT& area)
{
    return CountNear(shot, RGB(8, 66, 168), 40, area);
}

class FirstStepsGuiTest : public ::testing::TestWithParam<bool> {};

TEST_P(FirstStepsGuiTest, ConnectJoinByTheCommandLineAndTalkToANickDoubleClicked)
{
    const bool manager = GetParam();
    if (const std::string missing = KestrinOnX::Missing(manager); !missing.empty())
        GTEST_SKIP() << missing << "; gui test skipped";
    if (!NgircdServer::Available())
        GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
    if (!PeerClient::Available())
        GTEST_SKIP() << "the second client is not installed (Debian packages \"" << PeerClient::Packages()
                     << "\"); gui test skipped";
    NgircdServer irc;
    ASSERT_TRUE(irc.Start());
    PeerClient bob;
    ASSERT_TRUE(bob.Connect(irc.Port(), "bob"));
    ASSERT_TRUE(bob.Join("#first"));
    KestrinOnX kestrin;
    ASSERT_TRUE(kestrin.Start(manager, KestrinOnX::Settings(More(irc.Port()))));
    const std::string shots = std::string("gui-FirstSteps-") + (manager ? "UnderOpenbox" : "Bare") + "-";

    // The frame's client area and, below the control bar inside the workspace's sunken edge, the
    // document area that the saved places count from.
    const FrameLayout frame = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, KestrinOnX::kWidth, KestrinOnX::kHeight);
    const POINT client = kestrin.Frame(frame.client.left, frame.client.top);
    const int clientWidth = frame.client.right - frame.client.left;
    const FrameLayout edge = ComputeFrame(WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE, clientWidth, 200);
    const POINT documents{client.x + edge.client.left, client.y + CControlBarWnd::Height + edge.client.top};

    // Connect: the first button of the bar, then Return for the dialog's Connect; registered,
    // the dialog closes.
    ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + 20, client.y + 17)) << "the X test extension (libXtst) is missing";
    const auto connect = [&] {
        for (const XTopWindow& w : XProgramWindows(kestrin.Name(), "kestrin"))
            if (w.title == "Connect") return true;
        return false;
    };
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), connect)) << "no connect dialog";
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] { return !connect(); }))
        << "the connect dialog did not close: the client did not register";

    // Somewhere to type: a click on the control bar's text pane opens the command line, active,
    // at its saved place.
    ASSERT_TRUE(XClickAt(kestrin.Name(), client.x + clientWidth - 200, client.y + 20));
    const RECT commandCaption =
        Offset(RECT{kCommandLine.left + 4, kCommandLine.top + 4, kCommandLine.right - 40, kCommandLine.top + 18}, documents);
    kestrin.WaitForScreen("the command line", [&](const Surface& s) { return ActiveCaptionPixels(s, commandCaption) > 500; });
    ASSERT_FALSE(HasFailure());
    kestrin.Save((shots + "1-command-line.png").c_str());
    ASSERT_TRUE(XTypeText(kestrin.Name(), "/join #first"));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    ASSERT_TRUE(bob.WaitForJoin("#first", "guitest")) << "the /join typed into the command line did not reach the server";

    // The channel window at its place, its nick list at its right below the buttons: bob, the
    // channel's operator, first.
    const FrameLayout chan = ComputeFrame(PLUMWND_VISIBLE, 0, kChannel.right - kChannel.left, kChannel.bottom - kChannel.top);
    const POINT chanClient{documents.x + kChannel.left + chan.client.left, documents.y + kChannel.top + chan.client.top};
    const int listLeft = chanClient.x + (chan.client.right - chan.client.left) - 100;
    const RECT firstNick{listLeft + 2, chanClient.y + 79, listLeft + 60, chanClient.y + 79 + 12};
    kestrin.WaitForScreen("bob in the nick list", [&](const Surface& s) { return CountNear(s, RGB(0, 0, 0), 90, firstNick) > 10; });
    const RECT chanCaption = Offset(RECT{kChannel.left + 4, kChannel.top + 4, kChannel.right - 60, kChannel.top + 18}, documents);
    kestrin.WaitForScreen("the channel window, active", [&](const Surface& s) { return ActiveCaptionPixels(s, chanCaption) > 500; });
    ASSERT_FALSE(HasFailure());
    kestrin.Save((shots + "2-channel.png").c_str());

    // The double-click command ("/query %") opens a private window with bob, which takes the
    // channel window's place as the active one; what is typed there reaches him.
    ASSERT_TRUE(XClickButtonAt(kestrin.Name(), listLeft + 20, chanClient.y + 79 + 6, 1, 2));
    kestrin.WaitForScreen("another window active", [&](const Surface& s) { return ActiveCaptionPixels(s, chanCaption) < 50; });
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(XTypeText(kestrin.Name(), "hello bob"));
    ASSERT_TRUE(XPressKey(kestrin.Name(), "Return"));
    EXPECT_TRUE(bob.WaitForMessage("guitest", "hello bob")) << "the private window does not talk to bob";
    kestrin.Save((shots + "3-private.png").c_str());
}

INSTANTIATE_TEST_SUITE_P(Desktops, FirstStepsGuiTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UnderOpenbox" : "Bare"; });

}  // namespace
