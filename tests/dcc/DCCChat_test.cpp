// DCC chats and telnet sessions: offered by another user or by us, connected to a peer on
// loopback, lines and actions both ways; the telnet window answers a server's option requests.
#include "DCCTestBed.h"

#include "core/Idiots.h"
#include "core/MainFrameHandler.h"
#include "core/UserPrefs.h"
#include "support/LineClient.h"
#include "windows/InputWnd.h"
#include "windows/OutputWnd.h"

#include <algorithm>
#include <regex>

namespace {

// Works a chat window from both ends: text is typed into its input box, offers come in as raw
// server lines, and results are read from the lines of its pane. The other end is a socket on
// loopback. What depends on the network happens while messages are pumped, so such a check has to
// sit in PumpUntil.
class DCCChatTest : public DCCTestBed {
protected:
    void SetUp() override
    {
        DCCTestBed::SetUp();
        UseCommands();
    }

    static std::vector<std::string> Pane(const CDCCChatWnd& window) { return PaneLines(*window.GetPane()); }
    // Compares whole lines, so the "<bob> " or "* bob " in front has to be part of the text asked
    // for.
    static bool Shows(const CDCCChatWnd& window, const std::string& line)
    {
        const std::vector<std::string> lines = Pane(window);
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
    static void Type(CDCCChatWnd& window, const std::string& text)
    {
        window.GetInput()->SetWindowText(text.c_str());
        // SendMessage returns after the window has handled the Enter. The arrival of the line at
        // the peer still has to be pumped for.
        window.GetInput()->SendMessage(WM_CHAR, '\r', 0);
    }
    void ChatOffer(const std::string& sender, uint16_t port)
    {
        Receive((":" + sender + " PRIVMSG kestrin :\x01" "DCC CHAT chat 2130706433 " + std::to_string(port) + "\x01").c_str());
    }
};

TEST_F(DCCChatTest, AnOfferedChatConnectsAndCarriesLinesAndActionsBothWays)
{
    ScriptedServer peer;
    ChatOffer("bob!b@h", peer.Port());
    // Nothing is pumped before this: the window is made while the offer is handled, and the
    // connection follows later.
    CDCCChatWnd* window = OnlyWindow<CDCCChatWnd>();
    ASSERT_NE(window, nullptr);
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, "bob - DCC Chat");
    EXPECT_TRUE(g_switchBar->IsHidden(window));
    EXPECT_FALSE(window->GetInput()->IsWindowEnabled());
    ASSERT_TRUE(PumpUntil([&] { return window->IsConnected(); }));
    EXPECT_TRUE(window->GetInput()->IsWindowEnabled());

    // Three spellings of an action, with lines ending in \r\n or in \n alone. "/memo" begins like
    // "/me" but lacks the blank after it, so it must stay plain text. It comes last: once it
    // shows, the lines before it have been handled too.
    peer.Send("hello there\r\n\x01" "ACTION waves\x01\nCTCP_MESSAGE \x01" "ACTION bows\x01\n/me grins\n/memo not an action\n");
    ASSERT_TRUE(PumpUntil([&] { return Shows(*window, "<bob> /memo not an action"); }));
    Type(*window, "hi bob");
    Type(*window, "/me smiles");
    ASSERT_TRUE(PumpUntil([&] { return peer.HasLine("\x01" "ACTION smiles\x01"); }));
    EXPECT_EQ(peer.Lines(), (std::vector<std::string>{"hi bob", "\x01" "ACTION smiles\x01"}));
    // A command is no line of the chat; "/ME" is the command that acts over the server.
    Type(*window, "/memo x");
    Type(*window, "/ME bob hops");
    ASSERT_TRUE(PumpUntil([&] { return ServerGot("PRIVMSG bob :\x01" "ACTION hops\x01"); }));
    EXPECT_EQ(peer.Lines().size(), 2u);

    peer.Close();
    ASSERT_TRUE(PumpUntil([&] { return !window->IsConnected(); }));
    EXPECT_FALSE(window->GetInput()->IsWindowEnabled());
    const std::vector<std::string> lines = Pane(*window);
    const std::vector<std::string> expected{"- Connected.", "<bob> hello there", "* bob waves", "* bob bows", "* bob grins",
                                            "<bob> /memo not an action", "<kestrin> hi bob", "* kestrin smiles"};
    // The eight expected lines come first and the closing note last, hence at least nine. What
    // stands between them is left open, since the two commands may print there.
    ASSERT_GE(lines.size(), expected.size() + 1);
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + long(expected.size())), expected);
    EXPECT_EQ(lines.back(), "- The connection was closed.");
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCChatTest, OurOfferWaitsForThePeer)
{
    Run("/dcc chat bob");
    const std::regex offer("PRIVMSG bob :\x01" "DCC CHAT chat 2130706433 (\\d+)\x01");
    uint16_t port = 0;
    // The peer learns the port from the offer alone, so the test reads it there as well. The
    // lambda hands it out through port when a line matches.
    ASSERT_TRUE(PumpUntil([&] {
        for (const std::string& line : server.Lines()) {
            std::smatch m;
            if (std::regex_search(line, m, offer)) {
                port = uint16_t(std::stoi(m[1].str()));
                return true;
            }
        }
        return false;
    }));
    CDCCChatWnd* window = OnlyWindow<CDCCChatWnd>();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->IsConnected());
    LineClient bob;
    ASSERT_TRUE(bob.Connect(port));
    ASSERT_TRUE(PumpUntil([&] { return window->IsConnected(); }));
    ASSERT_TRUE(bob.Send("\x01" "ACTION arrives\x01"));
    ASSERT_TRUE(PumpUntil([&] { return Shows(*window, "* bob arrives"); }));
    Type(*window, "welcome");
    std::string line;
    ASSERT_TRUE(bob.ReadUntil([](const std::string& l) { return l == "welcome"; }, &line));
    // One offer, one connection.
    LineClient late(std::chrono::milliseconds(500));
    // The listener ends with the first connection, even while bob's session is still open.
    EXPECT_FALSE(late.Connect(port));
}

