// The channel-information window against a real network: ngircd with anope's services. Each
// test connects under a nick of its own and works in a channel of its own.
#include "dialogs/ChanInfoAccessList.h"
#include "dialogs/ChanInfoBans.h"
#include "dialogs/ChanInfoMain.h"
#include "dialogs/ChanInfoWindow.h"
#include "dialogs/UnregisteredChannelDlg.h"
#include "ServicesClient.h"
#include "support/LineClient.h"
#include "windows/ChanWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>

// Drives the channel-information window by typed commands, button clicks and scripted dialogs, and
// checks what its pages show once the IRC server and the services have answered. A test connects,
// becomes operator of its channel, opens the window and then polls with PumpUntil, since the
// answers come in asynchronously. Expected dialogs and boxes are announced before the click that
// raises them. Closing and reopening the window, or switching pages, makes a page read its data
// again, which separates what the server holds from what the page merely displayed. HasNote checks
// that answers meant for a page stay out of the main window.
class ChanInfoTest : public ServicesClientTest {
protected:
    void CloseWindows() override
    {
        // This list has to name the channel of each test that opens the window: one missing here
        // would not be closed by this step. Channels whose window was never opened, or is already
        // closed, give null and are skipped.
        for (const char* channel : {"#cifree", "#ciowned", "#cibans", "#cilists"})
            if (CChanInfoWindow* window = CChanInfoWindow::Find(channel)) Close(window);
    }

    void JoinAsOperator(const char* channel)
    {
        Type(CString("/join ") + channel);
        // The window is looked up anew in each poll because it need not exist until the server has
        // answered the JOIN, and operator status may arrive later still.
        ASSERT_TRUE(PumpUntil([&] {
            CChanWnd* window = client->ChannelWindow(channel);
            return window && window->IsOp();
        })) << "not an operator of " << channel;
    }

    // Expects the window to exist as soon as the typed command returns, with no pumping between. A
    // failure is only recorded here, as ASSERT macros need a function returning void, so callers
    // test the result for null before using it.
    CChanInfoWindow* OpenInfo(const char* channel)
    {
        Type(CString("/ChanInfo ") + channel);
        CChanInfoWindow* window = CChanInfoWindow::Find(channel);
        EXPECT_NE(window, nullptr);
        return window;
    }

    // Registers a nick with NickServ from a connection of its own, which then leaves: the nick
    // is registered and offline.
    static void RegisterElsewhere(const std::string& nick)
    {
        LineClient other;
        ASSERT_TRUE(other.Connect(Port()));
        ASSERT_TRUE(other.Register(nick));
        const std::string from = ":NickServ!services@" + std::string(AnopeServices::kHost) + " NOTICE ";
        std::string answer;
        // NickServ refuses REGISTER until the nick has been in use for a while, so the request is
        // repeated every 200 ms for up to 15 seconds. The time is checked after an attempt, so at
        // least one request goes out.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(15);
        do {
            ASSERT_TRUE(other.Send("PRIVMSG NickServ :REGISTER elsewhere-secret"));
            ASSERT_TRUE(other.ReadUntil([&](const std::string& line) { return line.rfind(from, 0) == 0; }, &answer));
            if (answer.find("must have been using this nick") == std::string::npos) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        } while (std::chrono::steady_clock::now() < deadline);
        // The loop ends on any answer other than the "must have been using" refusal, so the
        // wording still has to show that the registration succeeded.
        ASSERT_NE(answer.find("registered"), std::string::npos) << answer;
        other.Send("QUIT");
    }

    static void Close(CChanInfoWindow* window)
    {
        // The handle is copied first so that the wait below does not touch the window object
        // again, which closing may destroy.
        const HWND hwnd = window->m_hWnd;
        window->SendMessage(WM_CLOSE);
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
    }

};

