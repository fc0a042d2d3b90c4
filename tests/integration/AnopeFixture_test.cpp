// The services fixture: anope linked to ngircd, its bots answering from their services host.
#include "support/LineClient.h"
#include "support/ServicesNetwork.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

namespace {

// The match is case-sensitive, and an empty `part` is found in any text.
bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Matches a line that starts with the bot's full sender prefix and holds `part`; an empty `part`
// takes any notice from that bot. Both strings are captured by value because the predicate
// outlives this call.
LineClient::Predicate NoticeFrom(const std::string& bot, const std::string& part)
{
    const std::string prefix = ":" + bot + "!services@" + AnopeServices::kHost + " NOTICE ";
    return [prefix, part](const std::string& line) { return line.rfind(prefix, 0) == 0 && Contains(line, part); };
}

}  // namespace

using AnopeFixtureTest = ServicesTest;

TEST_F(AnopeFixtureTest, BotsAnswerAndANickRegistersWithoutMail)
{
    LineClient client;
    ASSERT_TRUE(client.Connect(Port()));
    ASSERT_TRUE(client.Register("fixnick"));
    ASSERT_TRUE(client.Send("PRIVMSG ChanServ :HELP"));
    ASSERT_TRUE(client.ReadUntil(NoticeFrom("ChanServ", "register and control")));
    // The registration delay (a second) counts from the connection: asked again until it is over.
    std::string answer;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Only the "must have been using this nick" answer leads to another try, 200 ms later and for
    // about ten seconds at most. Any other answer ends the loop and is judged below, so a real
    // refusal fails at once with its text.
    do {
        ASSERT_TRUE(client.Send("PRIVMSG NickServ :REGISTER fixture-secret"));
        ASSERT_TRUE(client.ReadUntil(NoticeFrom("NickServ", ""), &answer));
        if (!Contains(answer, "must have been using this nick")) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < deadline);
    EXPECT_TRUE(Contains(answer, "registered")) << answer;
    ASSERT_TRUE(client.Send("PRIVMSG NickServ :INFO fixnick"));
    // The capital R matters: this is the field in the INFO reply, not the lower-case word looked
    // for in the answer to REGISTER.
    ASSERT_TRUE(client.ReadUntil(NoticeFrom("NickServ", "Registered")));
}

TEST_F(AnopeFixtureTest, ServicesServerShowsInTheLinks)
{
    LineClient client;
    ASSERT_TRUE(client.Connect(Port()));
    ASSERT_TRUE(client.Register("linker"));
    ASSERT_TRUE(client.Send("LINKS"));
    // LINKS gives one 364 line per server, so number and name must match on the same line; the
    // first 364 may be another server's.
    ASSERT_TRUE(client.ReadUntil([](const std::string& line) {
        return LineClient::Command("364")(line) && Contains(line, AnopeServices::kServerName);
    }));
}

TEST_F(AnopeFixtureTest, IsonSeesTheBots)
{
    LineClient client;
    ASSERT_TRUE(client.Connect(Port()));
    ASSERT_TRUE(client.Register("isoner"));
    // The colon makes the three nicks one parameter. The 303 reply lists just those that are
    // online, so finding NickServ there shows that the server sees the bot as a user.
    ASSERT_TRUE(client.Send("ISON :NickServ ChanServ nobodyhere"));
    std::string reply;
    ASSERT_TRUE(client.ReadUntil(LineClient::Command("303"), &reply));
    EXPECT_TRUE(Contains(reply, "NickServ")) << reply;
}
