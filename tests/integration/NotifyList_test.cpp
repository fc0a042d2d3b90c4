// The notify list against a real ngircd: the client's polls find a second user coming onto IRC
// and leaving it, the notify window lists them while they are on, and an ISON the user types
// between the polls is shown to the user, not taken for a poll's answer.
#include "ClientSide.h"

#include "core/Notify.h"
#include "core/Utilities.h"
#include "support/LineClient.h"
#include "support/NgircdTest.h"
#include "support/NotifyWindowNicks.h"
#include "windows/NotifyWindow.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class NotifyListServerTest : public NgircdTest {
protected:
    void SetUp() override
    {
        NgircdTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        client = std::make_unique<ClientSide>(false);
        client->Configure(0, "127.0.0.1", Server().Port());
        // Document windows open in the application's main window, as the program makes it.
        AfxGetApp()->m_pMainWnd = client->main;
    }
    void TearDown() override
    {
        if (client) {
            AfxGetApp()->m_pMainWnd = nullptr;
            client.reset();
        }
        NgircdTest::TearDown();
    }

    // Runs a poll as the frame's 30-second timer does and waits for its answer.
    ::testing::AssertionResult PollAnswered()
    {
        client->main->SendMessage(WM_TIMER, CMainFrame::PollTimer);
        if (!g_notify->IsWaiting()) return ::testing::AssertionFailure() << "no poll went out";
        if (!PumpUntil([] { return !g_notify->IsWaiting(); })) return ::testing::AssertionFailure() << "no answer";
        return ::testing::AssertionSuccess();
    }
    bool NoteWith(const std::string& a, const std::string& b) const
    {
        for (const std::string& n : client->notes)
            if (n.find(a) != std::string::npos && n.find(b) != std::string::npos) return true;
        return false;
    }

    std::unique_ptr<ClientSide> client;
};

TEST_F(NotifyListServerTest, TheWindowShowsASecondUserComingAndGoing)
{
    ASSERT_TRUE(g_notify->AddNick("Visitor"));
    auto* window = new CNotifyWindow;
    ASSERT_TRUE(window->Create());

    WatchedConnectDlg dialog;
    ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
    ASSERT_EQ(g_state.connected, 1);
    // The new connection polls at once; nobody is on yet.
    ASSERT_TRUE(PumpUntil([] { return !g_notify->IsWaiting(); }));
    EXPECT_EQ(NotifyWindowNicks(), std::vector<std::string>{});

    LineClient other;
    ASSERT_TRUE(other.Connect(Server().Port()));
    ASSERT_TRUE(WhilePumping([&] { return other.Register("visitor"); }));
    ASSERT_TRUE(PollAnswered());
    EXPECT_EQ(NotifyWindowNicks(), (std::vector<std::string>{"Visitor"}));
    EXPECT_TRUE(NoteWith("+ Joined IRC: ", "Visitor"));

    // The user's own ISON goes out between two polls: its answer is the user's to see.
    client->notes.clear();
    SendIRCLine("ISON visitor nobody");
    client->main->CountIsonRequest();
    ASSERT_TRUE(PollAnswered());
    ASSERT_TRUE(PumpUntil([&] { return NoteWith("- ", "visitor"); }));
    EXPECT_EQ(client->main->GetIrcHandler().PendingIsonReplies(), 0);
    EXPECT_EQ(NotifyWindowNicks(), (std::vector<std::string>{"Visitor"}));
    EXPECT_FALSE(NoteWith("IRC: ", "Visitor"));

    ASSERT_TRUE(other.Send("QUIT :bye"));
    ASSERT_TRUE(WhilePumping([&] { return other.ReadUntilClosed(); }));
    ASSERT_TRUE(PollAnswered());
    EXPECT_EQ(NotifyWindowNicks(), std::vector<std::string>{});
    EXPECT_TRUE(NoteWith("+ Left IRC: ", "Visitor"));
}

}  // namespace