TEST_F(ChanInfoTest, UnregisteredChannelOffersRegistrationAndAnUnknownNickIsTold)
{
    Connect("cinoreg");
    JoinAsOperator("#cifree");
    CChanInfoWindow* window = OpenInfo("#cifree");
    ASSERT_NE(window, nullptr);
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, CString("#cifree: Information"));
    ASSERT_NE(window->MainPage(), nullptr) << "services were up: the ChanServ page belongs";
    ASSERT_NE(window->BanPage(), nullptr);
    DialogDriver page(window->MainPage()->m_hWnd);
    // The button's label serves as the signal that ChanServ's answers are in; the description and
    // level are read only after it.
    ASSERT_TRUE(PumpUntil([&] { return page.Text(CChanInfoMain::kMakeFounder) == "Register..."; }))
        << page.Text(CChanInfoMain::kDescription).str();
    EXPECT_EQ(page.Text(CChanInfoMain::kDescription), CString("(Channel unregistered)"));
    EXPECT_EQ(page.Text(CChanInfoMain::kLevel), CString(""));
    EXPECT_TRUE(page.Enabled(CChanInfoMain::kMakeFounder));
    // ChanServ answered ACC (which anope lacks) before INFO: the page took it and asked STATUS.
    EXPECT_FALSE(client->HasNote("Unknown command")) << "the ACC answer reached the main window";

    // An operator may register; anope wants the nick logged in first.
    bool registerEnabled = false, passwordEnabled = true;
    // The two flags start with the opposite of the values expected below, so the test also fails
    // if this handler never runs.
    client->dialogs.ExpectDialog("Unregistered channel", [&](DialogDriver& d) {
        registerEnabled = d.Enabled(CUnregisteredChannelDlg::kRegister);
        passwordEnabled = d.Enabled(CUnregisteredChannelDlg::kPassword);
        d.SetText(CUnregisteredChannelDlg::kDescription, "just a test");
        d.Click(CUnregisteredChannelDlg::kRegister);
        // Waiting inside the handler keeps it from returning before ChanServ's answer has raised
        // its box.
        EXPECT_TRUE(PumpUntil([&] { return !client->boxes.Shown().empty(); })) << "ChanServ's answer showed no box";
    });
    client->boxes.ExpectBox(IDOK);
    page.Click(CChanInfoMain::kMakeFounder);
    ASSERT_TRUE(PumpUntil([&] { return !client->boxes.Shown().empty(); }));
    EXPECT_TRUE(registerEnabled);
    EXPECT_FALSE(passwordEnabled) << "anope's REGISTER takes no channel password";
    const auto boxes = client->boxes.Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Nickname not registered");
}

TEST_F(ChanInfoTest, FounderRegistersThroughTheDialogAndThenSeesFounderLevelAndTheInfo)
{
    Connect("cifounder");
    // Unlike the test before, the nick is registered before the dialog is used, so the same steps
    // end in "Channel registered".
    RegisterNick("founder-secret");
    JoinAsOperator("#ciowned");
    CChanInfoWindow* window = OpenInfo("#ciowned");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->MainPage(), nullptr);
    DialogDriver page(window->MainPage()->m_hWnd);
    ASSERT_TRUE(PumpUntil([&] { return page.Text(CChanInfoMain::kMakeFounder) == "Register..."; }));

    client->dialogs.ExpectDialog("Unregistered channel", [&](DialogDriver& d) {
        d.SetText(CUnregisteredChannelDlg::kDescription, "owned by a test");
        d.Click(CUnregisteredChannelDlg::kRegister);
        EXPECT_TRUE(PumpUntil([&] { return !client->boxes.Shown().empty(); })) << "ChanServ's answer showed no box";
    });
    client->boxes.ExpectBox(IDOK);
    page.Click(CChanInfoMain::kMakeFounder);
    ASSERT_TRUE(PumpUntil([&] { return !client->boxes.Shown().empty(); }));
    auto boxes = client->boxes.Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Channel registered");
    // A reopened window has to get the level and the description from ChanServ. The old page's
    // driver holds the handle of a closed window, hence a new one below.
    Close(window);

    window = OpenInfo("#ciowned");
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->MainPage(), nullptr);
    DialogDriver main(window->MainPage()->m_hWnd);
    ASSERT_TRUE(PumpUntil([&] { return main.Text(CChanInfoMain::kLevel) == "Founder,ID"; }))
        << main.Text(CChanInfoMain::kLevel).str();
    EXPECT_EQ(window->AccessLevel(), 5);
    // INFO has no end line in anope's words: the quiet spell ends it and the founder may edit.
    ASSERT_TRUE(PumpUntil([&] { return main.Enabled(CChanInfoMain::kChangePassword) && main.Enabled(CChanInfoMain::kIdent); },
                          std::chrono::seconds(15)));
    EXPECT_EQ(main.Text(CChanInfoMain::kFounder), CString("cifounder"));
    EXPECT_EQ(main.Text(CChanInfoMain::kDescription), CString("owned by a test"));
    EXPECT_FALSE(main.Text(CChanInfoMain::kRegistered).IsEmpty());
    EXPECT_TRUE(main.Enabled(CChanInfoMain::kApply));
    EXPECT_FALSE(client->HasNote("Founder:")) << "an INFO line reached the main window";
    // Lines of the INFO answer that the page does not show belong to it all the same.
    EXPECT_FALSE(client->HasNote("Ban type:")) << "an INFO line the page does not show reached the main window";
    EXPECT_TRUE(client->boxes.Unexpected().empty());
}

