// The channel-information window against a server that says what anope never would: an
// impostor ChanServ from another host, a refusal while a password change waits, short and
// foreign ban replies. The page takes only its bot's words, ends what it waits for, and never
// breaks on what the server leaves out.
#include "ClientSide.h"

#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "dialogs/ChanInfoBans.h"
#include "dialogs/ChanInfoMain.h"
#include "dialogs/ChanInfoWindow.h"
#include "support/ScriptedServer.h"
#include "windows/OutputBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr const char* kBot = ":ChanServ!services@services.kestrin.test NOTICE kestrin :";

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

    void Say(const std::string& text) { server.Send(kBot + text + "\r\n"); }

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
