// The channel-information window (and the NickServ page) against a server that says what
// anope never would: an impostor ChanServ or NickServ from another host, a refusal while a
// password change waits, short and foreign ban replies. The page takes only its bot's words,
// ends what it waits for, and never breaks on what the server leaves out.
#include "ClientSide.h"

#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/UserPrefs.h"
#include "dialogs/ChanInfoAccessList.h"
#include "dialogs/ChanInfoBans.h"
#include "dialogs/ChanInfoMain.h"
#include "dialogs/ChanInfoWindow.h"
#include "dialogs/NickInfoNickserv.h"
#include "dialogs/NickInfoWindow.h"
#include "dialogs/NickRegisterDlg.h"
#include "dialogs/UnregisteredChannelDlg.h"
#include "support/ScriptedServer.h"
#include "windows/ChanWnd.h"
#include "windows/OutputBuffer.h"
#include "windows/SwitchBarWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>

namespace {

constexpr const char* kBot = ":ChanServ!services@services.kestrin.test NOTICE kestrin :";
constexpr const char* kNickServ = ":NickServ!services@services.kestrin.test NOTICE kestrin :";

}  // namespace

class ChanInfoScriptedTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        client = std::make_unique<ClientSide>(false);
        AfxGetApp()->WriteProfileString("Services", "Host", "");
        AfxGetApp()->WriteProfileString("Services", "SenderHost", "services.kestrin.test");
        AfxGetApp()->WriteProfileString("Services", "IdentifyDomain", "127.0.0.1");
        g_commandProcessor = new CommandProcessor;
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        g_commandProcessor->InsertGroup(group, 0);
        ASSERT_TRUE(client->RegisterWith(server));
        // The notify poll asks whether NickServ is on: it is.
        ASSERT_TRUE(PumpUntil([&] {
            for (const std::string& line : server.Lines())
                if (line.rfind("ISON", 0) == 0) return true;
            return false;
        }));
        server.Send(":irc.test 303 kestrin :NickServ\r\n");
        ASSERT_TRUE(PumpUntil([] { return g_state.servicesUp != 0; }));
    }
    void TearDown() override
    {
        if (CChanInfoWindow* window = CChanInfoWindow::Find("#c")) {
            const HWND hwnd = window->m_hWnd;
            window->SendMessage(WM_CLOSE);
            EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
        }
        server.Close();
        PumpUntil([] { return g_state.connected == 0; });
        delete g_commandProcessor;
        g_commandProcessor = nullptr;
        client.reset();
    }

    size_t Count(const std::string& line) const
    {
        const std::vector<std::string> lines = server.Lines();
        return size_t(std::count(lines.begin(), lines.end(), line));
    }

    CChanInfoWindow* Open()
    {
        const size_t asked = Count("PRIVMSG ChanServ :INFO #c");
        COutputBuffer nowhere;
        g_commandProcessor->ProcessLine("/ChanInfo #c", "", "", &nowhere);
        CChanInfoWindow* window = CChanInfoWindow::Find("#c");
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(PumpUntil([&] { return Count("PRIVMSG ChanServ :INFO #c") > asked; }));
        return window;
    }

    // The user joins #c and is an operator there: the ban page and the registration may edit.
    void JoinAsOperator()
    {
        server.Send(":kestrin!kestrin@127.0.0.1 JOIN :#c\r\n:irc.test 353 kestrin = #c :@kestrin\r\n"
                    ":irc.test 366 kestrin #c :End of NAMES list\r\n");
        ASSERT_TRUE(PumpUntil([] {
            auto* chat = g_switchBar ? dynamic_cast<CChanWnd*>(g_switchBar->FindChannelWindow("#c")) : nullptr;
            return chat && chat->IsOp();
        }));
    }

    void Say(const std::string& text) { server.Send(kBot + text + "\r\n"); }
    void NickServSays(const std::string& text) { server.Send(kNickServ + text + "\r\n"); }

    // The window at an access level (ACC), on one of its list pages once it has asked for its list.
    CChanInfoAccessList* OpenList(int level, int which, const char* word)
    {
        CChanInfoWindow* window = Open();
        if (!window) return nullptr;
        Say("#c ACC kestrin " + std::to_string(level));
        EXPECT_TRUE(PumpUntil([&] { return window->ListPage(which) != nullptr; })) << "no list pages at level " << level;
        CChanInfoAccessList* page = window->ListPage(which);
        if (!page) return nullptr;
        window->Sheet().SetActivePage(page);
        EXPECT_TRUE(PumpUntil([&] { return server.HasLine(std::string("PRIVMSG ChanServ :") + word + " #c LIST"); }));
        return page;
    }

    ScriptedServer server;
    std::unique_ptr<ClientSide> client;
};