TEST_F(ChanInfoTest, BanPageListsAddsAndClearsTheServersBans)
{
    Connect("cibanner");
    JoinAsOperator("#cibans");
    // Each b takes one mask, so four of them set four bans with a single line.
    Type("/mode #cibans +bbbb one!*@* two!*@* three!*@* four!*@*");
    // The bans of the page, once the server's list has ended (Clear list comes back with it).
    auto bansShown = [&](CChanInfoWindow* window, size_t count) {
        window->Sheet().SetActivePage(window->BanPage());
        DialogDriver bans(window->BanPage()->m_hWnd);
        std::vector<CString> items;
        // The count alone would not do: an empty list matches a count of 0 before the server has
        // answered. Add being enabled marks the end of the list. On a timeout the items are
        // returned all the same, so callers check the size again.
        EXPECT_TRUE(PumpUntil([&] {
            items = bans.Items(CChanInfoBans::kList);
            return bans.Enabled(CChanInfoBans::kAdd) && items.size() == count;
        })) << items.size();
        return items;
    };
    CChanInfoWindow* window = OpenInfo("#cibans");
    ASSERT_NE(window, nullptr);
    std::vector<CString> items = bansShown(window, 4);
    ASSERT_EQ(items.size(), 4u);
    // Mask, tab, the setter as the server names it.
    EXPECT_EQ(items[0].Left(9), CString("four!*@*\t")) << items[0].str();
    EXPECT_NE(items[0].Find("cibanner"), -1) << items[0].str();
    EXPECT_FALSE(client->HasNote("one!*@*")) << "the list reached the main window as well";

    DialogDriver bans(window->BanPage()->m_hWnd);
    // A mask without its three parts is refused before anything is sent.
    client->dialogs.ExpectDialog("Add mask to ban list", [](DialogDriver& d) {
        d.SetText(1161, "justanick");
        d.Click(IDOK);
    });
    client->boxes.ExpectBox(IDOK);
    bans.Click(CChanInfoBans::kAdd);
    // Shown keeps earlier boxes, so this one is number 1 and the box after clearing is waited for
    // as number 2, at index 1.
    ASSERT_TRUE(PumpUntil([&] { return client->boxes.Shown().size() == 1; }));
    EXPECT_EQ(client->boxes.Shown()[0].caption, "Bad mask");
    client->dialogs.ExpectDialog("Add mask to ban list", [](DialogDriver& d) {
        d.SetText(1161, "five!*@*");
        d.Click(IDOK);
    });
    bans.Click(CChanInfoBans::kAdd);
    ASSERT_TRUE(PumpUntil([&] { return bans.Items(CChanInfoBans::kList).size() == 5; }));
    // The page adds the row itself, with a note where the setter would stand. Only the reopened
    // window, counting 5 bans below, shows that the server took the mask.
    EXPECT_EQ(bans.Items(CChanInfoBans::kList)[0], CString("five!*@*\t(addition not verified)"));
    Close(window);

    // Five bans are cleared by a line of three and one of two; reopened, the list is empty.
    window = OpenInfo("#cibans");
    ASSERT_NE(window, nullptr);
    ASSERT_EQ(bansShown(window, 5).size(), 5u);
    DialogDriver again(window->BanPage()->m_hWnd);
    ASSERT_TRUE(again.Enabled(CChanInfoBans::kClear));
    client->boxes.ExpectBox(IDOK);
    again.Click(CChanInfoBans::kClear);
    ASSERT_TRUE(PumpUntil([&] { return client->boxes.Shown().size() == 2; }));
    EXPECT_EQ(client->boxes.Shown()[1].caption, "All bans cleared");
    Close(window);
    window = OpenInfo("#cibans");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(bansShown(window, 0).empty());
}

