// Controls of the kestrin program worked as a user works them, through the X server's input, bare
// and under a real window manager: combo boxes whose lists drop down (the scripting window's
// pages, the connect dialog's servers), text dragged over in a channel and copied to the
// desktop's clipboard, right clicks where the user menus have no items, and characters beyond
// ASCII typed at a channel's input line and carried by the clipboard.
#include "Framework.h"
#include "support/HeldRelay.h"
#include "support/LineClient.h"
#include "support/NgircdServer.h"
#include "support/XInput.h"
#include "tests/gui/KestrinOnX.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// Dark pixels (text) in an area.
int Ink(const Surface& shot, const RECT& area)
{
    return CountNear(shot, RGB(0, 0, 0), 60, area);
}

// What another program reads from the desktop's clipboard.
std::string ReadClipboard(const std::string& display)
{
    const std::string command = "DISPLAY=" + display + " xclip -o -selection clipboard 2>/dev/null";
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[512];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

// Another program takes the clipboard with text of its own.
void WriteClipboard(const std::string& display, const std::string& text)
{
    const std::string command = "printf '%s' '" + text + "' | DISPLAY=" + display + " xclip -i -selection clipboard";
    ASSERT_EQ(std::system(command.c_str()), 0) << "xclip is not installed (Debian package \"xclip\")";
}

class ControlsByHand : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (const std::string missing = KestrinOnX::Missing(GetParam()); !missing.empty())
            GTEST_SKIP() << missing << "; gui test skipped";
    }
    // A picture's name for this run: bare or under the window manager.
    std::string Picture(const char* what) const
    {
        return std::string("gui-ControlsByHand-") + what + (GetParam() ? "-wm.png" : "-bare.png");
    }
    // A point and an area of the frame as they are bare, moved as far as what the test works in
    // lies elsewhere under a window manager.
    POINT At(int x, int y) const { return app.Frame(x + m_shift.x, y + m_shift.y); }
    RECT Area(int left, int top, int right, int bottom) const
    {
        return app.Area(left + m_shift.x, top + m_shift.y, right + m_shift.x, bottom + m_shift.y);
    }
    // Follows the document window whose frame's top-left corner is at `bare` (frame points, bare)
    // to where it shows: its light outer edge is found on the grey workspace, down a column inside
    // it and then along a row. The points the test uses after move with it. A window `bareHeight`
    // high bare may be taller under a manager: m_growth is by how much.
    void FollowDocumentWindow(POINT bare, int bareHeight = 0)
    {
        const COLORREF edge = RGB(223, 223, 223);
        const POINT p = app.Frame(bare.x, bare.y);
        int top = -1, left = -1, bottom = -1;
        app.WaitForScreen("a document window's corner", [&](const Surface& s) {
            top = left = -1;
            for (int y = p.y - 6; y < p.y + 30 && top < 0; ++y)
                top = s.GetPixel(p.x + 200, y) == edge ? y : -1;
            for (int x = p.x - 6; x < p.x + 30 && left < 0 && top >= 0; ++x)
                left = s.GetPixel(x, top + 30) == edge ? x : -1;
            // Its bottom: the workspace's grey below its frame, down a column of the frame.
            bottom = -1;
            for (int y = top + 30; left >= 0 && y < s.Height() && bottom < 0; ++y)
                bottom = s.GetPixel(left + 3, y) == RGB(128, 128, 128) ? y : -1;
            return left >= 0 && bottom >= 0;
        });
        m_shift = left >= 0 ? POINT{left - p.x, top - p.y} : POINT{0, 0};
        m_growth = bareHeight > 0 && bottom >= 0 ? bottom - top - bareHeight : 0;
    }
    // Clicks a point of the frame (as At finds it).
    void Click(int x, int y, int button = 1)
    {
        const POINT p = At(x, y);
        ASSERT_TRUE(XClickButtonAt(app.Name(), p.x, p.y, button)) << "the X test extension (libXtst) is missing";
    }
    void Key(const char* keys) { ASSERT_TRUE(XPressKey(app.Name(), keys)); }
    // Waits for the popups (windows the manager leaves alone) to be `count`; fails after 20 s.
    std::vector<XTopWindow> WaitForPopups(size_t count)
    {
        std::vector<XTopWindow> popups;
        EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return (popups = app.Popups()).size() == count; }))
            << popups.size() << " popup windows, not " << count;
        return popups;
    }

    KestrinOnX app;
    POINT m_shift{0, 0};
    int m_growth = 0;
};

