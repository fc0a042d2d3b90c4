// The channel-information window as a user reaches it on a real X server: connected to a
// network of ngircd and anope, "/ChanInfo #chan" typed into the command line opens the window
// with ChanServ's page, which fills from anope's answers. Bare display.
#include "tests/gui/ServicesOnX.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

using namespace ServicesOnX;

// The tip about notices was seen before: ChanServ's words that go on to the main window would
// show it over the page.
class ChanInfoGuiTest : public ServicesGuiTest {
protected:
    static constexpr int kNoticeTip = 61231;
    ChanInfoGuiTest() : ServicesGuiTest({kNoticeTip}) {}
};

TEST_F(ChanInfoGuiTest, ChanInfoTypedShowsChanServsPageFilledFromAnope)
{
    const std::string& x = kestrin.Name();
    ASSERT_TRUE(XTypeText(x, "/ChanInfo #guiinfo"));
    ASSERT_TRUE(XPressKey(x, "Return"));

    // The new window is the active one. ChanServ's answer writes "(Channel unregistered)" into
    // the description, whose row then holds more dark text than the empty "Registered:" row of
    // the same width above it.
    kestrin.WaitForScreen("the channel-information window with ChanServ's answer", [&](const Surface& s) {
        const RECT caption = ActiveCaptionBox(s, screen.workspace, screen.commandLine, 500);
        if (caption.right <= caption.left) return false;
        const RECT registered{caption.left + 95, caption.bottom + 37, caption.left + 380, caption.bottom + 59};
        const RECT description{caption.left + 95, caption.bottom + 111, caption.left + 380, caption.bottom + 133};
        return CountNear(s, RGB(0, 0, 0), 60, description) > CountNear(s, RGB(0, 0, 0), 60, registered) + 150;
    });
    kestrin.Save("gui-ChanInfo-Main.png");
    ASSERT_FALSE(HasFailure());
}