TEST_F(ChanInfoScriptedTest, AnImpostorOnAnotherHostReachesNoPage)
{
    CChanInfoWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(window->MainPage(), nullptr);
    DialogDriver page(window->MainPage()->m_hWnd);
    server.Send(":ChanServ!services@evil.example NOTICE kestrin :Founder    : mallory\r\n");
    server.Send(":ChanServ!services@evil.example NOTICE kestrin :#c ACC kestrin 5\r\n");
    Say("Founder    : alice");
    ASSERT_TRUE(PumpUntil([&] { return page.Text(CChanInfoMain::kFounder) == "alice"; }));
    EXPECT_EQ(window->AccessLevel(), -99) << "the impostor's ACC was taken";
    // The impostor's words are shown in the main window, as any other notice.
    EXPECT_TRUE(client->HasNote("mallory"));
    EXPECT_FALSE(client->HasNote("alice"));
}

// A password change asked while INFO still runs (ACC has already enabled the button) and one
// asked after INFO has ended: ChanServ's refusal reaches the page either way, and no password
// time-out is left to come 20 seconds later.
TEST_F(ChanInfoScriptedTest, ARefusalEndsAWaitingPasswordChangeWithoutALaterTimeOut)
{
    for (const bool infoEndsFirst : {true, false}) {
        SCOPED_TRACE(infoEndsFirst ? "INFO ended before the change" : "INFO ended while the change waited");
        CChanInfoWindow* window = Open();
        ASSERT_NE(window, nullptr);
        DialogDriver page(window->MainPage()->m_hWnd);
        const size_t boxesBefore = client->boxes.Shown().size();
        const size_t changesBefore = Count("PRIVMSG ChanServ :set #c PASSWD new-secret");
        Say("#c ACC kestrin 5");
        if (infoEndsFirst) {
            Say("End of info");
            ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoMain::kIdent); }));
        }
        ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoMain::kChangePassword); }));
        EXPECT_EQ(page.Text(CChanInfoMain::kLevel), CString("Founder,ID"));

        client->dialogs.ExpectDialog("Change channel password", [](DialogDriver& d) {
            d.SetText(1161, "new-secret");
            d.Click(IDOK);
        });
        page.Click(CChanInfoMain::kChangePassword);
        ASSERT_TRUE(PumpUntil([&] { return Count("PRIVMSG ChanServ :set #c PASSWD new-secret") > changesBefore; }));
        if (!infoEndsFirst) {
            Say("End of info");
            ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoMain::kIdent); }));
        }
        client->boxes.ExpectBox(IDOK);
        Say("Access denied to that function.");
        ASSERT_TRUE(PumpUntil([&] { return client->boxes.Shown().size() == boxesBefore + 1; }));
        EXPECT_EQ(client->boxes.Shown().back().caption, "Founder change failure");
        EXPECT_TRUE(page.Enabled(CChanInfoMain::kApply));
        EXPECT_FALSE(client->HasNote("Access denied")) << "the refusal went past the page";
        EXPECT_FALSE(::KillTimer(window->MainPage()->m_hWnd, CChanInfoMain::kPasswordTimer));

        const HWND hwnd = window->m_hWnd;
        window->SendMessage(WM_CLOSE);
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
    }
}