// The scripting window's editor page starts from its module list, chosen by a click in the
// dropped list; the aliases page's module list drops by a click, Alt+Down and F4, closes without
// a choice by Escape and by a click outside, and takes a choice by Return.
TEST_P(ControlsByHand, ComboListsDropAndChooseOnTheScriptingPages)
{
    // Under a window manager the window stays where it is found: a window kept in reach of the
    // frame's edges was once pushed down by the height of the manager's title bar.
    ASSERT_TRUE(app.Start(GetParam(), KestrinOnX::Settings("", {61220})));
    Click(146, 40);  // the bar's scripting button
    app.WaitForScreen("the scripting window", [&](const Surface& s) { return Ink(s, app.Area(20, 100, 400, 120)) > 100; });
    FollowDocumentWindow(POINT{11, 75});

    Click(189, 112);  // the Editor tab
    const RECT moduleField = Area(83, 138, 232, 152);
    const RECT globals = Area(60, 428, 160, 442);
    // The grey of the globals' button is read from the picture that shows the page: a picture
    // taken apart from it may be of a moment when the frame is being drawn again.
    const Surface page =
        app.WaitForScreen("the editor page", [&](const Surface& s) { return CountNear(s, kWhite, 0, moduleField) > 1500; });
    const int globalsGrey = Ink(page, globals);

    Click(237, 145);  // the module list's arrow
    std::vector<XTopWindow> dropped = WaitForPopups(1);
    ASSERT_EQ(dropped.size(), 1u);
    const XTopWindow list = dropped[0];
    // Its own window, under the field, as wide as the combo box.
    EXPECT_EQ(list.x, At(80, 0).x);
    EXPECT_NEAR(list.y, At(0, 155).y, 2);
    EXPECT_EQ(list.width, 168);
    const Surface open = app.WaitForScreen("the module \"User\" in the dropped list", [&](const Surface& s) {
        return Ink(s, RECT{list.x + 2, list.y + 1, list.x + list.width - 2, list.y + list.height - 1}) > 40;
    });
    app.Save(Picture("dropped").c_str());

    Click(130, 164);  // "User", the list's one line
    WaitForPopups(0);
    app.WaitForScreen("the editor working on \"User\"", [&](const Surface& s) { return Ink(s, globals) > globalsGrey + 40; });

    Click(356, 112);  // the Aliases tab
    const RECT aliasField = Area(36, 206, 243, 220);
    const Surface aliases = app.WaitForScreen("the aliases page", [&](const Surface& s) {
        return CountNear(s, kWhite, 0, Area(36, 157, 243, 171)) > 1500;
    });
    EXPECT_LT(CountNear(aliases, kWhite, 0, aliasField), 100) << "no alias can be named before a module is chosen";

    struct Step {
        std::function<void()> drop;
        std::function<void()> leave;
    };
    const Step withoutChoice[] = {
        {[&] { Click(130, 163); }, [&] { Key("Escape"); }},
        {[&] { Key("Alt_L+Down"); }, [&] { Click(460, 460); }},
    };
    for (const Step& step : withoutChoice) {
        step.drop();
        EXPECT_EQ(WaitForPopups(1).size(), 1u);
        step.leave();
        WaitForPopups(0);
    }
    EXPECT_LT(CountNear(app.Screen(), kWhite, 0, aliasField), 100) << "nothing was chosen";

    Key("F4");
    EXPECT_EQ(WaitForPopups(1).size(), 1u);
    Key("Down");
    Key("Return");
    WaitForPopups(0);
    app.WaitForScreen("the alias list open for names", [&](const Surface& s) { return CountNear(s, kWhite, 0, aliasField) > 1500; });
    app.Save(Picture("aliases").c_str());
}

