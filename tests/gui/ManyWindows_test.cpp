// More private senders than the switch bar has room for, each on a connection of its own through
// ngircd, open a window each in the kestrin program: worked through the X server's input, the
// bar's arrows page to the last sender's button and back to the first, a click brings either
// window up, and what is typed there reaches that sender. Nothing is drawn over the lag at the
// bar's right end.
#include "Framework.h"
#include "support/LineClient.h"
#include "support/NgircdServer.h"
#include "support/XInput.h"
#include "support/XTopWindows.h"
#include "tests/gui/KestrinOnX.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// The bar holds (892 - 50 - 32) / 10 = 81 buttons at their smallest: these are more.
constexpr int kSenders = 100;
constexpr int kButton = 10;  // the smallest button

// The bar along the bottom of the frame's client area, in the frame's points: its right end holds
// the lag (50 pixels) with the two 16-pixel arrows before it. A window manager draws the frame's
// border outside the window, which leaves the client area the window's whole size.
struct Bar {
    explicit Bar(bool managed)
    {
        const FrameLayout own = ComputeFrame(WS_OVERLAPPEDWINDOW, 0, KestrinOnX::kWidth, KestrinOnX::kHeight);
        const RECT client = managed ? RECT{own.client.left, own.client.top, own.client.left + KestrinOnX::kWidth,
                                           own.client.top + KestrinOnX::kHeight}
                                    : own.client;
        left = client.left;
        right = client.right;
        y = client.bottom - 10;
        lagLeft = right - 50;
        nextArrow = lagLeft - 16;
        backArrow = nextArrow - 16;
        slots = (backArrow - left) / kButton;
    }
    int left, right, y, lagLeft, nextArrow, backArrow, slots;
};

class ManyWindows : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override
    {
        if (const std::string missing = KestrinOnX::Missing(GetParam()); !missing.empty())
            GTEST_SKIP() << missing << "; gui test skipped";
        if (!NgircdServer::Available())
            GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
        ASSERT_TRUE(irc.Start());
    }
    void Click(int x, int y)
    {
        const POINT p = app.Frame(x, y);
        ASSERT_TRUE(XClickAt(app.Name(), p.x, p.y)) << "the X test extension (libXtst) is missing";
    }
    // An arrow's triangle: black while there is more that way, grey at the end.
    bool MoreThatWay(const Surface& s, int arrowLeft) const
    {
        return CountNear(s, RGB(0, 0, 0), 0, app.Area(arrowLeft + 5, bar.y - 3, arrowLeft + 11, bar.y + 4)) > 3;
    }
    // Pages with the arrow until there is no more that way; false when it never gets there.
    bool PageToTheEnd(int arrowLeft)
    {
        for (int page = 0; page < 3 && MoreThatWay(app.Screen(), arrowLeft); ++page) {
            Click(arrowLeft + 8, bar.y);
            KestrinOnX::WaitUntil(std::chrono::seconds(5), [&] { return !MoreThatWay(app.Screen(), arrowLeft); });
        }
        return !MoreThatWay(app.Screen(), arrowLeft);
    }
    // Clicks the button in the slot, then types a line into the window it brings up; the sender
    // must receive it.
    void TalkTo(int slot, int sender)
    {
        Click(bar.left + slot * kButton + kButton / 2, bar.y);
        const std::string nick = "p" + std::to_string(sender);
        app.WaitForScreen((nick + "'s window").c_str(),
                          [&](const Surface& s) { return CountNear(s, RGB(0, 0, 0), 60, app.Area(40, 100, 600, 400)) > 100; });
        const std::string words = "you are " + std::to_string(sender);
        ASSERT_TRUE(XTypeText(app.Name(), words.c_str()));
        ASSERT_TRUE(XPressKey(app.Name(), "Return"));
        EXPECT_TRUE(senders[std::size_t(sender)]->ReadUntil(
            [&](const std::string& l) { return l.find("PRIVMSG " + nick + " :" + words) != std::string::npos; }));
    }

    // The senders answer the server's pings only while the test reads from them.
    NgircdServer irc{NgircdServer::Options{.pingTimeoutSeconds = 120}};
    std::vector<std::unique_ptr<LineClient>> senders;
    KestrinOnX app;
    const Bar bar{GetParam()};
};

