// The ngircd fixture and the plain line client that later tests build on.
#include "support/LineClient.h"
#include "support/NgircdServer.h"
#include "support/NgircdTest.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <unistd.h>

namespace {

// Long enough for an idle PING and the PONG timeout after it.
constexpr std::chrono::seconds kPingWait(4 * NgircdServer::kPingTimeoutSeconds);

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Everything after the first space, with the colon kept: "PING :abc" gives ":abc", ready to be put
// behind "PONG ". Without a space, find gives npos, which plus one wraps to 0, and the whole line
// comes back.
std::string PingArgument(const std::string& ping)
{
    return ping.substr(ping.find(' ') + 1);
}

}  // namespace

using NgircdFixtureTest = NgircdTest;

TEST_F(NgircdFixtureTest, RegistersAClientAndSendsTheKnownMotd)
{
    LineClient client;
    ASSERT_TRUE(client.Connect(Server().Port()));
    ASSERT_TRUE(client.Register("alice"));
    // rfind with position 0 can match only at the start, so this is a prefix test: the last line
    // Register read has to be the server's 001 for alice.
    EXPECT_EQ(client.Lines().back().rfind(std::string(":") + NgircdServer::kServerName + " 001 alice ", 0), 0u)
        << client.Lines().back();

    ASSERT_TRUE(client.ReadUntil(LineClient::Command("376")));
    const auto& lines = client.Lines();
    // There can be several 372 lines, so one line has to be both a 372 and the carrier of the
    // text.
    const auto motd = std::find_if(lines.begin(), lines.end(), [](const std::string& line) {
        return LineClient::Command("372")(line) && Contains(line, NgircdServer::kMotdText);
    });
    EXPECT_NE(motd, lines.end()) << "no 372 line with the MOTD text";
}

TEST_F(NgircdFixtureTest, AnsweredIdlePingKeepsTheConnection)
{
    LineClient client(kPingWait);
    // The test answers by hand here; an automatic PONG would leave it unclear which answer kept
    // the connection.
    client.SetAutoPong(false);
    ASSERT_TRUE(client.Connect(Server().Port()));
    ASSERT_TRUE(client.Register("bob"));

    std::string ping;
    ASSERT_TRUE(client.ReadUntil(LineClient::Command("PING"), &ping));
    EXPECT_EQ(ping, std::string("PING :") + NgircdServer::kServerName);
    ASSERT_TRUE(client.Send("PONG " + PingArgument(ping)));

    // The server pings again after the next idle period instead of dropping the client.
    std::string next;
    // ERROR ends the wait too, so a dropped client shows up at once as a line that differs from
    // the first ping instead of as a read that runs out of time.
    ASSERT_TRUE(client.ReadUntil(
        [](const std::string& line) { return LineClient::Command("PING")(line) || LineClient::Command("ERROR")(line); },
        &next));
    EXPECT_EQ(next, ping);
}

TEST_F(NgircdFixtureTest, UnansweredIdlePingDropsTheClient)
{
    LineClient client(kPingWait);
    client.SetAutoPong(false);
    ASSERT_TRUE(client.Connect(Server().Port()));
    ASSERT_TRUE(client.Register("carol"));

    // The order matters: the ping first, then the ERROR that gives the timeout as its reason, then
    // the closed socket. An ERROR without a ping before it would not satisfy the first read.
    ASSERT_TRUE(client.ReadUntil(LineClient::Command("PING")));
    std::string error;
    ASSERT_TRUE(client.ReadUntil(LineClient::Command("ERROR"), &error));
    EXPECT_TRUE(Contains(error, "timeout")) << error;
    EXPECT_TRUE(client.ReadUntilClosed());
}

TEST_F(NgircdFixtureTest, SecondClientSeesTheFirstClientsMessage)
{
    LineClient first, second;
    ASSERT_TRUE(first.Connect(Server().Port()));
    ASSERT_TRUE(second.Connect(Server().Port()));
    ASSERT_TRUE(first.Register("dave"));
    // Both are registered before anything is sent, since the server can deliver a message only to
    // a nick it already knows.
    ASSERT_TRUE(second.Register("erin"));

    ASSERT_TRUE(first.Send("PRIVMSG erin :hello there"));
    std::string line;
    ASSERT_TRUE(second.ReadUntil(LineClient::Command("PRIVMSG"), &line));
    EXPECT_EQ(line.rfind(":dave!", 0), 0u) << line;
    EXPECT_TRUE(Contains(line, " PRIVMSG erin :hello there")) << line;
}

TEST_F(NgircdFixtureTest, QuitEndsWithErrorAndClose)
{
    LineClient client;
    ASSERT_TRUE(client.Connect(Server().Port()));
    ASSERT_TRUE(client.Register("frank"));
    ASSERT_TRUE(client.Send("QUIT :bye"));
    ASSERT_TRUE(client.ReadUntil(LineClient::Command("ERROR")));
    EXPECT_TRUE(client.ReadUntilClosed());
}