// The list pages listen to ChanServ and NickServ on the services host only: an impostor's list
// lines and its word that a nick is registered change nothing and go on to the main window.
TEST_F(ChanInfoScriptedTest, AnImpostorReachesNoListPageNorTheNickCheck)
{
    CChanInfoAccessList* aops = OpenList(5, 0, "AOP");
    ASSERT_NE(aops, nullptr);
    DialogDriver page(aops->m_hWnd);
    const std::string impostor = ":ChanServ!services@evil.example NOTICE kestrin :";
    const std::string falseNickServ = ":NickServ!services@evil.example NOTICE kestrin :";
    server.Send(impostor + "  1  mallory (mallory@evil.example)\r\n" + impostor + "1 match(es) found.\r\n");
    Say("#c AOP list is empty.");
    ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoAccessList::kAdd); }));
    EXPECT_TRUE(page.Items(CChanInfoAccessList::kNickList).empty());
    EXPECT_TRUE(client->HasNote("mallory"));

    client->dialogs.ExpectDialog("Add person to AOP list", [](DialogDriver& d) {
        d.SetText(1161, "bob");
        d.Click(IDOK);
    });
    page.Click(CChanInfoAccessList::kAdd);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG NickServ :INFO bob"); }));
    client->boxes.ExpectBox(IDOK);
    server.Send(falseNickServ + "   Registered: Jan 01 00:00:00 2026 UTC\r\n" + falseNickServ + "*** End of Info ***\r\n");
    NickServSays("Nick \x02" "bob\x02 isn't registered.");
    ASSERT_TRUE(PumpUntil([&] { return client->boxes.Shown().size() == 1; }));
    EXPECT_EQ(client->boxes.Shown()[0].caption, "Nickname unregistered");
    EXPECT_FALSE(server.HasLine("PRIVMSG ChanServ :AOP #c ADD bob"));
    EXPECT_TRUE(client->HasNote("End of Info"));
}

// "Make me founder...": the password typed is kept only once ChanServ grants the founder
// access; a refused one (a wrong password) never replaces the kept one.
TEST_F(ChanInfoScriptedTest, AFounderPasswordIsKeptOnlyOnceChanServGrantsIt)
{
    g_state.userPrefs->SetChannelPassword("#c", "kept-secret");
    CChanInfoWindow* window = Open();
    ASSERT_NE(window, nullptr);
    DialogDriver page(window->MainPage()->m_hWnd);
    Say("#c ACC kestrin 0");
    Say("End of info");
    ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoMain::kMakeFounder); }));

    struct Case {
        const char* typed;
        const char* answer;
        const char* kept;
    };
    const Case cases[] = {
        {"wrong-one", "Access denied to that function.", "kept-secret"},
        {"right-one", "Founder access user for #c granted.", "right-one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const size_t asked = Count("PRIVMSG ChanServ :set #c founder");
        client->dialogs.ExpectDialog("Become channel founder", [&](DialogDriver& d) {
            d.SetText(1161, c.typed);
            d.Click(IDOK);
        });
        page.Click(CChanInfoMain::kMakeFounder);
        ASSERT_TRUE(PumpUntil([&] { return Count("PRIVMSG ChanServ :set #c founder") > asked; }));
        EXPECT_TRUE(server.HasLine(std::string("PRIVMSG ChanServ :identify #c ") + c.typed));
        EXPECT_EQ(g_state.userPrefs->GetChannelPassword("#c"), CString("kept-secret")) << "kept before the answer";
        if (c.kept != std::string(c.typed))
            client->boxes.ExpectBox(IDOK);
        Say(c.answer);
        ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoMain::kApply); }));
        EXPECT_EQ(g_state.userPrefs->GetChannelPassword("#c"), CString(c.kept));
    }
    EXPECT_EQ(page.Text(CChanInfoMain::kLevel), CString("Founder,ID"));
    EXPECT_EQ(client->boxes.Shown().size(), 1u);
    EXPECT_EQ(client->boxes.Shown().at(0).caption, "Founder change failure");
}