// The connect dialog's server list, dropped from the keyboard, takes the second server by the
// arrow keys and Return; Connect then goes to that server and not to the first.
// Disabled: it passes on an idle machine, bare and under openbox; on a busy one the list drops and
// closes, but the Return for Connect that follows is lost and no server is called.
TEST_P(ControlsByHand, DISABLED_TheConnectDialogsServerListTakesAChoiceFromTheKeys)
{
    HeldRelay first(9), second(9);
    ASSERT_NE(first.Port(), 0);
    ASSERT_NE(second.Port(), 0);
    char servers[256];
    std::snprintf(servers, sizeof servers,
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=dword:%08x\n"
                  "\"Server2\"=\"127.0.0.1\"\n\"Port2\"=dword:%08x\n",
                  unsigned(first.Port()), unsigned(second.Port()));
    ASSERT_TRUE(app.Start(GetParam(), KestrinOnX::Settings(servers)));
    Click(24, 40);  // the bar's connect button
    // The dialog is a window of its own: its points are counted from its client area's corner,
    // inside its own caption bare and inside the manager's frame under one.
    const std::optional<XTopWindow> dialog = app.WaitForFocus("Connect");
    ASSERT_TRUE(dialog) << "the connect dialog did not come up with the keyboard";
    POINT client{dialog->x, dialog->y};
    if (!GetParam()) {
        const FrameLayout own = ComputeFrame(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME, 0, dialog->width, dialog->height);
        client.x += own.client.left;
        client.y += own.client.top;
    }
    const RECT field{client.x + 63, client.y + 14, client.x + 271, client.y + 28};
    // White with the server's name: a window not yet painted is black, and would pass for ink.
    app.WaitForScreen("the connect dialog", [&](const Surface& s) { return CountNear(s, kWhite, 0, field) > 1500 && Ink(s, field) > 30; });

    ASSERT_TRUE(XClickAt(app.Name(), client.x + 191, client.y + 21));  // into the server's field
    // F4 first: a window manager may still be giving the dialog the focus, which makes the
    // desktop forget a modifier held across it.
    for (const char* keys : {"F4", "Alt_L+Down"}) {
        Key(keys);
        const std::vector<XTopWindow> dropped = WaitForPopups(1);
        ASSERT_EQ(dropped.size(), 1u) << keys;
        EXPECT_NEAR(dropped[0].y, client.y + 31, 2) << keys;
        app.Save(Picture("servers").c_str());
        if (keys == std::string("Alt_L+Down"))
            break;
        Key("Escape");
        WaitForPopups(0);
    }
    Key("Down");
    Key("Down");
    Key("Return");
    WaitForPopups(0);
    Key("Return");  // Connect, the dialog's default button
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return second.Accepted(); }))
        << "the chosen server was not called";
    EXPECT_FALSE(first.Accepted());
}