NgircdServer::Options WithAuthPing()
{
    NgircdServer::Options options;
    options.authPing = true;
    return options;
}

class NgircdAuthPingTest : public NgircdTest {
protected:
    // The test framework creates fixtures without arguments, so the options have to reach the base
    // through this constructor, before SetUp runs.
    NgircdAuthPingTest() : NgircdTest(WithAuthPing()) {}
};

TEST_F(NgircdAuthPingTest, MatchingPongRegistersTheClient)
{
    LineClient client;
    ASSERT_TRUE(client.Connect(Server().Port()));
    ASSERT_TRUE(client.Register("grace"));
    // The very first line is the ping, ahead of any welcome. Automatic answering is left on here,
    // and that is what lets Register get through.
    EXPECT_TRUE(LineClient::Command("PING")(client.Lines().front())) << client.Lines().front();
}

TEST_F(NgircdAuthPingTest, WrongPongIsRefusedWithTheExpectedToken)
{
    LineClient client;
    client.SetAutoPong(false);
    ASSERT_TRUE(client.Connect(Server().Port()));
    // NICK and USER are sent by hand instead of through Register, because the wrong PONG has to be
    // sent before registration can finish.
    ASSERT_TRUE(client.Send("NICK heidi"));
    ASSERT_TRUE(client.Send("USER heidi 0 * :Heidi"));
    std::string ping;
    ASSERT_TRUE(client.ReadUntil(LineClient::Command("PING"), &ping));
    // Drops the colon: "PING :123" gives ":123" and then "123", the bare form looked for in the
    // refusal.
    const std::string token = PingArgument(ping).substr(1);

    // For a token of "123" this sends "not123", which is certain to differ from the expected one.
    ASSERT_TRUE(client.Send("PONG :not" + token));
    std::string answer;
    // A 001 would mean the wrong answer was accepted; waiting for either line makes that case fail
    // on the check below rather than on a timeout.
    ASSERT_TRUE(client.ReadUntil(
        [](const std::string& line) { return LineClient::Command("NOTICE")(line) || LineClient::Command("001")(line); },
        &answer));
    EXPECT_TRUE(LineClient::Command("NOTICE")(answer)) << answer;
    EXPECT_TRUE(Contains(answer, token)) << answer;
}

TEST(NgircdServerTest, StopEndsTheServerAndRemovesItsFolder)
{
    // A plain TEST has no fixture to skip it when ngircd is missing, so it asks for itself.
    if (!NgircdServer::Available()) GTEST_SKIP() << "ngircd is not installed";
    NgircdServer one, two;
    ASSERT_TRUE(one.Start());
    ASSERT_TRUE(two.Start());
    EXPECT_NE(one.Port(), two.Port());
    // The path is copied while the server runs, so that the same folder can be looked for after
    // Stop.
    const std::string folder = one.Folder();
    EXPECT_TRUE(std::filesystem::exists(folder + "/ngircd.conf"));

    one.Stop();
    EXPECT_FALSE(one.Running());
    EXPECT_FALSE(std::filesystem::exists(folder));
    // The port number and the log are still asked of the stopped object: nothing may listen on
    // that port any more, and the log has to outlive its folder.
    EXPECT_FALSE(LineClient().Connect(one.Port()));
    EXPECT_TRUE(Contains(one.Log(), "Server going down")) << one.Log();

    // The second server shows that Stop ends its own process and leaves another one serving
    // clients.
    LineClient client;
    ASSERT_TRUE(client.Connect(two.Port()));
    EXPECT_TRUE(client.Register("ivan"));
}

TEST(NgircdServerTest, FailedStartReportsTheServerLog)
{
    if (!NgircdServer::Available()) GTEST_SKIP() << "ngircd is not installed";
    // Only root can change its root folder, so only then is a missing one fatal.
    if (geteuid() != 0) GTEST_SKIP() << "needs root";
    NgircdServer::Options options;
    options.extraConfig = "[Options]\n\tChrootDir = /nonexistent-kestrin-root";
    NgircdServer server(options);
    const ::testing::AssertionResult started = server.Start();
    ASSERT_FALSE(started);
    // The message has to say both that the process ended and why; the missing path can be found
    // there only if the server's own output is passed on.
    EXPECT_TRUE(Contains(started.message(), "exited")) << started.message();
    EXPECT_TRUE(Contains(started.message(), "/nonexistent-kestrin-root")) << started.message();
    EXPECT_FALSE(server.Running());
    // A failed start leaves no folder behind, and the empty name says so.
    EXPECT_EQ(server.Folder(), "");
}