// Registering a channel with a ChanServ that takes a channel password: the password typed is
// kept once ChanServ says the channel is registered, never when it refuses.
TEST_F(ChanInfoScriptedTest, ARegistrationPasswordIsKeptOnlyOnceChanServRegistersTheChannel)
{
    JoinAsOperator();
    if (HasFatalFailure()) return;
    CChanInfoWindow* window = Open();
    ASSERT_NE(window, nullptr);
    DialogDriver page(window->MainPage()->m_hWnd);
    Say("Channel #c is not registered.");
    ASSERT_TRUE(PumpUntil([&] { return page.Text(CChanInfoMain::kMakeFounder) == "Register..."; }));

    struct Case {
        const char* password;
        const char* answer;
        const char* caption;
        const char* kept;
    };
    const Case cases[] = {
        {"first-secret", "You must be using a registered nickname to register a channel.", "Nickname not registered", ""},
        {"second-secret", "Channel #c successfully registered under your account: kestrin", "Channel registered",
         "second-secret"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.password);
        const size_t boxes = client->boxes.Shown().size();
        CString keptBeforeTheAnswer = "(not asked)";
        client->dialogs.ExpectDialog("Unregistered channel", [&](DialogDriver& d) {
            ASSERT_TRUE(d.Enabled(CUnregisteredChannelDlg::kPassword));
            d.SetText(CUnregisteredChannelDlg::kDescription, "a test");
            d.SetText(CUnregisteredChannelDlg::kPassword, c.password);
            d.Click(CUnregisteredChannelDlg::kRegister);
            ASSERT_TRUE(PumpUntil([&] {
                return server.HasLine(std::string("PRIVMSG ChanServ :REGISTER #c ") + c.password + " a test");
            }));
            keptBeforeTheAnswer = g_state.userPrefs->GetChannelPassword("#c");
            Say(c.answer);
            EXPECT_TRUE(PumpUntil([&] { return client->boxes.Shown().size() > boxes; })) << "no box for the answer";
        });
        client->boxes.ExpectBox(IDOK);
        page.Click(CChanInfoMain::kMakeFounder);
        ASSERT_EQ(client->boxes.Shown().size(), boxes + 1);
        EXPECT_EQ(client->boxes.Shown().back().caption, c.caption);
        EXPECT_EQ(keptBeforeTheAnswer, CString(""));
        EXPECT_EQ(g_state.userPrefs->GetChannelPassword("#c"), CString(c.kept));
    }
}

// The nick-information window's NickServ page listens to NickServ on the services host only: an
// impostor's INFO lines and its "isn't registered" change nothing and go on to the main window.
TEST_F(ChanInfoScriptedTest, AnImpostorNickServReachesNoNickServPage)
{
    CNickInfoWindow* window = CNickInfoWindow::Open("kestrin", CNickInfoWindow::kNickServPage);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG NickServ :info kestrin"); }));
    DialogDriver page(window->NickServPage()->m_hWnd);
    const std::string impostor = ":NickServ!services@evil.example NOTICE kestrin :";
    server.Send(impostor + "kestrin is Mallory\r\n" + impostor + "Nick kestrin isn't registered.\r\n");
    NickServSays("kestrin is Kestrin User");
    NickServSays("   Registered: Jan 01 00:00:00 2026 UTC");
    ASSERT_TRUE(PumpUntil([&] { return !page.Text(CNickInfoNickserv::kRegistered).IsEmpty(); }));
    EXPECT_EQ(page.Text(CNickInfoNickserv::kStatus), CString("Kestrin User"));
    EXPECT_TRUE(client->HasNote("Mallory"));
    EXPECT_TRUE(client->HasNote("isn't registered"));
    const HWND hwnd = window->m_hWnd;
    window->SendMessage(WM_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
}

// A ChanServ without ACC is asked STATUS; about an unregistered channel it gives STATUS the
// words it gave INFO. Both answers are the page's: neither reaches the main window, and what
// ChanServ says after them does. The same when STATUS is answered after INFO has ended.
TEST_F(ChanInfoScriptedTest, TheStatusAnswerIsThePagesAfterTheEndOfInfoOrBesideItsOwn)
{
    for (const bool registered : {false, true}) {
        SCOPED_TRACE(registered ? "registered, STATUS after the end of INFO" : "unregistered");
        client->notes.clear();
        CChanInfoWindow* window = Open();
        ASSERT_NE(window, nullptr);
        DialogDriver page(window->MainPage()->m_hWnd);
        Say("Unknown command \x02" "ACC\x02. \"/msg ChanServ HELP\" for help.");
        ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG ChanServ :STATUS #c kestrin"); }));
        if (registered) {
            Say("Information for channel #c:");
            Say("End of info");
            ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoMain::kMakeFounder); }));
            Say("kestrin has privilege AOP on #c");
            ASSERT_TRUE(PumpUntil([&] { return window->ListPage(0) != nullptr; }));
            EXPECT_EQ(page.Text(CChanInfoMain::kLevel), CString("AOP"));
        } else {
            Say("Channel \x02#c\x02 isn't registered.");
            Say("Channel \x02#c\x02 isn't registered.");
        }
        Say("Words of another matter");
        ASSERT_TRUE(PumpUntil([&] { return client->HasNote("Words of another matter"); }));
        EXPECT_FALSE(client->HasNote("isn't registered"));
        EXPECT_FALSE(client->HasNote("privilege"));
        EXPECT_FALSE(client->HasNote("Unknown command"));
        if (!registered) EXPECT_EQ(page.Text(CChanInfoMain::kMakeFounder), CString("Register..."));
        const HWND hwnd = window->m_hWnd;
        window->SendMessage(WM_CLOSE);
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
    }
}