TEST_F(DCCChatTest, APeerThatSendsNoLineEndsIsCutOff)
{
    ScriptedServer peer;
    ChatOffer("bob!b@h", peer.Port());
    CDCCChatWnd* window = OnlyWindow<CDCCChatWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return window->IsConnected(); }));
    // 5000 bytes without a line end have to be more than the window will hold for one unfinished
    // line. The cut comes from our side: the peer sees its client close.
    peer.Send(std::string(5000, 'x'));
    ASSERT_TRUE(PumpUntil([&] { return peer.ClientClosed(); }));
    EXPECT_EQ(Pane(*window).back(), "- Too much data with no line-end; sending program doesn't appear to be compatible.");
    EXPECT_FALSE(window->IsConnected());
}

TEST_F(DCCChatTest, TelnetOpensItsOwnWindowAndRefusesTheServersOptions)
{
    ScriptedServer host;
    Run("/telnet 127.0.0.1 " + std::to_string(host.Port()));
    CDCCChatWnd* window = OnlyWindow<CDCCChatWnd>();
    ASSERT_NE(window, nullptr);
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, CString("127.0.0.1 ") + std::to_string(host.Port()).c_str() + " - Telnet");
    EXPECT_FALSE(g_switchBar->IsHidden(window));
    ASSERT_TRUE(PumpUntil([&] { return window->IsConnected(); }));
    // In the telnet protocol ff fb 01 is WILL ECHO and the refusal ff fe 01 is DONT ECHO. The
    // three bytes must not show in front of "Welcome".
    host.Send("\xff\xfb\x01" "Welcome\r\nlogin: \r\n");
    ASSERT_TRUE(PumpUntil([&] { return Shows(*window, "<127.0.0.1> login:"); }))
        << ::testing::PrintToString(Pane(*window));
    Type(*window, "guest");
    // The refusal has no line end of its own, so the host reads it and the first typed line as
    // one.
    ASSERT_TRUE(PumpUntil([&] { return host.HasLine("\xff\xfe\x01" "guest"); }));
    EXPECT_TRUE(Shows(*window, "<127.0.0.1> Welcome"));
}

// The sender's user and host text imitates a telnet session on port 23. No window opens, and
// naming a system port puts the sender on the ignore list.
TEST_F(DCCChatTest, AHostCalledTelnetIsNoTelnetConnection)
{
    // Networks let users choose their host text: it must not lift the rule on system ports.
    ChatOffer("evil!23@Telnet", 23);
    EXPECT_TRUE(Windows<CDCCChatWnd>().empty());
    EXPECT_EQ(g_state.userPrefs->GetIdiots()->GetCount(), 1);
}

TEST_F(DCCChatTest, APassiveChatOfferIsANoteAndNoConnection)
{
    ChatOffer("bob!b@h", 0);
    EXPECT_TRUE(Windows<CDCCChatWnd>().empty());
    EXPECT_TRUE(HasNote("passive DCC (port 0) is not supported"));
    EXPECT_EQ(g_state.userPrefs->GetIdiots()->GetCount(), 0);
}

TEST_F(DCCChatTest, ARefusedConnectionIsSaidInTheWindow)
{
    ChatOffer("bob!b@h", ScriptedServer::ClosedPort());
    CDCCChatWnd* window = OnlyWindow<CDCCChatWnd>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return Pane(*window).size() == 1; }));
    EXPECT_EQ(Pane(*window), std::vector<std::string>{"- Connection attempt failed."});
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(DCCChatTest, PlumConnectOffersAChatThroughTheOtherClientsListener)
{
    // The other client announces its inter-client port in its WHOIS description; here it is
    // this client's own listener, so both ends of the chat are ours.
    ASSERT_NE(g_state.interClientPort, 0u);
    Run("/PlumConnect bob");
    ASSERT_TRUE(PumpUntil([&] { return ServerGot("WHOIS bob"); }));
    CString description;
    // %04X writes the port in hexadecimal, padded to four digits: 6000 becomes 1770.
    description.Format("[IS%04X] Flying low", unsigned(g_state.interClientPort));
    Receive((":irc.test 311 kestrin bob b 127.0.0.1 * :" + description.str()).c_str());
    Receive(":irc.test 318 kestrin bob :End of WHOIS list.");
    ASSERT_TRUE(PumpUntil([&] {
        const auto chats = Windows<CDCCChatWnd>();
        return chats.size() == 2 && chats[0]->IsConnected() && chats[1]->IsConnected();
    }));
    CDCCChatWnd* ours = nullptr;
    CDCCChatWnd* theirs = nullptr;
    // A window is named after its other end: ours is "bob", and the accepted one bears our own
    // nick. Whatever is not "bob" lands in theirs, so that name is checked afterwards.
    for (CDCCChatWnd* chat : Windows<CDCCChatWnd>())
        (chat->GetWindowName() == "bob" ? ours : theirs) = chat;
    ASSERT_NE(ours, nullptr);
    ASSERT_NE(theirs, nullptr);
    EXPECT_EQ(theirs->GetWindowName(), "kestrin");
    Type(*ours, "over the direct line");
    ASSERT_TRUE(PumpUntil([&] { return Shows(*theirs, "<kestrin> over the direct line"); }));
}

}  // namespace
