// The join window of the kestrin program as a user reaches it: the control bar's Join button,
// the four pages' tabs, buttons and lists worked through the X server's input, on a real
// ngircd where a second user (a real client) is in the channels joined and finds each join.
#include "Framework.h"
#include "support/NgircdServer.h"
#include "support/PeerClient.h"
#include "support/XInput.h"
#include "tests/gui/KestrinOnX.h"
#include "tests/gui/ServicesOnX.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

const COLORREF kWhite = RGB(255, 255, 255);

// Where new channel windows open in the frame's document area: right of the join window.
const RECT kChannelPlace{560, 10, 880, 300};

std::string ChannelPlace(int index, const char* name)
{
    char prefix[16];
    std::snprintf(prefix, sizeof prefix, "%08i", index);
    const std::string p = prefix;
    const auto d = [](LONG v) { return KestrinOnX::Dword(int(v)); };
    return "\"" + p + "Name\"=\"" + name + "\"\n\"" + p + "Password\"=\"\"\n\"" + p + "Logging\"=" + d(0) + "\n\"" + p +
           "PositionLeft\"=" + d(kChannelPlace.left) + "\n\"" + p + "PositionTop\"=" + d(kChannelPlace.top) + "\n\"" + p +
           "PositionRight\"=" + d(kChannelPlace.right) + "\n\"" + p + "PositionBottom\"=" + d(kChannelPlace.bottom) + "\n";
}

// The one server, the channels' places, no MOTD window; the pages' one-shot tips seen.
std::string Settings(uint16_t port)
{
    return KestrinOnX::Settings("[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Servers]\n\"Server1\"=\"127.0.0.1\"\n\"Port1\"=" +
                                    KestrinOnX::Dword(port) + "\n\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Channels]\n\"Count\"=" +
                                    KestrinOnX::Dword(4) + "\n" + ChannelPlace(0, "#typed") + ChannelPlace(1, "#fave") +
                                    ChannelPlace(2, "#kestrin") + ChannelPlace(3, "#searchme") +
                                    "\n[HKEY_CURRENT_USER\\Software\\Orvanne\\Kestrin\\Misc]\n\"Hide MOTDs\"=" + KestrinOnX::Dword(1) +
                                    "\n",
                                {61229, 61230});
}

int Ink(const Surface& shot, const RECT& area)
{
    return CountNear(shot, RGB(0, 0, 0), 60, area);
}

// Points of the frame: the join window opens at (10, 10) of the document area, its sheet's tabs
// along its top.
constexpr POINT kJoinButton{64, 40};
constexpr POINT kSpecificTab{67, 111}, kFavouritesTab{169, 111}, kHelpTab{264, 111}, kAllTab{344, 111};
// "Favourite channels": the list, its buttons.
constexpr POINT kAddFavourite{79, 400}, kToggleAutoJoin{279, 400}, kJoinFavourite{110, 432};
// "Help channels": the first item of each list, the join button.
constexpr POINT kFirstCategory{86, 180}, kFirstSubcategory{223, 180}, kFirstChannel{410, 160}, kJoinHelp{360, 435};
// "All channels": the search options, the list's first row, the buttons.
constexpr POINT kNamesIncluding{53, 373}, kFilter{270, 373}, kSearch{466, 341}, kFirstRow{180, 158};
constexpr POINT kWhosThere{466, 400}, kJoinListed{102, 439};

class JoinWindowOnX : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (const std::string missing = KestrinOnX::Missing(false); !missing.empty())
            GTEST_SKIP() << missing << "; gui test skipped";
    }
    void Click(POINT at)
    {
        const POINT p = app.Frame(at.x, at.y);
        ASSERT_TRUE(XClickAt(app.Name(), p.x, p.y)) << "the X test extension (libXtst) is missing";
    }
    // The join window from the control bar's button, its first page showing.
    void OpenJoinWindow()
    {
        Click(kJoinButton);
        app.WaitForScreen("the join window", [&](const Surface& s) {
            return CountNear(s, kWhite, 0, app.Area(40, 162, 330, 176)) > 3000;
        });
    }
    // The category file as shipped, in the program folder.
    void ShipMajorChannels()
    {
        std::ifstream shipped(std::string(KESTRIN_PROGRAM_DIR) + "/MajorChannels.dat", std::ios::binary);
        app.Home().Write("MajorChannels.dat", std::string(std::istreambuf_iterator<char>(shipped), {}));
    }

    KestrinOnX app;
};