TEST_P(ManyWindows, EverySendersWindowIsReachedFromTheSwitchBar)
{
    char more[512];
    std::snprintf(more, sizeof more,
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=dword:%08x\n\n"
                  "[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\MOTDs]\n\"Count\"=dword:00000001\n"
                  "\"00000000Server\"=\"%s\"\n\"00000000FirstLine\"=\"- %s\"\n",
                  unsigned(irc.Port()), NgircdServer::kServerName, NgircdServer::kMotdText);
    // The CTCP that tells when every window is open would otherwise bring up its one-shot note,
    // whose box takes the frame's clicks.
    ASSERT_TRUE(app.Start(GetParam(), KestrinOnX::Settings(more, {61221, 61237})));
    Click(24, 40);  // the bar's connect button
    // Return once the dialog has the keyboard: on a busy machine it is drawn a moment before.
    ASSERT_TRUE(app.WaitForFocus("Connect")) << "the connect dialog did not come up with the keyboard";
    ASSERT_TRUE(XPressKey(app.Name(), "Return"));
    // Each sender a connection of its own, as many people are: one connection renaming itself
    // would be one person to the client.
    auto addSender = [&] {
        senders.push_back(std::make_unique<LineClient>());
        ASSERT_TRUE(senders.back()->Connect(irc.Port()));
        ASSERT_TRUE(senders.back()->Register("p" + std::to_string(senders.size() - 1)));
    };
    addSender();
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] {
        senders[0]->Send("ISON guitest");
        std::string line;
        return senders[0]->ReadUntil(LineClient::Command("303"), &line) && line.find("guitest") != std::string::npos;
    }));
    while (int(senders.size()) < kSenders)
        addSender();
    LineClient& last = *senders.back();
    // The bar keeps its buttons in the order the windows opened, which is the order the lines
    // reached the client. The server handles lines that wait on many connections in an order of
    // its own, so each sender waits for its PONG, sent once its line has been passed on, before
    // the next one speaks.
    for (int i = 0; i < kSenders; ++i) {
        LineClient& sender = *senders[std::size_t(i)];
        ASSERT_TRUE(sender.Send("PRIVMSG guitest :hello from p" + std::to_string(i)));
        ASSERT_TRUE(sender.Send("PING :in-order"));
        ASSERT_TRUE(sender.ReadUntil([](const std::string& l) { return l.find("PONG") != std::string::npos && l.find("in-order") != std::string::npos; }));
    }
    // The client answers a CTCP once it has handled every line before it; the last sender's
    // came last of all, so every window is open then.
    ASSERT_TRUE(last.Send("PRIVMSG guitest :\x01VERSION\x01"));
    ASSERT_TRUE(last.ReadUntil([](const std::string& l) { return l.find("NOTICE p99 :\x01VERSION") != std::string::npos; }));

    const Surface full = app.WaitForScreen("the bar's arrows", [&](const Surface& s) { return MoreThatWay(s, bar.nextArrow); });
    EXPECT_FALSE(MoreThatWay(full, bar.backArrow)) << "the first page has nothing before it";
    // The lag keeps its place: no button's light or dark edge in it.
    const RECT lag = app.Area(bar.lagLeft + 5, bar.y - 7, bar.right, bar.y + 8);
    EXPECT_EQ(CountNear(full, RGB(255, 255, 255), 0, lag), 0);
    EXPECT_EQ(CountNear(full, RGB(128, 128, 128), 0, lag), 0);

    // The last page ends with the last sender's button just before the arrows.
    ASSERT_TRUE(PageToTheEnd(bar.nextArrow)) << "the arrow never reached the end";
    EXPECT_TRUE(MoreThatWay(app.Screen(), bar.backArrow));
    TalkTo(bar.slots - 1, kSenders - 1);
    // And back to the first page, whose first button is the first sender's.
    ASSERT_TRUE(PageToTheEnd(bar.backArrow)) << "the arrow never came back to the start";
    TalkTo(0, 0);
    app.Save(GetParam() ? "gui-ManyWindows-wm.png" : "gui-ManyWindows-bare.png");
}

INSTANTIATE_TEST_SUITE_P(Desktop, ManyWindows, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "UnderOpenbox" : "Bare"; });

}  // namespace