// A NickServ password change that NickServ never answers ends after its time-out: the slot
// keeps the password that works, and a later "Password changed." (a change the user typed
// himself) is the main window's, not taken as the answer to the change given up.
TEST_F(ChanInfoScriptedTest, AnUnansweredNickPasswordChangeEndsAndKeepsTheSlot)
{
    g_state.userPrefs->m_Nickname[0] = "kestrin";
    g_state.userPrefs->m_NickPassword[0] = "old-secret";
    CNickInfoWindow* window = CNickInfoWindow::Open("kestrin", CNickInfoWindow::kNickServPage);
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG NickServ :info kestrin"); }));
    CNickInfoNickserv* nickServ = window->NickServPage();
    DialogDriver page(nickServ->m_hWnd);
    NickServSays("   Registered: Jan 01 00:00:00 2026 UTC");
    NickServSays("*** \x02" "End of Info\x02 ***");
    ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CNickInfoNickserv::kChangePassword); }));

    client->dialogs.ExpectDialog(CNickRegisterDlg::kTemplate, [](DialogDriver& d) {
        d.SetText(CNickRegisterDlg::kPassword, "new-secret1");
        d.Click(IDOK);
    });
    page.Click(CNickInfoNickserv::kChangePassword);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG NickServ :set passwd new-secret1"); }));
    EXPECT_TRUE(nickServ->ChangingPassword());
    ASSERT_TRUE(PumpUntil([&] { return !nickServ->ChangingPassword(); },
                          std::chrono::milliseconds(CNickInfoNickserv::kAnswerMs + 5000)))
        << "the change waited on past its time-out";
    NickServSays("Password changed.");
    ASSERT_TRUE(PumpUntil([&] { return client->HasNote("Password changed."); }));
    EXPECT_EQ(g_state.userPrefs->m_NickPassword[0], CString("old-secret"));
    EXPECT_TRUE(client->boxes.Shown().empty());
    const HWND hwnd = window->m_hWnd;
    window->SendMessage(WM_CLOSE);
    EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
}

// The channel's own words in INFO (its description, its topic) are INFO's, whatever they say:
// "not registered" in them does not make the channel unregistered.
TEST_F(ChanInfoScriptedTest, InfoLinesThatSayNotRegisteredAreInfo)
{
    CChanInfoWindow* window = Open();
    ASSERT_NE(window, nullptr);
    DialogDriver page(window->MainPage()->m_hWnd);
    Say("#c ACC kestrin 0");
    Say("Information for channel \x02#c\x02:");
    Say("        Founder: alice");
    Say("    Description: Guests not registered are welcome");
    Say("     Last topic: nicks not registered get voice, isn't registered fine?");
    Say("End of info");
    ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoMain::kMakeFounder); }));
    EXPECT_EQ(page.Text(CChanInfoMain::kDescription), CString("Guests not registered are welcome"));
    EXPECT_EQ(page.Text(CChanInfoMain::kMakeFounder), CString("Make me founder..."));
    EXPECT_EQ(page.Text(CChanInfoMain::kLevel), CString("Normal"));
    EXPECT_FALSE(client->HasNote("not registered"));
}

// ChanServ's answers to the founder and password requests, with no request waiting: no box,
// the kept channel password stays, the level stays; the words go on to the main window.
TEST_F(ChanInfoScriptedTest, UnaskedFounderAndPasswordAnswersChangeNothing)
{
    g_state.userPrefs->SetChannelPassword("#c", "kept-secret");
    CChanInfoWindow* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(server.HasLine("PRIVMSG ChanServ :IDENTIFY #c kept-secret"));
    DialogDriver page(window->MainPage()->m_hWnd);
    Say("#c ACC kestrin 0");
    ASSERT_TRUE(PumpUntil([&] { return page.Text(CChanInfoMain::kLevel) == "Normal"; }));
    for (const char* text : {"Founder access password for #c changed.", "Founder access user for #c granted.",
                             "Access denied to that function."})
        Say(text);
    ASSERT_TRUE(PumpUntil([&] { return client->HasNote("Access denied to that function"); }));
    EXPECT_TRUE(client->HasNote("Founder access password for"));
    EXPECT_TRUE(client->HasNote("Founder access user for"));
    EXPECT_TRUE(client->boxes.Shown().empty());
    EXPECT_EQ(g_state.userPrefs->GetChannelPassword("#c"), CString("kept-secret"));
    EXPECT_EQ(window->AccessLevel(), 0);
    EXPECT_EQ(page.Text(CChanInfoMain::kLevel), CString("Normal"));
}