TEST_F(ChanInfoTest, FounderReadsAddsAndDeletesTheAccessListsAndIsRefused)
{
    // This nick goes onto the AOP list later, and the page accepts only nicks that NickServ knows.
    RegisterElsewhere("cilfriend");
    Connect("cilfounder");
    RegisterNick("lists-secret");
    JoinAsOperator("#cilists");
    Type("/msg ChanServ REGISTER #cilists lists under test");
    ASSERT_TRUE(PumpUntil([&] { return client->HasNote("registered under"); }));
    CChanInfoWindow* window = OpenInfo("#cilists");
    ASSERT_NE(window, nullptr);
    // The list pages are not counted on at opening; the test waits for them to appear.
    ASSERT_TRUE(PumpUntil([&] { return window->ListPage(0) != nullptr; })) << "no list pages for the founder";
    EXPECT_EQ(window->AccessLevel(), 5);

    // Shows a list page and waits until its list has come (Add comes back with it).
    auto show = [&](int which) {
        CChanInfoAccessList* page = window->ListPage(which);
        window->Sheet().SetActivePage(page);
        EXPECT_TRUE(PumpUntil([&] { return DialogDriver(page->m_hWnd).Enabled(CChanInfoAccessList::kAdd); },
                              std::chrono::seconds(15)));
        return page;
    };
    auto add = [&](CChanInfoAccessList* page, const char* caption, const char* text) {
        // The handler runs only when the dialog appears during the click, so it is announced first
        // and holds its own copy of the text pointer.
        client->dialogs.ExpectDialog(caption, [text](DialogDriver& d) {
            d.SetText(1161, text);
            d.Click(IDOK);
        });
        DialogDriver(page->m_hWnd).Click(CChanInfoAccessList::kAdd);
    };

    CChanInfoAccessList* aops = show(0);
    DialogDriver aopPage(aops->m_hWnd);
    EXPECT_TRUE(aopPage.Items(CChanInfoAccessList::kNickList).empty());
    EXPECT_FALSE(client->HasNote("list is empty")) << "the list's end reached the main window";

    // NickServ does not know this nick: the box, and ChanServ is not asked.
    client->boxes.ExpectBox(IDOK);
    add(aops, "Add person to AOP list", "cilnobody");
    ASSERT_TRUE(PumpUntil([&] { return client->boxes.Shown().size() == 1; }));
    EXPECT_EQ(client->boxes.Shown()[0].caption, "Nickname unregistered");

    add(aops, "Add person to AOP list", "cilfriend");
    // The longer limit covers two answers in turn: NickServ's INFO on the nick, then ChanServ's to
    // the addition.
    ASSERT_TRUE(PumpUntil([&] { return aopPage.Items(CChanInfoAccessList::kNickList).size() == 1; },
                          std::chrono::seconds(15)));
    EXPECT_EQ(aopPage.Items(CChanInfoAccessList::kNickList)[0].Left(10), CString("cilfriend\t"));
    EXPECT_FALSE(client->HasNote("Registered")) << "NickServ's INFO reached the main window";
    EXPECT_FALSE(client->HasNote("added to")) << "ChanServ's answer reached the main window";

    // Away and back: the list is read again from ChanServ, now filled.
    show(1);
    // aopPage goes on using the handle taken earlier, so the page's window has to survive the
    // switch to another page.
    aops = show(0);
    std::vector<CString> items = aopPage.Items(CChanInfoAccessList::kNickList);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Left(10), CString("cilfriend\t")) << items[0].str();
    EXPECT_EQ(items[0].Find("expired"), -1) << "anope's layout read as the older one: " << items[0].str();

    aopPage.Select(CChanInfoAccessList::kNickList, 0);
    ASSERT_TRUE(aopPage.Enabled(CChanInfoAccessList::kDelete));
    aopPage.Click(CChanInfoAccessList::kDelete);
    ASSERT_TRUE(PumpUntil([&] { return aopPage.Items(CChanInfoAccessList::kNickList).empty(); }));
    // The row vanishing proves only the page's own state. Page 1 serves as a stop on the way, so
    // that returning to page 0 reads the list from ChanServ again.
    show(1);
    show(0);
    EXPECT_TRUE(aopPage.Items(CChanInfoAccessList::kNickList).empty()) << "ChanServ still lists the deleted AOP";

    // AKICK: a mask added and listed; the same mask again is refused by ChanServ, whose words
    // go to the main window while the page is ready again.
    CChanInfoAccessList* akicks = show(2);
    DialogDriver akickPage(akicks->m_hWnd);
    EXPECT_TRUE(akickPage.Items(CChanInfoAccessList::kMaskList).empty());
    add(akicks, "Add mask to AKICK list", "spam!*@*");
    ASSERT_TRUE(PumpUntil([&] { return akickPage.Items(CChanInfoAccessList::kMaskList).size() == 1; }));
    // The row alone does not show that the page is ready for another addition, so the second one
    // waits for Add to be enabled.
    ASSERT_TRUE(PumpUntil([&] { return akickPage.Enabled(CChanInfoAccessList::kAdd); }));
    add(akicks, "Add mask to AKICK list", "spam!*@*");
    ASSERT_TRUE(PumpUntil([&] { return client->HasNote("already exists"); }));
    ASSERT_TRUE(PumpUntil([&] { return akickPage.Enabled(CChanInfoAccessList::kAdd); }));
    // Reading the list again shows that the refused duplicate left a single entry, both at
    // ChanServ and on the page.
    show(0);
    akicks = show(2);
    items = akickPage.Items(CChanInfoAccessList::kMaskList);
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].Left(8), CString("spam!*@*")) << items[0].str();
    akickPage.Select(CChanInfoAccessList::kMaskList, 0);
    akickPage.Click(CChanInfoAccessList::kDelete);
    ASSERT_TRUE(PumpUntil([&] { return akickPage.Items(CChanInfoAccessList::kMaskList).empty(); }));
    // Boxes that were not announced with ExpectBox count as unexpected, so the refused duplicate
    // must not have raised one.
    EXPECT_TRUE(client->boxes.Unexpected().empty());
}
