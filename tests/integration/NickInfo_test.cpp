// The nick-information window against a real ngircd: /NickInfo of an online and an offline nick
// fills the WHOIS page from the server's answer, "Get this info" adds the idle and sign-on time,
// and of two More pages the one opened last receives the answer, also after the older closes.
#include "ClientSide.h"

#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/UserInfoReceiver.h"
#include "dialogs/NickInfoUserinfo.h"
#include "dialogs/NickInfoWhois.h"
#include "dialogs/NickInfoWindow.h"
#include "support/LineClient.h"
#include "support/NgircdTest.h"
#include "windows/OutputBuffer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

class NickInfoServerTest : public NgircdTest {
protected:
    void SetUp() override
    {
        NgircdTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        client = std::make_unique<ClientSide>(false);
        client->Configure(0, "127.0.0.1", Server().Port());
        g_commandProcessor = new CommandProcessor;
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        g_commandProcessor->InsertGroup(group, 0);
        WatchedConnectDlg dialog;
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        ASSERT_EQ(g_state.connected, 1);
        ASSERT_TRUE(bob.Connect(Server().Port()));
        ASSERT_TRUE(bob.Register("bob"));
        ASSERT_TRUE(bob.Send("JOIN #nickinfo"));
    }
    void TearDown() override
    {
        for (CNickInfoWindow* window = Find(""); window; window = Find("")) Close(window);
        if (client && g_state.connected) {
            SendIRCLine("QUIT");
            PumpUntil([] { return g_state.connected == 0; });
        }
        delete g_commandProcessor;
        g_commandProcessor = nullptr;
        client.reset();
        NgircdTest::TearDown();
    }

    void Type(const std::string& line)
    {
        COutputBuffer nowhere;
        g_commandProcessor->ProcessLine(line.c_str(), "", "", &nowhere);
    }

    // The open window of a nick (any window for an empty nick), or null.
    CNickInfoWindow* Find(const char* nick) const
    {
        for (HWND child = ::GetWindow(client->main->m_hWndMDIClient, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            auto* window = dynamic_cast<CNickInfoWindow*>(CWnd::FromHandle(child));
            if (window && (!*nick || window->Nick() == nick)) return window;
        }
        return nullptr;
    }

    static void Close(CNickInfoWindow* window)
    {
        const HWND hwnd = window->m_hWnd;
        window->SendMessage(WM_CLOSE);
        EXPECT_TRUE(PumpUntil([&] { return !::IsWindow(hwnd); }));
    }

    // /NickInfo typed, and the window's WHOIS page once the server's answer filled `until`.
    CNickInfoWindow* OpenInfo(const char* nick, int until)
    {
        Type(std::string("/NickInfo ") + nick);
        CNickInfoWindow* window = Find(nick);
        EXPECT_NE(window, nullptr) << "/NickInfo opened no window for " << nick;
        if (!window) return nullptr;
        DialogDriver page(window->WhoisPage()->m_hWnd);
        EXPECT_TRUE(PumpUntil([&] { return !page.Text(until).IsEmpty(); })) << "no WHOIS answer for " << nick;
        return window;
    }

    std::unique_ptr<ClientSide> client;
    LineClient bob;
};

TEST_F(NickInfoServerTest, WhoisPageShowsAnOnlineNickAndTellsOfAnOfflineOne)
{
    CNickInfoWindow* window = OpenInfo("bob", CNickInfoWhois::kChannels);
    ASSERT_NE(window, nullptr);
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, CString("bob: Information"));
    DialogDriver page(window->WhoisPage()->m_hWnd);
    EXPECT_EQ(page.Text(CNickInfoWhois::kStatus), CString("Kestrin test peer"));
    EXPECT_NE(page.Text(CNickInfoWhois::kAddress).Find("@127.0.0.1"), -1) << page.Text(CNickInfoWhois::kAddress).str();
    EXPECT_NE(page.Text(CNickInfoWhois::kChannels).Find("#nickinfo"), -1);
    EXPECT_FALSE(page.Text(CNickInfoWhois::kServer).IsEmpty());

    // The nick's own server knows the idle time; the channels are read afresh, not doubled.
    page.Click(CNickInfoWhois::kGetInfo);
    ASSERT_TRUE(PumpUntil([&] { return !page.Text(CNickInfoWhois::kIdle).IsEmpty(); }));
    ASSERT_TRUE(PumpUntil([&] { return !page.Text(CNickInfoWhois::kChannels).IsEmpty(); }));
    EXPECT_EQ(page.Text(CNickInfoWhois::kIdle).Right(8), CString(" seconds"));
    EXPECT_NE(page.Text(CNickInfoWhois::kSignedOn).Find(" at "), -1) << page.Text(CNickInfoWhois::kSignedOn).str();
    EXPECT_EQ(page.Text(CNickInfoWhois::kChannels).Find("#nickinfo"), page.Text(CNickInfoWhois::kChannels).ReverseFind('#'));

    CNickInfoWindow* gone = OpenInfo("nobody", CNickInfoWhois::kStatus);
    ASSERT_NE(gone, nullptr);
    EXPECT_EQ(DialogDriver(gone->WhoisPage()->m_hWnd).Text(CNickInfoWhois::kStatus), CString("(Not currently online)"));
}