TEST_F(ChanInfoScriptedTest, ShortAndForeignBanRepliesLeaveTheListSound)
{
    CChanInfoWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->Sheet().SetActivePage(window->BanPage());
    DialogDriver bans(window->BanPage()->m_hWnd);
    server.Send(":irc.test 367 kestrin #c\r\n"
                ":irc.test 367 kestrin\r\n"
                ":irc.test 367 kestrin #other other!*@*\r\n"
                ":irc.test 367 kestrin #c good!*@*\r\n"
                ":irc.test 367 kestrin #c full!*@* op!o@h 1700000000\r\n"
                ":irc.test 368 kestrin #c :End of Channel Ban List\r\n");
    ASSERT_TRUE(PumpUntil([&] { return client->HasNote("other!*@*"); })) << "another channel's ban was kept from the main window";
    const std::vector<CString> expected{"full!*@*\top!o@h", "good!*@*\t"};
    EXPECT_EQ(bans.Items(CChanInfoBans::kList), expected);
}

// A server that never ends the ban list: the page stops waiting after its time-out, and an
// operator can work with the bans that came.
TEST_F(ChanInfoScriptedTest, ABanListWithoutItsEndStopsWaitingAfterTheTimeOut)
{
    JoinAsOperator();
    if (HasFatalFailure()) return;
    CChanInfoWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->Sheet().SetActivePage(window->BanPage());
    DialogDriver bans(window->BanPage()->m_hWnd);
    server.Send(":irc.test 367 kestrin #c lone!*@* op!o@h 1700000000\r\n");
    ASSERT_TRUE(PumpUntil([&] { return bans.Items(CChanInfoBans::kList).size() == 1; }));
    EXPECT_FALSE(bans.Enabled(CChanInfoBans::kAdd));
    ASSERT_TRUE(PumpUntil([&] { return bans.Enabled(CChanInfoBans::kAdd); },
                          std::chrono::milliseconds(CChanInfoBans::kAnswerMs + 5000)))
        << "the page waited on for the end of the list";
    EXPECT_TRUE(bans.Enabled(CChanInfoBans::kClear));
    // The wait is over: a later list (a /mode typed) is the main window's.
    server.Send(":irc.test 367 kestrin #c later!*@* op!o@h 1700000000\r\n");
    ASSERT_TRUE(PumpUntil([&] { return client->HasNote("later!*@*"); }));
    EXPECT_EQ(bans.Items(CChanInfoBans::kList).size(), 1u);
}

