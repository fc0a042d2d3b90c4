// A private conversation against a real ngircd with a second user driven by the test: the
// user's message opens the chat window, lines go both ways, the window follows the user's nick
// change, and a line longer than the server relays whole arrives in whole parts.
#include "ClientSide.h"

#include "core/Utilities.h"
#include "support/LineClient.h"
#include "support/NgircdTest.h"
#include "support/ScriptCommands.h"
#include "support/PaneLines.h"
#include "windows/InputWnd.h"
#include "windows/MessageWnd.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// Sets the client and a second user on one ngircd and checks each side by what it shows or
// receives. Type feeds a chat window's input and Hears reads at the other user's end, so outgoing
// text is checked on the wire; incoming text is checked in the window's pane through Shows and
// Pane. Client work happens only while messages are pumped, so a change in the client is waited
// for with PumpUntil before it is read. The server must run before the client is configured, and
// the client must be connected before the other user writes to it.
class PrivateChatTest : public NgircdTest {
protected:
    void SetUp() override
    {
        NgircdTest::SetUp();
        // A skip or fatal failure in the base SetUp leaves only that function, so it is asked for
        // here; going on would use a server that may not be running.
        if (IsSkipped() || HasFatalFailure()) return;
        client = std::make_unique<ClientSide>(false);
        client->Configure(0, "127.0.0.1", Server().Port());
        // Typed lines go through the command processor, as start-up makes it.
        commands.emplace();
    }
    void TearDown() override
    {
        // Runs after a skipped SetUp too, when both are still empty and reset does nothing.
        client.reset();
        commands.reset();
        NgircdTest::TearDown();
    }