// A chat window open in a channel, with two lines from another user in its pane.
class ChannelByHand : public ControlsByHand {
protected:
    void SetUp() override
    {
        ControlsByHand::SetUp();
        if (IsSkipped())
            return;
        if (!NgircdServer::Available())
            GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
        ASSERT_TRUE(irc.Start());
        // The server's message of the day is known already: no window opens for it.
        char more[512];
        std::snprintf(more, sizeof more,
                      "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=dword:%08x\n\n"
                      "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\MOTDs]\n\"Count\"=dword:00000001\n"
                      "\"00000000Server\"=\"%s\"\n\"00000000FirstLine\"=\"- %s\"\n",
                      unsigned(irc.Port()), NgircdServer::kServerName, NgircdServer::kMotdText);
        ASSERT_TRUE(app.Start(GetParam(), KestrinOnX::Settings(more, {61221})));
        Click(24, 40);
        ASSERT_TRUE(app.WaitForFocus("Connect")) << "the connect dialog did not come up with the keyboard";
        Key("Return");
        ASSERT_TRUE(bob.Connect(irc.Port()));
        ASSERT_TRUE(bob.Register("bob"));
        ASSERT_TRUE(bob.Send("JOIN #kestrin"));
        ASSERT_TRUE(bob.ReadUntil(LineClient::Command("366")));
        // Once guitest is on the server, bob's message opens a window for him.
        ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] {
            bob.Send("ISON guitest");
            std::string line;
            return bob.ReadUntil(LineClient::Command("303"), &line) && line.find("guitest") != std::string::npos;
        }));
        ASSERT_TRUE(bob.Send("PRIVMSG guitest :come to #kestrin"));
        // His window starts minimised, its button on the switch bar naming him in red.
        // The switch bar is laid out from the bottom of the frame's client area.
        const int bottom = app.ClientGrowth();
        const RECT switchBar = Area(4, 678 + bottom, 170, 694 + bottom);
        app.WaitForScreen("bob's button on the switch bar", [&](const Surface& s) { return CountNear(s, RGB(255, 0, 0), 40, switchBar) > 20; });
        KeepBob();
        Click(80, 686 + bottom);
        app.WaitForScreen("bob's window", [&](const Surface& s) { return Ink(s, Area(40, 120, 500, 140)) > 100; });
        KeepBob();
        ASSERT_TRUE(XTypeText(app.Name(), "/join #kestrin"));
        Key("Return");
        ASSERT_TRUE(bob.ReadUntil([](const std::string& l) { return l.find("JOIN") != std::string::npos && l.find("guitest") != std::string::npos; }));
        // The channel's modes and its creation time come first (the answer to the MODE query the
        // window sends when it opens); bob speaks after them, so his lines keep their places.
        app.WaitForScreen("the channel's opening lines", [&](const Surface& s) { return Ink(s, PaneLine(1)) > 200; });
        KeepBob();
        ASSERT_TRUE(bob.Send("PRIVMSG #kestrin :one line from bob to copy"));
        ASSERT_TRUE(bob.Send("PRIVMSG #kestrin :two lines in all"));
        app.WaitForScreen("the channel's lines", [&](const Surface& s) { return Ink(s, LineArea(1)) > 200; });
        FollowDocumentWindow(POINT{11, 75}, 446);  // the channel's window, where it settled
        KeepBob();
    }
    // The pane's line n, from the top.
    RECT PaneLine(int n) const { return Area(20, 106 + 18 * n, 480, 122 + 18 * n); }
    // Bob's line n (0 or 1) in the channel's pane, below the channel's two opening lines.
    RECT LineArea(int n) const { return PaneLine(n + 2); }
    int LineY(int n) const { return 150 + 18 * n; }
    // The channel's input line, at the bottom of its window.
    RECT InputLine() const { return Area(20, 498 + m_growth, 480, 512 + m_growth); }
    // Bob answers the server's pings (it drops a silent client after a few seconds).
    void KeepBob()
    {
        ASSERT_TRUE(bob.Send("PING :alive"));
        ASSERT_TRUE(bob.ReadUntil([](const std::string& l) { return l.find("PONG") != std::string::npos; }));
    }

    // bob answers the server's PINGs only while the test reads from him, and the screen checks
    // between take longer than the shortest ping timeout on a busy machine.
    NgircdServer irc{NgircdServer::Options{.pingTimeoutSeconds = 120}};
    LineClient bob;
};