// The lists as the older bots wrote them ("N  nick (user@host)", ended by "match(es) found") and
// as anope writes them (column heads, "Number  Mask", no end line: a quiet spell ends them).
TEST_F(ChanInfoScriptedTest, ListPagesComeWithTheLevelAndReadBothLayouts)
{
    CChanInfoAccessList* aops = OpenList(1, 0, "AOP");
    ASSERT_NE(aops, nullptr);
    DialogDriver page(aops->m_hWnd);
    Say("AOP search results for channel #c:");
    Say("  1  alice (alice@host.example)");
    Say("  2  bob");
    Say("  3  *!*@masked.example");
    Say("  4  carol (carol@no.close");
    Say("Someone else's words");
    Say("4 match(es) found.");
    ASSERT_TRUE(PumpUntil([&] { return aops->GetState() == CChanInfoAccessList::State::idle; }));
    const std::vector<CString> older{"*!*@masked.example\t", "alice\talice@host.example",
                                     "bob\tNick expired! (delete this)", "carol\t"};
    EXPECT_EQ(page.Items(CChanInfoAccessList::kNickList), older);
    EXPECT_TRUE(client->HasNote("Someone else's words"));
    EXPECT_FALSE(client->HasNote("alice"));
    // Level 1: the lists are shown, not edited.
    EXPECT_FALSE(page.Enabled(CChanInfoAccessList::kAdd));
    page.Select(CChanInfoAccessList::kNickList, 1);
    EXPECT_FALSE(page.Enabled(CChanInfoAccessList::kDelete));

    CChanInfoWindow* window = CChanInfoWindow::Find("#c");
    CChanInfoAccessList* sops = window->ListPage(1);
    window->Sheet().SetActivePage(sops);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG ChanServ :SOP #c LIST"); }));
    DialogDriver sopPage(sops->m_hWnd);
    Say("SOP list for #c");
    Say("  Number  Mask");
    Say("  1       dave");
    Say("  2       erin!*@*");
    ASSERT_TRUE(PumpUntil([&] { return sops->GetState() == CChanInfoAccessList::State::idle; }));
    const std::vector<CString> anope{"dave\t", "erin!*@*\t"};
    EXPECT_EQ(sopPage.Items(CChanInfoAccessList::kNickList), anope);
    EXPECT_FALSE(client->HasNote("Number"));

    // The AKICK page: the mask is the key, anope's reason follows it.
    CChanInfoAccessList* akicks = window->ListPage(2);
    window->Sheet().SetActivePage(akicks);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG ChanServ :AKICK #c LIST"); }));
    Say("Autokick list for #c:");
    Say("  Number  Mask       Reason");
    Say("  1       bad!*@*    flooding the channel");
    Say("End of autokick list");
    ASSERT_TRUE(PumpUntil([&] { return akicks->GetState() == CChanInfoAccessList::State::idle; }));
    EXPECT_EQ(DialogDriver(akicks->m_hWnd).Items(CChanInfoAccessList::kMaskList),
              std::vector<CString>{"bad!*@*\tflooding the channel"});
}

// An AOP is added only once NickServ has shown the nick registered; a nick it does not know
// gets the box and no ADD. NickServ's words about anything else go on to the main window.
TEST_F(ChanInfoScriptedTest, AddingAnAopAsksNickServFirst)
{
    CChanInfoAccessList* aops = OpenList(5, 0, "AOP");
    ASSERT_NE(aops, nullptr);
    DialogDriver page(aops->m_hWnd);
    Say("#c AOP list is empty.");
    ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoAccessList::kAdd); }));

    client->dialogs.ExpectDialog("Add person to AOP list", [](DialogDriver& d) {
        d.SetText(1161, "nobody");
        d.Click(IDOK);
    });
    page.Click(CChanInfoAccessList::kAdd);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG NickServ :INFO nobody"); }));
    EXPECT_FALSE(page.Enabled(CChanInfoAccessList::kAdd)) << "a second add while the first waits";
    client->boxes.ExpectBox(IDOK);
    NickServSays("Nick \x02nobody\x02 isn't registered.");
    ASSERT_TRUE(PumpUntil([&] { return client->boxes.Shown().size() == 1; }));
    EXPECT_EQ(client->boxes.Shown()[0].caption, "Nickname unregistered");
    EXPECT_TRUE(page.Enabled(CChanInfoAccessList::kAdd));

    client->dialogs.ExpectDialog("Add person to AOP list", [](DialogDriver& d) {
        d.SetText(1161, "bob");
        d.Click(IDOK);
    });
    page.Click(CChanInfoAccessList::kAdd);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG NickServ :INFO bob"); }));
    NickServSays("bob is Bob Example");
    NickServSays("   Registered: Jan 01 00:00:00 2026 UTC");
    NickServSays("You have 1 new memo.");
    // Anope's INFO has no end line: the ADD goes after the quiet spell.
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG ChanServ :AOP #c ADD bob"); }));
    EXPECT_FALSE(server.HasLine("PRIVMSG ChanServ :AOP #c ADD nobody"));
    EXPECT_TRUE(client->HasNote("new memo"));
    EXPECT_FALSE(client->HasNote("Registered"));
    Say("\x02" "bob\x02 added to \x02#c\x02 AOP list.");
    ASSERT_TRUE(PumpUntil([&] { return page.Items(CChanInfoAccessList::kNickList).size() == 1; }));
    EXPECT_EQ(page.Items(CChanInfoAccessList::kNickList)[0], CString("bob\t"));
    EXPECT_EQ(page.Selection(CChanInfoAccessList::kNickList), 0);
    EXPECT_TRUE(page.Enabled(CChanInfoAccessList::kDelete));
    EXPECT_EQ(client->boxes.Shown().size(), 1u);
}