// The founder's window has the AOP, SOP and AKICK tabs; a click on each shows ChanServ's list,
// and Add comes back when the list has come; a nick added by the Add dialog joins the AOP list.
// The Bans tab shows the channel's bans.
TEST_F(ChanInfoGuiTest, FounderClicksTheListTabsAndSeesChanServsLists)
{
    const std::string& x = kestrin.Name();
    RegisterElsewhere("guiaop");
    RegisterElsewhere("guisop");
    RegisterElsewhere("guisop2");
    RegisterElsewhere("guinew");
    LineClient asker;
    ASSERT_TRUE(asker.Connect(network.server->Port()));
    ASSERT_TRUE(asker.Register("guiasker"));
    TypeUntilRegistered(asker, "/ns REGISTER gui-secret", "NickServ", "guitest");
    ASSERT_TRUE(XTypeText(x, "/join #guilists"));
    ASSERT_TRUE(XPressKey(x, "Return"));
    TypeUntilRegistered(asker, "/msg ChanServ REGISTER #guilists lists by hand", "ChanServ", "#guilists");
    for (const char* line : {"/msg ChanServ AOP #guilists ADD guiaop", "/msg ChanServ SOP #guilists ADD guisop",
                             "/msg ChanServ SOP #guilists ADD guisop2",
                             "/msg ChanServ AKICK #guilists ADD spam!*@* flooding", "/mode #guilists +b bad!*@*",
                             "/mode #guilists +b worse!*@*.example"}) {
        ASSERT_TRUE(XTypeText(x, line));
        ASSERT_TRUE(XPressKey(x, "Return"));
    }
    ASSERT_TRUE(XTypeText(x, "/ChanInfo #guilists"));
    ASSERT_TRUE(XPressKey(x, "Return"));
    // The information window becomes the active one: its caption bar is the long run of the
    // active blue after its title "#guilists: Information" (the channel's blue text makes none,
    // the channel's caption a longer one). Places below are from the run's start.
    // The window settles in its place (the same bar twice) with the list tabs that the founder's
    // level brings: the AKICKs tab's label.
    RECT bar{}, before{};
    kestrin.WaitForScreen("the channel-information window with the list tabs", [&](const Surface& s) {
        before = bar;
        bar = CaptionBar(s, screen.workspace);
        if (bar.right - bar.left < 200 || bar.right - bar.left > 320) return false;
        if (bar.left != before.left || bar.bottom != before.bottom) return false;
        const RECT akickTab{bar.left + 160, bar.bottom + 8, bar.left + 200, bar.bottom + 22};
        return CountNear(s, RGB(0, 0, 0), 60, akickTab) > 20;
    });
    ASSERT_FALSE(HasFailure());
    // The list's first two rows, and the first row's second column (AKICK's reason).
    const RECT row1{bar.left - 58, bar.bottom + 59, bar.left + 120, bar.bottom + 72};
    const RECT row2{bar.left - 58, bar.bottom + 73, bar.left + 120, bar.bottom + 86};
    const RECT reason{bar.left + 165, bar.bottom + 59, bar.left + 280, bar.bottom + 72};
    // "Add..." turns black once the list has come: the founder may add.
    const RECT addLabel{bar.left - 35, bar.bottom + 274, bar.left, bar.bottom + 288};
    const auto dark = [&](const Surface& s, const RECT& r) { return CountNear(s, RGB(0, 0, 0), 60, r); };
    // A list page (not the main page, a frame before the click took effect): the list's white
    // below its rows, its first column and the second with nothing in them.
    const RECT listBelow{bar.left - 50, bar.bottom + 100, bar.left + 250, bar.bottom + 240};
    const auto listPage = [&](const Surface& s) {
        return CountNear(s, RGB(255, 255, 255), 10, listBelow) > 300 * 140 * 9 / 10;
    };
    struct Tab {
        int x;
        const char* what;
        std::function<bool(const Surface&)> shown;
        const char* picture;
    };
    const Tab tabs[] = {
        {88, "the AOP list: one AOP",
         [&](const Surface& s) { return dark(s, row1) > 30 && dark(s, row2) == 0 && dark(s, reason) == 0; },
         "gui-ChanInfo-AOP.png"},
        {130, "the SOP list: two SOPs", [&](const Surface& s) { return dark(s, row1) > 30 && dark(s, row2) > 30; },
         "gui-ChanInfo-SOP.png"},
        {178, "the AKICK list: the mask and its reason",
         [&](const Surface& s) { return dark(s, row1) > 30 && dark(s, reason) > 30 && dark(s, row2) == 0; },
         "gui-ChanInfo-AKICK.png"},
    };
    for (const Tab& tab : tabs) {
        ASSERT_TRUE(XClickAt(x, bar.left + tab.x, bar.bottom + 15));
        kestrin.WaitForScreen(tab.what, [&](const Surface& s) { return listPage(s) && tab.shown(s) && dark(s, addLabel) > 15; });
        kestrin.Save(tab.picture);
        ASSERT_FALSE(HasFailure());
    }

    // Back on the AOP page, "Add..." asks for a nick; typed and confirmed by keys, it is
    // checked with NickServ and added by ChanServ: the list has its second row, selected.
    ASSERT_TRUE(XClickAt(x, bar.left + tabs[0].x, bar.bottom + 15));
    kestrin.WaitForScreen(tabs[0].what, [&](const Surface& s) { return listPage(s) && tabs[0].shown(s) && dark(s, addLabel) > 15; });
    ASSERT_TRUE(XClickAt(x, bar.left - 17, bar.bottom + 281));
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] { return WindowShows(x, "Add person to AOP list"); }))
        << "Add... showed no dialog";
    ASSERT_TRUE(XTypeText(x, "guinew"));
    ASSERT_TRUE(XPressKey(x, "Return"));
    kestrin.WaitForScreen("the added AOP in the list's second row", [&](const Surface& s) {
        // The new entry is selected: its row is the selection's dark blue.
        return listPage(s) && dark(s, row1) > 30 && CountNear(s, RGB(10, 36, 106), 60, row2) > 1000 &&
               dark(s, reason) == 0 && dark(s, addLabel) > 15;
    });
    kestrin.Save("gui-ChanInfo-AOP-Added.png");
    ASSERT_FALSE(HasFailure());

    // The Bans tab, left of the AOPs: the channel's two bans, each with who set it, and "Add..."
    // for the channel operator.
    ASSERT_TRUE(XClickAt(x, bar.left + 46, bar.bottom + 15));
    const RECT setBy{bar.left + 68, bar.bottom + 59, bar.left + 120, bar.bottom + 86};
    kestrin.WaitForScreen("the ban list: two masks and who set them", [&](const Surface& s) {
        return listPage(s) && dark(s, row1) > 30 && dark(s, row2) > 30 && dark(s, setBy) > 60 && dark(s, reason) == 0 &&
               dark(s, addLabel) > 15;
    });
    kestrin.Save("gui-ChanInfo-Bans.png");
    ASSERT_FALSE(HasFailure());
}