// Dragging from bob's first line into his second selects the text between, which goes to the
// desktop's clipboard when the button comes up and stays shown; Ctrl+C in the window (its input
// line has the keys) puts it there again.
TEST_P(ChannelByHand, DraggingOverTheTextSelectsItAndCtrlCCopiesIt)
{
    const POINT from = At(24, LineY(0)), to = At(110, LineY(1));
    ASSERT_TRUE(XDrag(app.Name(), from.x, from.y, to.x, to.y));
    std::string copied;
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return (copied = ReadClipboard(app.Name())).size() > 30; }))
        << "the clipboard holds \"" << copied << "\"";
    EXPECT_EQ(copied.rfind("<bob> one line from bob to copy\r\n<bob> two", 0), 0u) << copied;
    EXPECT_LT(copied.size(), std::string("<bob> one line from bob to copy\r\n<bob> two lines in all").size()) << copied;

    // The selection shows in the selection's colours once the button is up.
    const Surface shown = app.WaitForScreen("the selection", [&](const Surface& s) { return Ink(s, LineArea(0)) > 2000; });
    app.Save(Picture("selected").c_str());

    KeepBob();
    WriteClipboard(app.Name(), "something else");
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(10), [&] { return ReadClipboard(app.Name()) == "something else"; }));
    Key("Control_L+c");
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return ReadClipboard(app.Name()) == copied; }))
        << ReadClipboard(app.Name());
}

// With no user menu items, a right click on the channel's text, on a nick in its list and on the
// workspace opens no menu and leaves nothing holding the mouse or the keys: typing still reaches
// the input line, and the nick list still selects the nick clicked.
TEST_P(ChannelByHand, RightClicksWithNoUserMenuItemsOpenNothing)
{
    const RECT input = InputLine();
    const RECT nicks = Area(490, 196, 590, 212);  // guitest, below bob
    int typed = Ink(app.Screen(), input);
    auto typeProbe = [&](const char* where) {
        ASSERT_TRUE(XTypeText(app.Name(), "x"));
        app.WaitForScreen(where, [&](const Surface& s) { return Ink(s, input) > typed; });
        typed = Ink(app.Screen(), input);
        EXPECT_TRUE(app.Popups().empty()) << where;
    };
    Click(300, 300, 3);  // the channel's text, below its lines
    typeProbe("typing after a right click on the text");
    Click(510, 204, 3);  // guitest in the nick list
    // The nick list marks its chosen row with a dark bar across the list (black in the default
    // scheme): far more dark pixels than the nick's letters alone.
    app.WaitForScreen("guitest selected in the nick list", [&](const Surface& s) { return CountNear(s, RGB(0, 0, 0), 40, nicks) > 800; });
    EXPECT_TRUE(app.Popups().empty());
    Click(800, 600, 3);  // the workspace
    Click(300, 300);     // back to the channel, whose input line takes the keys
    typeProbe("typing after a right click on the workspace");
    app.Save(Picture("right-clicks").c_str());
}