// Delete sends the entry's whole key, though its column shows it cut, and "Removed" takes away
// that entry: not another whose text begins the same, not one that only looks alike when cut.
TEST_F(ChanInfoScriptedTest, DeleteSendsTheWholeKeyAndRemovesThatEntryOnly)
{
    CChanInfoAccessList* aops = OpenList(5, 0, "AOP");
    ASSERT_NE(aops, nullptr);
    DialogDriver page(aops->m_hWnd);
    const std::string one = "averyveryverylongnicknameone", two = "averyveryverylongnicknametwo";
    Say("AOP search results for channel #c:");
    Say("  1  " + one + " (one@host)");
    Say("  2  " + two + " (two@host)");
    Say("  3  bob (bob@host)");
    Say("  4  bobby (bobby@host)");
    // Cut to the same text as the first, and listed before it: its key begins with the first's.
    Say("  5  " + one + "2 (a@host)");
    Say("5 match(es) found.");
    ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoAccessList::kAdd); }));
    std::vector<CString> items = page.Items(CChanInfoAccessList::kNickList);
    ASSERT_EQ(items.size(), 5u);
    ASSERT_NE(items[1].Find("..."), -1) << "the long nicks are not cut: " << items[1].str();
    ASSERT_NE(items[0].Find("a@host"), -1) << "the longer key is not listed first: " << items[0].str();

    struct Case {
        int row;
        std::string key;
        std::string answer;
    };
    const Case cases[] = {
        {2, two, "Removed " + two + " from the AOP list of #c."},
        {2, "bob", "\x02" "BOB\x02 deleted from \x02#c\x02 AOP list."},
        {1, one, "Removed " + one + " from the AOP list of #c."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const std::vector<CString> before = page.Items(CChanInfoAccessList::kNickList);
        page.Select(CChanInfoAccessList::kNickList, c.row);
        ASSERT_TRUE(page.Enabled(CChanInfoAccessList::kDelete));
        page.Click(CChanInfoAccessList::kDelete);
        ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG ChanServ :AOP #c DEL " + c.key); }));
        Say(c.answer);
        ASSERT_TRUE(PumpUntil([&] { return page.Items(CChanInfoAccessList::kNickList).size() == before.size() - 1; }));
        std::vector<CString> expected = before;
        expected.erase(expected.begin() + c.row);
        EXPECT_EQ(page.Items(CChanInfoAccessList::kNickList), expected);
    }
}

// AKICK: a mask without its three parts is refused before anything is sent; ChanServ's refusal
// goes on to the main window and ends the wait at once.
TEST_F(ChanInfoScriptedTest, AkickChecksTheMaskAndARefusalEndsTheWait)
{
    CChanInfoAccessList* akicks = OpenList(5, 2, "AKICK");
    ASSERT_NE(akicks, nullptr);
    DialogDriver page(akicks->m_hWnd);
    Say("#c autokick list is empty.");
    ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoAccessList::kAdd); }));
    client->dialogs.ExpectDialog("Add mask to AKICK list", [](DialogDriver& d) {
        d.SetText(1161, "justanick");
        d.Click(IDOK);
    });
    client->boxes.ExpectBox(IDOK);
    page.Click(CChanInfoAccessList::kAdd);
    ASSERT_TRUE(PumpUntil([&] { return client->boxes.Shown().size() == 1; }));
    EXPECT_EQ(client->boxes.Shown()[0].caption, "Bad mask");

    client->dialogs.ExpectDialog("Add mask to AKICK list", [](DialogDriver& d) {
        d.SetText(1161, "spam!*@*");
        d.Click(IDOK);
    });
    page.Click(CChanInfoAccessList::kAdd);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG ChanServ :AKICK #c ADD spam!*@*"); }));
    EXPECT_FALSE(server.HasLine("PRIVMSG ChanServ :AKICK #c ADD justanick"));
    Say("Access denied.");
    ASSERT_TRUE(PumpUntil([&] { return page.Enabled(CChanInfoAccessList::kAdd); }));
    EXPECT_TRUE(client->HasNote("Access denied."));
    EXPECT_TRUE(page.Items(CChanInfoAccessList::kMaskList).empty());
}