TEST_F(NickInfoServerTest, TheMorePageOpenedLastKeepsTheAnswerWhenAnOlderOneCloses)
{
    CNickInfoWindow* older = OpenInfo("bob", CNickInfoWhois::kChannels);
    CNickInfoWindow* newer = OpenInfo("nobody", CNickInfoWhois::kStatus);
    ASSERT_NE(older, nullptr);
    ASSERT_NE(newer, nullptr);
    ASSERT_TRUE(older->Sheet().SetActivePage(CNickInfoWindow::kMorePage));
    ASSERT_TRUE(newer->Sheet().SetActivePage(CNickInfoWindow::kMorePage));
    CNickInfoUserinfo* waiting = newer->MorePage();
    EXPECT_EQ(g_userInfoPage, static_cast<UserInfoReceiver*>(waiting));
    DialogDriver more(waiting->m_hWnd);

    Close(older);
    EXPECT_EQ(g_userInfoPage, static_cast<UserInfoReceiver*>(waiting)) << "closing the older page took the newer one's answer";
    const CString answer[UserInfoReceiver::FieldCount] = {"33", "Flying low", "ann@example.org", "Ann", "Leeds", "f"};
    g_userInfoPage->SetUserInfo(answer);
    EXPECT_EQ(more.Text(CNickInfoUserinfo::kName), CString("Ann"));
    EXPECT_EQ(more.Text(CNickInfoUserinfo::kPlace), CString("Leeds"));
    EXPECT_EQ(more.Text(CNickInfoUserinfo::kAge), CString("33"));

    Close(newer);
    EXPECT_EQ(g_userInfoPage, nullptr);
}

// The More page asks an offline nick's client for its details: the server's "no such nick"
// for that question reaches the page, not the WHOIS page that asked before it.
TEST_F(NickInfoServerTest, MorePageOfAnOfflineNickSaysSo)
{
    for (const bool whoisAnswered : {true, false}) {
        SCOPED_TRACE(whoisAnswered ? "More shown after the WHOIS answer" : "More shown at once");
        Type("/NickInfo nobody");
        CNickInfoWindow* gone = Find("nobody");
        ASSERT_NE(gone, nullptr);
        DialogDriver whois(gone->WhoisPage()->m_hWnd);
        if (whoisAnswered)
            ASSERT_TRUE(PumpUntil([&] { return !whois.Text(CNickInfoWhois::kStatus).IsEmpty(); }));
        ASSERT_TRUE(gone->Sheet().SetActivePage(CNickInfoWindow::kMorePage));
        DialogDriver more(gone->MorePage()->m_hWnd);
        EXPECT_TRUE(PumpUntil([&] { return !more.Text(CNickInfoUserinfo::kName).IsEmpty(); }));
        EXPECT_EQ(more.Text(CNickInfoUserinfo::kName), CString("(Not currently online)"));
        EXPECT_TRUE(PumpUntil([&] { return !whois.Text(CNickInfoWhois::kStatus).IsEmpty(); }));
        Close(gone);
    }
}

// Two windows wait: bob's (online; his client never answers) and an offline nick's. The
// server's "no such nick" names the offline nick and reaches its pages only: bob's More page
// and WHOIS page, asked first, do not take it.
TEST_F(NickInfoServerTest, NoSuchNickReachesOnlyThePagesOfThatNick)
{
    CNickInfoWindow* online = OpenInfo("bob", CNickInfoWhois::kChannels);
    ASSERT_NE(online, nullptr);
    ASSERT_TRUE(online->Sheet().SetActivePage(CNickInfoWindow::kMorePage));
    DialogDriver bobsMore(online->MorePage()->m_hWnd);
    DialogDriver bobsWhois(online->WhoisPage()->m_hWnd);
    // bob's WHOIS page waits again while the other nick is asked about.
    bobsWhois.Click(CNickInfoWhois::kGetInfo);

    Type("/NickInfo nobody");
    CNickInfoWindow* gone = Find("nobody");
    ASSERT_NE(gone, nullptr);
    ASSERT_TRUE(gone->Sheet().SetActivePage(CNickInfoWindow::kMorePage));
    DialogDriver more(gone->MorePage()->m_hWnd);
    DialogDriver whois(gone->WhoisPage()->m_hWnd);
    EXPECT_TRUE(PumpUntil([&] { return !more.Text(CNickInfoUserinfo::kName).IsEmpty(); }));
    EXPECT_EQ(more.Text(CNickInfoUserinfo::kName), CString("(Not currently online)"));
    EXPECT_TRUE(PumpUntil([&] { return whois.Text(CNickInfoWhois::kStatus) == "(Not currently online)"; }));
    EXPECT_EQ(bobsMore.Text(CNickInfoUserinfo::kName), CString(""));
    EXPECT_EQ(bobsWhois.Text(CNickInfoWhois::kStatus), CString("Kestrin test peer"));

    // A "no such nick" that answers a message, while bob's WHOIS page waits again, is the main
    // window's.
    Type("/msg absentfriend hello");
    bobsWhois.Click(CNickInfoWhois::kGetInfo);
    EXPECT_TRUE(PumpUntil([&] { return client->HasNote("absentfriend"); })) << "the page took the reply";
    EXPECT_EQ(bobsWhois.Text(CNickInfoWhois::kStatus), CString("Kestrin test peer"));
}

}  // namespace