TEST_F(JoinWindowOnX, EachPageJoinsAChannelByPointerAndKeys)
{
    if (!NgircdServer::Available())
        GTEST_SKIP() << "ngircd is not installed (Debian package \"ngircd\"); gui test skipped";
    if (!PeerClient::Available())
        GTEST_SKIP() << "the second client is not installed (Debian packages \"" << PeerClient::Packages()
                     << "\"); gui test skipped";
    NgircdServer irc;
    ASSERT_TRUE(irc.Start());
    PeerClient bob;
    ASSERT_TRUE(bob.Connect(irc.Port(), "bob"));
    // Visible to those outside his channels, for "Who's there?".
    ASSERT_TRUE(bob.Command("/mode bob -i"));
    ASSERT_TRUE(bob.WaitForLogText("", "Mode change [-i]"));
    for (const char* channel : {"#typed", "#fave", "#kestrin", "#searchme"})
        ASSERT_TRUE(bob.Join(channel));
    ShipMajorChannels();
    ASSERT_TRUE(app.Start(false, Settings(irc.Port())));
    const std::string& x = app.Name();
    const ServicesOnX::Screen screen = ServicesOnX::Layout(app);
    ASSERT_TRUE(XClickAt(x, screen.client.x + 20, screen.client.y + 17));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return ServicesOnX::ConnectDialogShows(x); }))
        << "no connect dialog";
    ASSERT_TRUE(XPressKey(x, "Return"));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(30), [&] { return !ServicesOnX::ConnectDialogShows(x); }))
        << "the connect dialog did not close: the client did not register";

    // "Favourite channels": a channel added through "Add...", made to auto-join and joined.
    OpenJoinWindow();
    ASSERT_FALSE(HasFailure());
    Click(kFavouritesTab);
    const RECT favourites = app.Area(40, 154, 520, 370);
    app.WaitForScreen("the favourites list", [&](const Surface& s) { return CountNear(s, kWhite, 0, favourites) > 80000; });
    Click(kAddFavourite);
    const std::optional<XTopWindow> request = app.WaitForFocus("Add favourite channel");
    ASSERT_TRUE(request) << "no dialog from \"Add...\"";
    const RECT dialog{request->x, request->y, request->x + request->width, request->y + request->height};
    const int empty = Ink(app.WaitForScreen("the dialog", [&](const Surface& s) { return Ink(s, dialog) > 200; }), dialog);
    ASSERT_TRUE(XTypeText(x, "#fave"));
    app.WaitForScreen("the favourite typed", [&](const Surface& s) { return Ink(s, dialog) > empty + 20; });
    app.Save("gui-AddFavourite.png");
    ASSERT_TRUE(XPressKey(x, "Return"));
    const RECT firstFavourite = app.Area(40, 154, 520, 168);
    const RECT autoJoin = app.Area(430, 154, 520, 168);
    const Surface added = app.WaitForScreen("the favourite listed and selected", [&](const Surface& s) {
        return CountNear(s, GetSysColor(COLOR_HIGHLIGHT), 0, firstFavourite) > 2000;
    });
    const int no = CountNear(added, kWhite, 80, autoJoin);
    Click(kToggleAutoJoin);
    app.WaitForScreen("auto-join toggled", [&](const Surface& s) { return CountNear(s, kWhite, 80, autoJoin) != no; });
    app.Save("gui-Join-Favourites.png");
    Click(kJoinFavourite);
    EXPECT_TRUE(bob.WaitForJoin("#fave", "guitest")) << "\"Join selected channel\" did not join the favourite";
    ASSERT_FALSE(HasFailure());

    // "Specific channel": the name typed where the caret waits, then Return; the channel's
    // window opens, active, where the settings place it.
    Click(kSpecificTab);
    app.WaitForScreen("the specific channel page", [&](const Surface& s) {
        return CountNear(s, kWhite, 0, app.Area(40, 162, 330, 176)) > 3000;
    });
    ASSERT_TRUE(XTypeText(x, "#typed"));
    app.WaitForScreen("the channel name typed", [&](const Surface& s) { return Ink(s, app.Area(40, 162, 330, 176)) > 30; });
    app.Save("gui-Join-Specific.png");
    ASSERT_TRUE(XPressKey(x, "Return"));
    EXPECT_TRUE(bob.WaitForJoin("#typed", "guitest")) << "Return in the channel name did not join";
    const RECT channelCaption = app.Area(572, 86, 800, 98);
    app.WaitForScreen("the channel window, active", [&](const Surface& s) {
        return CountNear(s, RGB(8, 66, 168), 40, channelCaption) > 500;
    });
    ASSERT_FALSE(HasFailure());

    // "Help channels": the local network's category, its first subcategory and channel, joined.
    Click(kHelpTab);
    const RECT subcategories = app.Area(166, 150, 282, 410), channels = app.Area(296, 150, 526, 410);
    app.WaitForScreen("the categories", [&](const Surface& s) { return Ink(s, app.Area(36, 150, 150, 410)) > 200; });
    Click(kFirstCategory);
    app.WaitForScreen("the subcategories", [&](const Surface& s) { return Ink(s, subcategories) > 200; });
    Click(kFirstSubcategory);
    app.WaitForScreen("the channels", [&](const Surface& s) { return Ink(s, channels) > 200; });
    Click(kFirstChannel);
    const RECT joinLabel = app.Area(300, 428, 420, 442);
    app.WaitForScreen("\"Join selected channel\" enabled", [&](const Surface& s) { return Ink(s, joinLabel) > 60; });
    app.Save("gui-Join-Help.png");
    Click(kJoinHelp);
    EXPECT_TRUE(bob.WaitForJoin("#kestrin", "guitest")) << "the help channel was not joined";
    ASSERT_FALSE(HasFailure());

    // "All channels": a search for names including "search" lists bob's one such channel
    // only; "Who's there?" shows bob in it; it is joined.
    Click(kAllTab);
    const RECT list = app.Area(40, 150, 520, 310);
    app.WaitForScreen("the channel list", [&](const Surface& s) { return CountNear(s, kWhite, 0, list) > 60000; });
    Click(kNamesIncluding);
    Click(kFilter);
    ASSERT_TRUE(XTypeText(x, "search"));
    Click(kSearch);
    const RECT firstRow = app.Area(40, 152, 520, 166), secondRow = app.Area(40, 167, 520, 181);
    app.WaitForScreen("the channel found", [&](const Surface& s) { return Ink(s, firstRow) > 60; });
    EXPECT_EQ(Ink(app.Screen(), secondRow), 0) << "a channel whose name lacks \"search\" was listed";
    Click(kFirstRow);
    app.Save("gui-Join-All.png");
    Click(kWhosThere);
    const std::optional<XTopWindow> people = app.WaitForFocus("People visible in channel");
    ASSERT_TRUE(people) << "\"Who's there?\" showed no box";
    // Its text, above the OK button, names bob.
    const RECT names{people->x + 8, people->y + 22, people->x + people->width - 8, people->y + people->height - 38};
    app.WaitForScreen("bob named in the box", [&](const Surface& s) { return Ink(s, names) > 20; });
    app.Save("gui-Join-WhosThere.png");
    ASSERT_TRUE(XPressKey(x, "Return"));
    Click(kJoinListed);
    EXPECT_TRUE(bob.WaitForJoin("#searchme", "guitest")) << "the channel found was not joined";

    // The favourite made by pointer is kept, with its auto-join.
    ASSERT_TRUE(app.Quit());
    const std::string saved = app.SavedSettings();
    EXPECT_NE(saved.find("\"00000000Channel\"=\"#fave\""), std::string::npos) << saved;
    EXPECT_NE(saved.find("\"00000000AutoJoin\"=dword:00000001"), std::string::npos) << saved;
    if (HasFailure())
        app.Save("gui-Join-failed.png");
    ASSERT_FALSE(HasFailure());
}

// Without the category file in the program folder the help channels' page says so where its
// lists would be, and shows no lists.
TEST_F(JoinWindowOnX, HelpChannelsSayTheirFileIsMissing)
{
    ASSERT_TRUE(app.Start(false, KestrinOnX::Settings("", {61229, 61230})));
    OpenJoinWindow();
    Click(kHelpTab);
    const RECT message = app.Area(36, 140, 520, 240);
    const Surface shot = app.WaitForScreen("the missing file's message", [&](const Surface& s) { return Ink(s, message) > 300; });
    EXPECT_LT(CountNear(shot, kWhite, 0, app.Area(40, 250, 520, 400)), 100) << "the lists show without their file";
    app.Save("gui-MajorChannelsMissing.png");
}

}  // namespace
