// The channel window against a real ngircd, with a second user played by the test: joining
// opens the window, both talk, operator and voice changes reorder the nick list, the topic, nick
// changes and quits show, the channel log holds what the window showed, a kick brings its box and
// closes the window, and a reconnect joins the channel again.
#include "ClientSide.h"

#include "core/Utilities.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/LineClient.h"
#include "support/NgircdTest.h"
#include "support/PaneImage.h"
#include "support/ScriptCommands.h"
#include "support/PaneLines.h"
#include "ui/MessageBox.h"
#include "windows/ChanWnd.h"
#include "windows/InputWnd.h"
#include "windows/NamesList.h"
#include "windows/OutputWnd.h"
#include "ui/WindowApi.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class ChannelWindowServerTest : public ClientServerTest {
protected:
    void SetUp() override
    {
        ClientServerTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        // Typed lines go through the command processor, as start-up makes it.
        commands.emplace();
    }
    void TearDown() override
    {
        ClientServerTest::TearDown();
        commands.reset();
    }

    void Connect()
    {
        WatchedConnectDlg dialog;
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        ASSERT_EQ(g_state.connected, 1);
    }
    // The channel window among the main frame's children.
    CChanWnd* Window() const { return client->ChannelWindow("#chat"); }
    std::vector<std::string> Lines() const { return Window() ? PaneLines(*Window()->GetPane()) : std::vector<std::string>(); }
    // A line that is `line`, or starts with it when `start` is set.
    ::testing::AssertionResult Shows(const std::string& line, bool start = false)
    {
        if (PumpUntil([&] {
                const auto lines = Lines();
                return std::any_of(lines.begin(), lines.end(),
                                   [&](const std::string& l) { return start ? l.rfind(line, 0) == 0 : l == line; });
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "the window never showed: " << line;
    }
    // The nick list as rank letter and nick ("obob").
    std::vector<std::string> Entries() const
    {
        std::vector<std::string> entries;
        CNamesList* list = Window()->GetNamesList();
        for (int i = 0; i < list->GetCount(); ++i) {
            CString item;
            list->GetText(i, item);
            entries.push_back(item.Left(item.GetLength() - 1).str());
        }
        return entries;
    }
    ::testing::AssertionResult ListIs(const std::vector<std::string>& expected)
    {
        if (PumpUntil([&] { return Window() && Entries() == expected; }))
            return ::testing::AssertionSuccess();
        auto failure = ::testing::AssertionFailure() << "the nick list holds";
        if (Window())
            for (const auto& e : Entries()) failure << " " << e;
        return failure;
    }
    // Whether the server was sent a PART it had no use for: it answers one for a channel we are
    // not in (or that has gone) with 442 or 403. A WHOIS after it shows when every answer is in.
    ::testing::AssertionResult NoSurplusPart()
    {
        const std::size_t from = client->watcher->raws.size();
        SendIRCLine("WHOIS kestrin");
        if (!PumpUntil([&] {
                const auto& raws = client->watcher->raws;
                return std::any_of(raws.begin() + long(from), raws.end(), [](const std::string& r) { return r.find(" 318 kestrin ") != std::string::npos; });
            }))
            return ::testing::AssertionFailure() << "the WHOIS never ended";
        const auto& raws = client->watcher->raws;
        for (std::size_t i = 0; i < raws.size(); ++i)
            if (raws[i].find(" 442 kestrin ") != std::string::npos || raws[i].find(" 403 kestrin ") != std::string::npos)
                return ::testing::AssertionFailure() << "the server was sent a PART it refused: " << raws[i];
        return ::testing::AssertionSuccess();
    }
    // The other user sends a line and reads until the server relayed `until` back to them.
    ::testing::AssertionResult Other(LineClient& other, const std::string& line, const std::string& until)
    {
        return WhilePumping([&] {
            if (auto sent = other.Send(line); !sent) return sent;
            return other.ReadUntil([&](const std::string& l) { return l.find(until) != std::string::npos; });
        });
    }

    std::optional<ScriptCommands> commands;
};

TEST_F(ChannelWindowServerTest, AConversationWithAnotherUserShowsInTheWindowAndItsLog)
{
    Connect();
    g_state.userPrefs->SetChannelLogging("#chat", 1);
    SendIRCLine("JOIN #chat");
    ASSERT_TRUE(PumpUntil([&] { return Window() != nullptr; }));
    CChanWnd& window = *Window();
    EXPECT_TRUE(window.IsLogging());
    // The first to join is the channel's operator.
    ASSERT_TRUE(ListIs({"okestrin"}));

    LineClient bob;
    ASSERT_TRUE(bob.Connect(Server().Port()));
    ASSERT_TRUE(bob.Register("bob"));
    ASSERT_TRUE(Other(bob, "JOIN #chat", " 366 "));
    ASSERT_TRUE(Shows("# Joins: bob (", true));
    ASSERT_TRUE(ListIs({"okestrin", "zbob"}));

    // Both ways.
    window.RunLine("hello bob, 1 2 3");
    ASSERT_TRUE(WhilePumping([&] { return bob.ReadUntil([](const std::string& l) { return l.find("PRIVMSG #chat :hello bob, 1 2 3") != std::string::npos; }); }));
    EXPECT_TRUE(Shows("<kestrin> hello bob, 1 2 3"));
    window.RunLine("/me waves");
    ASSERT_TRUE(WhilePumping([&] { return bob.ReadUntil([](const std::string& l) { return l.find("\x01" "ACTION waves\x01") != std::string::npos; }); }));
    ASSERT_TRUE(bob.Send("PRIVMSG #chat :,5 hi kestrin"));
    EXPECT_TRUE(Shows("<bob> ,5 hi kestrin"));
    EXPECT_TRUE(Shows("* kestrin waves"));

    // Voice and operator status reorder the list.
    SendIRCLine("MODE #chat +v bob");
    ASSERT_TRUE(ListIs({"okestrin", "vbob"}));
    SendIRCLine("MODE #chat +o bob");
    ASSERT_TRUE(ListIs({"Obob", "okestrin"}));
    SendIRCLine("MODE #chat -v bob");
    ASSERT_TRUE(ListIs({"obob", "okestrin"}));
    SendIRCLine("MODE #chat -o bob");
    ASSERT_TRUE(ListIs({"okestrin", "zbob"}));
    EXPECT_TRUE(Shows("# kestrin changes mode: -o bob"));

    // A key removed names itself again; the voice after it reaches bob.
    SendIRCLine("MODE #chat +k sesame");
    ASSERT_TRUE(Shows("# kestrin changes mode: +k sesame"));
    SendIRCLine("MODE #chat -k+v sesame bob");
    ASSERT_TRUE(ListIs({"okestrin", "vbob"}));

    // Topic, nick change, and someone who comes and quits.
    SendIRCLine("TOPIC #chat :\x02" "Welcome\x02 to chat");
    ASSERT_TRUE(Shows("# kestrin sets topic to: Welcome to chat"));
    CString title;
    window.GetWindowText(title);
    EXPECT_EQ(title, "#chat - Welcome to chat");
    ASSERT_TRUE(Other(bob, "NICK robert", "NICK"));
    ASSERT_TRUE(Shows("# bob changes nick to robert"));
    ASSERT_TRUE(ListIs({"okestrin", "vrobert"}));
    {
        LineClient carol;
        ASSERT_TRUE(carol.Connect(Server().Port()));
        ASSERT_TRUE(carol.Register("carol"));
        ASSERT_TRUE(Other(carol, "JOIN #chat", " 366 "));
        ASSERT_TRUE(ListIs({"okestrin", "vrobert", "zcarol"}));
        ASSERT_TRUE(WhilePumping([&] {
            if (auto sent = carol.Send("QUIT :see you"); !sent) return sent;
            return carol.ReadUntilClosed();
        }));
    }
    ASSERT_TRUE(Shows("# Quits: carol (", true));
    ASSERT_TRUE(ListIs({"okestrin", "vrobert"}));

    // The log holds every line the window showed, as plain text.
    window.CloseLog();
    std::string shown;
    for (const std::string& line : Lines()) shown += line + "\r\n";
    std::string log = client->Read("logs/#chat.log");
    EXPECT_EQ(log, shown);
    EXPECT_EQ(log.rfind("- [Log start:", 0), 0u);

    // Kicked out: the box comes once, the window closes, no PART is sent for it.
    client->boxes.ExpectBox(IDOK);
    SendIRCLine("MODE #chat +o robert");
    ASSERT_TRUE(ListIs({"okestrin", "Orobert"}) || ListIs({"Orobert", "okestrin"}));
    ASSERT_TRUE(Other(bob, "KICK #chat kestrin :enough", "KICK"));
    ASSERT_TRUE(PumpUntil([&] { return Window() == nullptr; }));
    const auto boxes = client->boxes.Shown();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Kicked out of channel");
    EXPECT_EQ(boxes[0].text.Left(55), "You have been kicked out of channel #chat by robert. (e");
    EXPECT_TRUE(NoSurplusPart());
}

TEST_F(ChannelWindowServerTest, AnAutoJoinFavouriteIsJoinedAtTheNextStart)
{
    // Started again over favourites an earlier run saved: two to join at start, one not, and
    // not the first of the list.
    client.reset();
    client = std::make_unique<ClientSide>(false, [](CWinApp& app) {
        app.WriteProfileInt("Favourites", "Count", 3);
        app.WriteProfileString("Favourites", "00000000Channel", "#quiet");
        app.WriteProfileString("Favourites", "00000001Channel", "#chat");
        app.WriteProfileInt("Favourites", "00000001AutoJoin", 1);
        app.WriteProfileString("Favourites", "00000002Channel", "#more");
        app.WriteProfileInt("Favourites", "00000002AutoJoin", 1);
    });
    client->Configure(0, "127.0.0.1", Server().Port());
    ASSERT_NE(Window(), nullptr) << "the start-up step opens the favourite";
    EXPECT_NE(client->ChannelWindow("#more"), nullptr) << "and every other one to join";
    EXPECT_EQ(client->ChannelWindow("#quiet"), nullptr);
    Connect();
    ASSERT_TRUE(ListIs({"okestrin"}));
}

TEST_F(ChannelWindowServerTest, LeavingAChannelSendsOnePart)
{
    Connect();
    SendIRCLine("JOIN #chat");
    ASSERT_TRUE(PumpUntil([&] { return Window() != nullptr; }));
    ASSERT_TRUE(ListIs({"okestrin"}));
    SendIRCLine("PART #chat");
    ASSERT_TRUE(PumpUntil([&] { return Window() == nullptr; }));
    EXPECT_TRUE(NoSurplusPart());
}

TEST_F(ChannelWindowServerTest, AHalfopIsListedByHerNickAndHerNickChangeAndQuitShow)
{
    // ann makes the channel (its operator), carol comes and ann makes her a halfop: the NAMES
    // reply that kestrin gets on joining names her "%carol".
    LineClient ann, carol;
    ASSERT_TRUE(ann.Connect(Server().Port()));
    ASSERT_TRUE(ann.Register("ann"));
    ASSERT_TRUE(ann.Send("JOIN #chat"));
    ASSERT_TRUE(ann.ReadUntil([](const std::string& l) { return l.find(" 366 ") != std::string::npos; }));
    ASSERT_TRUE(carol.Connect(Server().Port()));
    ASSERT_TRUE(carol.Register("carol"));
    ASSERT_TRUE(carol.Send("JOIN #chat"));
    ASSERT_TRUE(carol.ReadUntil([](const std::string& l) { return l.find(" 366 ") != std::string::npos; }));
    ASSERT_TRUE(ann.Send("MODE #chat +h carol"));
    ASSERT_TRUE(carol.ReadUntil([](const std::string& l) { return l.find("MODE #chat +h carol") != std::string::npos; }));

    Connect();
    SendIRCLine("JOIN #chat");
    ASSERT_TRUE(PumpUntil([&] { return Window() != nullptr; }));
    ASSERT_TRUE(ListIs({"oann", "zcarol", "zkestrin"}));
    ASSERT_TRUE(Other(carol, "NICK caroline", "NICK"));
    EXPECT_TRUE(Shows("# carol changes nick to caroline"));
    ASSERT_TRUE(ListIs({"oann", "zcaroline", "zkestrin"}));
    ASSERT_TRUE(WhilePumping([&] {
        if (auto sent = carol.Send("QUIT :see you"); !sent) return sent;
        return carol.ReadUntilClosed();
    }));
    EXPECT_TRUE(Shows("# Quits: caroline (", true));
    EXPECT_TRUE(ListIs({"oann", "zkestrin"}));
}

bool SameImage(const Surface& a, const Surface& b)
{
    for (int y = 0; y < a.Height(); ++y)
        for (int x = 0; x < a.Width(); ++x)
            if (a.GetPixel(x, y) != b.GetPixel(x, y))
                return false;
    return true;
}

TEST_F(ChannelWindowServerTest, Utf8FromAPeerShowsAsItsCharactersAndTypedTextLeavesAsUtf8)
{
    Connect();
    g_state.userPrefs->SetChannelLogging("#chat", 1);
    SendIRCLine("JOIN #chat");
    ASSERT_TRUE(PumpUntil([&] { return Window() != nullptr; }));
    CChanWnd& window = *Window();
    LineClient bob;
    ASSERT_TRUE(bob.Connect(Server().Port()));
    ASSERT_TRUE(bob.Register("bob"));
    ASSERT_TRUE(Other(bob, "JOIN #chat", " 366 "));
    ASSERT_TRUE(Shows("# Joins: bob (", true));

    // Today's peer sends UTF-8, an older one code page 1252: the same characters either way.
    const std::string utf8 = "caf\xC3\xA9 \xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xE2\x82\xAC";
    const std::string cp1252 = "caf\xE9 \xFCn\xEF" "c\xF8" "d\xE9 \x80";
    window.GetPane()->Clear();
    ASSERT_TRUE(bob.Send("PRIVMSG #chat :" + utf8));
    ASSERT_TRUE(Shows("<bob> " + utf8));
    const Surface fromUtf8 = PaneImage(window, *window.GetPane());
    window.GetPane()->Clear();
    ASSERT_TRUE(bob.Send("PRIVMSG #chat :" + cp1252));
    ASSERT_TRUE(Shows("<bob> " + cp1252));
    const Surface fromCp1252 = PaneImage(window, *window.GetPane());
    EXPECT_TRUE(SameImage(fromUtf8, fromCp1252)) << "the UTF-8 line does not show the characters it encodes";

    // Typed at the input line, the same characters reach the other user as UTF-8, byte for byte.
    window.GetTopLevelParent()->SetForegroundWindow();
    window.GetInput()->SetFocus();
    HeadlessDisplay::Active()->Type(utf8.c_str());
    HeadlessDisplay::Active()->Key(VK_RETURN);
    ASSERT_TRUE(WhilePumping([&] {
        return bob.ReadUntil([&](const std::string& l) { return l.size() > utf8.size() && l.find(" PRIVMSG #chat :") != std::string::npos; });
    }));
    EXPECT_EQ(bob.Lines().back().substr(bob.Lines().back().find(" :") + 2), utf8);
    EXPECT_TRUE(Shows("<kestrin> " + utf8));

    // The log holds the bytes as they came and went.
    window.CloseLog();
    const std::string log = client->Read("logs/#chat.log");
    EXPECT_NE(log.find("<bob> " + utf8 + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("<bob> " + cp1252 + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("<kestrin> " + utf8 + "\r\n"), std::string::npos);
}

TEST_F(ChannelWindowServerTest, AReconnectJoinsTheChannelAgain)
{
    Connect();
    SendIRCLine("JOIN #chat");
    ASSERT_TRUE(PumpUntil([&] { return Window() != nullptr; }));
    ASSERT_TRUE(ListIs({"okestrin"}));
    SendIRCLine("QUIT :back soon");
    ASSERT_TRUE(PumpUntil([&] { return g_state.connected == 0; }));
    ASSERT_TRUE(Shows("- Disconnected from server"));
    EXPECT_TRUE(ListIs({}));
    EXPECT_FALSE(Window()->GetInput()->IsWindowEnabled());

    Connect();
    ASSERT_TRUE(ListIs({"okestrin"}));
    EXPECT_TRUE(Window()->GetInput()->IsWindowEnabled());
}

}  // namespace