// Characters beyond ASCII typed at the channel's input line (key symbols the X server's keyboard
// map lacks are put on spare keys) are drawn as one character each, Backspace takes each back
// whole, and a line of them reaches bob as exactly their UTF-8 bytes.
TEST_P(ChannelByHand, CharactersBeyondAsciiAreTypedWholeAndLeaveAsUtf8)
{
    const RECT input = InputLine();
    // The columns of the input line that hold text; the caret, a column of the line's full
    // height that blinks, is not counted.
    auto textColumns = [&](const Surface& s) {
        int columns = 0;
        for (int x = input.left; x < input.right; ++x) {
            int ink = 0;
            for (int y = input.top; y < input.bottom; ++y)
                ink += Ink(s, RECT{x, y, x + 1, y + 1});
            columns += ink > 0 && ink < input.bottom - input.top - 1;
        }
        return columns;
    };
    ASSERT_EQ(textColumns(app.Screen()), 0);
    ASSERT_TRUE(XTypeKeysyms(app.Name(), {"e"}));
    int e = 0;
    app.WaitForScreen("the typed e", [&](const Surface& s) { return (e = textColumns(s)) > 2; });
    ASSERT_TRUE(XTypeKeysyms(app.Name(), {"eacute"}));
    int both = 0;
    const Surface shown = app.WaitForScreen("the typed e acute", [&](const Surface& s) { return (both = textColumns(s)) > e; });
    // Its two bytes shown as two characters would take about twice the room.
    EXPECT_LE(both, 2 * e + 2) << "e acute takes " << both - e << " columns, e " << e;
    EXPECT_GT(Ink(shown, input), 0);
    app.Save(Picture("typed-e-acute").c_str());

    Key("BackSpace");
    Key("BackSpace");
    app.WaitForScreen("the input line emptied", [&](const Surface& s) { return textColumns(s) == 0; });
    KeepBob();
    ASSERT_TRUE(XTypeKeysyms(app.Name(), {"c", "a", "f", "eacute", "space", "udiaeresis", "n", "idiaeresis", "c", "oslash",
                                          "d", "eacute", "space", "EuroSign", "Return"}));
    std::string line;
    ASSERT_TRUE(bob.ReadUntil([](const std::string& l) { return l.find(" PRIVMSG #kestrin :") != std::string::npos; }, &line));
    EXPECT_EQ(line.substr(line.find(" :") + 2), "caf\xC3\xA9 \xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xE2\x82\xAC");
}

// Text beyond ASCII goes to and comes from the desktop's clipboard as UTF-8: bob's line dragged
// over is copied as the bytes he sent, and UTF-8 pasted with Ctrl+V into the input line reaches
// him as it stands.
TEST_P(ChannelByHand, TheClipboardCarriesUtf8BothWays)
{
    const std::string word = "caf\xC3\xA9 \xE2\x82\xAC";
    const RECT pane = Area(20, 130, 480, 480);
    // The rows of the pane that hold text.
    auto inkedRows = [&](const Surface& s) {
        std::vector<int> rows;
        for (int y = pane.top; y < pane.bottom; ++y)
            if (Ink(s, RECT{pane.left, y, pane.right, y + 1}) > 0)
                rows.push_back(y);
        return rows;
    };
    const std::vector<int> before = inkedRows(app.Screen());
    ASSERT_FALSE(before.empty());
    ASSERT_TRUE(bob.Send("PRIVMSG #kestrin :" + word));
    std::vector<int> after;
    app.WaitForScreen("bob's line", [&](const Surface& s) { return (after = inkedRows(s)).size() > before.size() && after.back() > before.back() + 4; });
    // The middle of the new line's ink, from the pane's left edge to past its end.
    const int y = (std::upper_bound(after.begin(), after.end(), before.back() + 2)[0] + after.back()) / 2;
    ASSERT_TRUE(XDrag(app.Name(), pane.left + 4, y, pane.left + 400, y));
    std::string copied;
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return (copied = ReadClipboard(app.Name())).find("<bob>") == 0; }))
        << "the clipboard holds \"" << copied << "\"";
    EXPECT_EQ(copied.substr(0, 6 + word.size()), "<bob> " + word);

    KeepBob();
    WriteClipboard(app.Name(), "na\xC3\xAFve \xCE\xA9");
    EXPECT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(10), [&] { return ReadClipboard(app.Name()) == "na\xC3\xAFve \xCE\xA9"; }));
    Key("Control_L+v");
    Key("Return");
    std::string line;
    ASSERT_TRUE(bob.ReadUntil([](const std::string& l) { return l.find(" PRIVMSG #kestrin :") != std::string::npos; }, &line));
    EXPECT_EQ(line.substr(line.find(" :") + 2), "na\xC3\xAFve \xCE\xA9");
}

INSTANTIATE_TEST_SUITE_P(Desktop, ControlsByHand, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UnderOpenbox" : "Bare"; });
INSTANTIATE_TEST_SUITE_P(Desktop, ChannelByHand, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UnderOpenbox" : "Bare"; });

}  // namespace