    // Walks the frame's MDI children from the top of the z-order. Children of another class fail
    // the cast and are passed over, so joining a channel does not change the count.
    std::vector<CMessageWnd*> ChatWindows() const
    {
        std::vector<CMessageWnd*> found;
        for (HWND child = GetWindow(client->main->m_hWndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
            if (auto* chat = dynamic_cast<CMessageWnd*>(CWnd::FromHandle(child))) found.push_back(chat);
        return found;
    }
    static std::vector<std::string> Pane(const CMessageWnd& window) { return PaneLines(*window.GetPane()); }
    // Compares whole lines: "<bob> hello" would not match a pane line "<bob> hello kestrin".
    static bool Shows(const CMessageWnd& window, const std::string& line)
    {
        const std::vector<std::string> lines = Pane(window);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static void Type(CMessageWnd& window, const std::string& text)
    {
        window.GetInput()->SetWindowText(text.c_str());
        window.GetInput()->SendMessage(WM_CHAR, '\r', 1);
    }
    // The other user reads until a line holding part arrives.
    ::testing::AssertionResult Hears(LineClient& other, const std::string& part, std::string* line = nullptr)
    {
        // Looks for a part because the server puts the sender's prefix in front of each line it
        // relays.
        return WhilePumping([&] {
            return other.ReadUntil([&](const std::string& l) { return l.find(part) != std::string::npos; }, line);
        });
    }

    std::unique_ptr<ClientSide> client;
    std::optional<ScriptCommands> commands;
};

TEST_F(PrivateChatTest, AConversationBothWaysFollowsThePartnersNickChange)
{
    WatchedConnectDlg dialog;
    ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
    ASSERT_EQ(g_state.connected, 1);
    LineClient bob;
    ASSERT_TRUE(bob.Connect(Server().Port()));
    ASSERT_TRUE(bob.Register("bob"));

    ASSERT_TRUE(bob.Send("PRIVMSG kestrin :hello kestrin"));
    ASSERT_TRUE(PumpUntil([&] { return ChatWindows().size() == 1; }));
    CMessageWnd& window = *ChatWindows().front();
    // The window can be there before its first line, so the text has a wait of its own.
    ASSERT_TRUE(PumpUntil([&] { return Shows(window, "<bob> hello kestrin"); }));
    CString title;
    window.GetWindowText(title);
    // Only the nick and the "@" are checked, as the address between the brackets depends on the
    // machine.
    EXPECT_EQ(title.Left(5), "bob (");
    EXPECT_NE(title.Find("@"), -1);

    Type(window, "hi bob, 2 questions");
    EXPECT_TRUE(Hears(bob, " PRIVMSG bob :hi bob, 2 questions"));
    Type(window, "/me waves");
    // The literal is split after \x01 because a hex escape takes in every hex digit that follows,
    // here the A and C of ACTION.
    EXPECT_TRUE(Hears(bob, " PRIVMSG bob :\x01" "ACTION waves\x01"));
    ASSERT_TRUE(bob.Send("PRIVMSG kestrin :\x01" "ACTION waves back\x01"));
    ASSERT_TRUE(PumpUntil([&] { return Shows(window, "* bob waves back"); }));

    // The server tells of a nick change only those who share a channel with the user.
    SendIRCLine("JOIN #lounge");
    ASSERT_TRUE(bob.Send("JOIN #lounge"));
    const auto& raws = client->watcher->raws;
    ASSERT_TRUE(PumpUntil([&] {
        // Searching backwards from position 0 is a test for a prefix. Bob's JOIN reaching the
        // client shows that both are in the channel, so the NICK below will be relayed.
        return std::any_of(raws.begin(), raws.end(), [](const std::string& r) { return r.rfind(":bob!", 0) == 0 && r.find(" JOIN ") != std::string::npos; });
    }));
    ASSERT_TRUE(bob.Send("NICK robert"));
    ASSERT_TRUE(PumpUntil([&] { return Shows(window, "# bob changes nick to robert"); }));
    EXPECT_EQ(window.GetPartner().nick, "robert");
    window.GetWindowText(title);
    EXPECT_EQ(title.Left(8), "robert (");
    ASSERT_TRUE(bob.Send("PRIVMSG kestrin :same person, new name"));
    ASSERT_TRUE(PumpUntil([&] { return Shows(window, "<robert> same person, new name"); }));
    // The message from robert went to the window opened for bob, not to a second one.
    EXPECT_EQ(ChatWindows().size(), 1u);
    Type(window, "nice name");
    EXPECT_TRUE(Hears(bob, " PRIVMSG robert :nice name"));

    EXPECT_EQ(Pane(window), (std::vector<std::string>{
                                "<bob> hello kestrin", "<kestrin> hi bob, 2 questions", "* kestrin waves",
                                "* bob waves back", "# bob changes nick to robert", "<robert> same person, new name",
                                "<kestrin> nice name"}));
    SendIRCLine("QUIT :bye");
    ASSERT_TRUE(PumpUntil([&] { return g_state.connected == 0; }));
}

TEST_F(PrivateChatTest, ALongLineArrivesWholeInParts)
{
    WatchedConnectDlg dialog;
    ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
    LineClient bob;
    ASSERT_TRUE(bob.Connect(Server().Port()));
    ASSERT_TRUE(bob.Register("bob"));
    ASSERT_TRUE(bob.Send("PRIVMSG kestrin :hi"));
    ASSERT_TRUE(PumpUntil([&] { return ChatWindows().size() == 1; }));

    std::string text;
    // The numbered words make a lost, repeated or misplaced piece show up in the comparison.
    for (int i = 0; text.size() < CInputWnd::MaxLength - 8; ++i)
        text += "word" + std::to_string(i) + " ";
    text += "THE-END";
    Type(*ChatWindows().front(), text);
    std::string first, second;
    ASSERT_TRUE(Hears(bob, " PRIVMSG bob :", &first));
    ASSERT_TRUE(Hears(bob, " PRIVMSG bob :", &second));
    // 14 is the length of " PRIVMSG bob :", so what is left is the text alone.
    const auto body = [](const std::string& line) { return line.substr(line.find(" PRIVMSG bob :") + 14); };
    // The space at which the line was divided is not sent; putting one back must give the typed
    // text exactly.
    EXPECT_EQ(body(first) + " " + body(second), text);
}

}  // namespace