// An unregistered channel's window offers "Register..." where the founder's name would be; the
// channel's operator, whose nick is registered, gets the dialog with its description field,
// types one, and Register (reached by Tab, pressed by the space bar) has ChanServ register it.
TEST_F(ChanInfoGuiTest, AnOperatorRegistersTheChannelThroughTheUnregisteredChannelDialog)
{
    const std::string& x = kestrin.Name();
    LineClient asker;
    ASSERT_TRUE(asker.Connect(network.server->Port()));
    ASSERT_TRUE(asker.Register("guiasker"));
    TypeUntilRegistered(asker, "/ns REGISTER gui-secret", "NickServ", "guitest");
    ASSERT_TRUE(XTypeText(x, "/join #guiunreg"));
    ASSERT_TRUE(XPressKey(x, "Return"));
    std::string names;
    ASSERT_TRUE(KestrinOnX::WaitUntil(std::chrono::seconds(20), [&] {
        return asker.Send("NAMES #guiunreg") &&
               asker.ReadUntil([](const std::string& l) { return l.find(" 353 ") != std::string::npos; }, &names) &&
               names.find("@guitest") != std::string::npos;
    })) << "the program is no operator in #guiunreg: " << names;
    ASSERT_TRUE(XTypeText(x, "/ChanInfo #guiunreg"));
    ASSERT_TRUE(XPressKey(x, "Return"));

    // ChanServ's answer writes "(Channel unregistered)" into the description and enables
    // "Register..." beside the founder's field. Places below are from the start of the caption
    // bar's run of the active blue, as in the founder's test (the windows open alike).
    RECT bar{};
    kestrin.WaitForScreen("the channel-information window of an unregistered channel", [&](const Surface& s) {
        bar = CaptionBar(s, screen.workspace);
        if (bar.right - bar.left < 200 || bar.right - bar.left > 320) return false;
        const RECT registered{bar.left + 20, bar.bottom + 38, bar.left + 300, bar.bottom + 53};
        const RECT description{bar.left + 20, bar.bottom + 112, bar.left + 300, bar.bottom + 128};
        const RECT registerLabel{bar.left + 212, bar.bottom + 90, bar.left + 262, bar.bottom + 102};
        return CountNear(s, RGB(0, 0, 0), 60, description) > CountNear(s, RGB(0, 0, 0), 60, registered) + 150 &&
               CountNear(s, RGB(0, 0, 0), 60, registerLabel) > 40;
    });
    ASSERT_FALSE(HasFailure());
    ASSERT_TRUE(XClickAt(x, bar.left + 237, bar.bottom + 96));
    const std::optional<XTopWindow> dialog = kestrin.WaitForFocus("Unregistered channel");
    ASSERT_TRUE(dialog) << "Register... showed no dialog";
    const RECT inside{dialog->x, dialog->y, dialog->x + dialog->width, dialog->y + dialog->height};
    const int before = CountNear(kestrin.Screen(), RGB(0, 0, 0), 60, inside);
    ASSERT_TRUE(XTypeText(x, "made by hand"));
    kestrin.WaitForScreen("the description typed", [&](const Surface& s) {
        return CountNear(s, RGB(0, 0, 0), 60, inside) > before + 60;
    });
    kestrin.Save("gui-UnregisteredChannel.png");
    ASSERT_TRUE(XPressKey(x, "Tab"));
    ASSERT_TRUE(XPressKey(x, "space"));
    ASSERT_TRUE(kestrin.WaitForFocus("Channel registered", std::chrono::seconds(30))) << "ChanServ's answer brought no box";
    ASSERT_TRUE(XPressKey(x, "Return"));
    EXPECT_TRUE(Registered(asker, "ChanServ", "#guiunreg"));
}
