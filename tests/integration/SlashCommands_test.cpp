// Typed command lines against a real ngircd: what the processor's commands send is what another
// user on the server receives, and the server's answers come back to the client.
#include "ClientSide.h"

#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "support/LineClient.h"
#include "support/NgircdTest.h"
#include "windows/OutputBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

class SlashCommandsServerTest : public NgircdTest {
protected:
    // A fatal failure or skip in the base SetUp only returns from that function, so it is checked
    // here before the server's port is used. The processor is a global that this fixture owns for
    // one test. The group is handed to the processor and is not deleted here.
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
    }
    // This undoes SetUp in reverse: the processor goes first and its pointer is nulled, then the
    // client, and the server last, so the client never outlives the server it is connected to.
    void TearDown() override
    {
        delete g_commandProcessor;
        g_commandProcessor = nullptr;
        client.reset();
        NgircdTest::TearDown();
    }

    // The line as typed in the window of `channel`.
    void Type(const char* line, const char* channel = "")
    {
        // What the command prints locally is dropped; the tests look only at what crosses the
        // wire. The channel argument gives a lone # its meaning: "/topic # A new topic" typed in
        // #cmds goes out as TOPIC #cmds.
        COutputBuffer nowhere;
        g_commandProcessor->ProcessLine(line, channel, "", &nowhere);
    }

    ::testing::AssertionResult Relayed(const std::string& part)
    {
        // The search covers every line recorded since the client was made, not just new ones, so a
        // part must be specific enough that an earlier line cannot satisfy it.
        const auto& raws = client->watcher->raws;
        if (PumpUntil([&] {
                return std::any_of(raws.begin(), raws.end(), [&](const std::string& r) { return r.find(part) != std::string::npos; });
            }))
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "never relayed: " << part;
    }

    // The other user reads until a line holding `part` arrives.
    ::testing::AssertionResult BobReads(const std::string& part)
    {
        // The client runs on this test's message loop, so messages must be pumped while bob waits,
        // or the typed command might never leave.
        return WhilePumping([&] {
            return bob.ReadUntil([&](const std::string& line) { return line.find(part) != std::string::npos; });
        });
    }

    void Connect()
    {
        WatchedConnectDlg dialog;
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        ASSERT_EQ(g_state.connected, 1);
    }

    std::unique_ptr<ClientSide> client;
    LineClient bob;
};

// The client joins before bob and so becomes the channel's operator, which the later +m, +b and
// KICK need. Numeric 366 ends the NAMES list, so waiting for it shows that a join is complete.
TEST_F(SlashCommandsServerTest, MessagesAndChannelCommandsReachTheOtherUser)
{
    Connect();
    Type("/join #cmds");
    ASSERT_TRUE(Relayed(" 366 "));
    ASSERT_TRUE(bob.Connect(uint16_t(Server().Port())));
    ASSERT_TRUE(bob.Register("bob"));
    ASSERT_TRUE(bob.Send("JOIN #cmds"));
    ASSERT_TRUE(Relayed("JOIN :#cmds"));
    ASSERT_TRUE(BobReads(" 366 "));

    Type("/msg #cmds hello there");
    EXPECT_TRUE(BobReads("PRIVMSG #cmds :hello there"));
    Type("/msg bob just you");
    EXPECT_TRUE(BobReads("PRIVMSG bob :just you"));
    Type("/notice bob psst");
    EXPECT_TRUE(BobReads("NOTICE bob :psst"));
    Type("/me #cmds waves");
    // The literal is split because a hex escape takes every hex digit that follows: joined up,
    // \x01 would swallow the A and C of ACTION.
    EXPECT_TRUE(BobReads("PRIVMSG #cmds :\x01" "ACTION waves\x01"));
    Type("/ctcp bob VERSION");
    EXPECT_TRUE(BobReads("PRIVMSG bob :\x01VERSION\x01"));
    Type("/raw PRIVMSG bob :sent raw");
    EXPECT_TRUE(BobReads("PRIVMSG bob :sent raw"));
    Type("/topic # A new topic", "#cmds");
    EXPECT_TRUE(BobReads("TOPIC #cmds :A new topic"));
    Type("/mode # +m", "#cmds");
    EXPECT_TRUE(BobReads("MODE #cmds +m"));
    // A bare nick is widened to a full mask, carol!*@*, and carol need not be on the server.
    Type("/ban #cmds carol");
    EXPECT_TRUE(BobReads("MODE #cmds +b carol!*@*"));
    Type("/nick kestrin2");
    EXPECT_TRUE(BobReads("NICK :kestrin2"));
    // Blanks alone are no nick: nothing reaches the server, and the next command still works.
    Type("/nick  ");
    Type("/kick # bob behave", "#cmds");
    EXPECT_TRUE(BobReads("KICK #cmds bob :behave"));
    // Bob was kicked just before and can no longer see the channel, so the PART is looked for in
    // the client's own lines.
    Type("/part # bye now", "#cmds");
    EXPECT_TRUE(Relayed("PART #cmds :bye now"));
    // The server answers an empty NICK with 431 before the PART that came after it.
    for (const std::string& raw : client->watcher->raws)
        EXPECT_EQ(raw.find(" 431 "), std::string::npos) << raw;
}

// Each query is awaited by the numeric that answers it: 311 and 318 for WHOIS, 323 for the end of
// LIST, 306 for being marked away and 305 for being back, which /away without a text asks for.
TEST_F(SlashCommandsServerTest, QueriesAwayAndQuitGetTheirAnswers)
{
    Connect();
    ASSERT_TRUE(bob.Connect(uint16_t(Server().Port())));
    ASSERT_TRUE(bob.Register("bob"));
    Type("/whois bob");
    EXPECT_TRUE(Relayed(" 311 kestrin bob "));
    EXPECT_TRUE(Relayed(" 318 kestrin bob "));
    Type("/list");
    EXPECT_TRUE(Relayed(" 323 "));
    Type("/away at lunch");
    EXPECT_TRUE(Relayed(" 306 "));
    Type("/away");
    EXPECT_TRUE(Relayed(" 305 "));
    Type("/quit see you");
    EXPECT_TRUE(PumpUntil([] { return g_state.connected == 0; }));
}

}  // namespace
