// The second real clients that tests of Kestrin talk with (irssi under tmux, weechat-headless
// through its FIFO), against ngircd: two of them talk in a channel, and one sends the other a
// private message; an irssi and a weechat do both with each other.
#include "support/NgircdTest.h"
#include "support/PeerClient.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

class PeerClientTest : public NgircdTest {
protected:
    void SetUp() override
    {
        if (!PeerClient::Available())
            GTEST_SKIP() << "the peer's programs are not installed (Debian packages \"" << PeerClient::Packages()
                         << "\"); integration test skipped";
        NgircdTest::SetUp();
    }
};

TEST_F(PeerClientTest, TwoPeersTalkInAChannel)
{
    PeerClient alice, bob;
    ASSERT_TRUE(alice.Connect(Server().Port(), "alice"));
    ASSERT_TRUE(bob.Connect(Server().Port(), "bob"));
    ASSERT_TRUE(alice.Join("#talk"));
    ASSERT_TRUE(bob.Join("#talk"));

    ASSERT_TRUE(alice.Say("#talk", "Hello bob; anyone here?"));
    EXPECT_TRUE(bob.WaitForMessage("#talk", "Hello bob; anyone here?"));
    ASSERT_TRUE(bob.Say("#talk", "Only me, alice."));
    EXPECT_TRUE(alice.WaitForMessage("#talk", "Only me, alice."));
    // A client's own line, which it shows too, is not one it received.
    EXPECT_FALSE(alice.WaitForMessage("#talk", "Hello bob", std::chrono::seconds(1)));
}

TEST_F(PeerClientTest, APrivateMessageReachesItsNickFromItsSender)
{
    PeerClient alice, bob;
    ASSERT_TRUE(alice.Connect(Server().Port(), "alice"));
    ASSERT_TRUE(bob.Connect(Server().Port(), "Bob"));

    ASSERT_TRUE(bob.Tell("alice", "psst, alice;"));
    EXPECT_TRUE(alice.WaitForMessage("Bob", "psst, alice;"));
    EXPECT_FALSE(bob.WaitForMessage("alice", "psst", std::chrono::seconds(1)));
}

TEST_F(PeerClientTest, AnIrssiAndAWeechatTalkInAChannelAndInPrivate)
{
    if (!PeerClient::Available(PeerClient::Kind::Weechat))
        GTEST_SKIP() << "weechat is not installed (Debian packages \"" << PeerClient::Packages(PeerClient::Kind::Weechat)
                     << "\")";
    PeerClient alice, carol(PeerClient::Kind::Weechat);
    ASSERT_TRUE(alice.Connect(Server().Port(), "alice"));
    ASSERT_TRUE(carol.Connect(Server().Port(), "Carol"));
    ASSERT_TRUE(carol.Join("#talk"));
    ASSERT_TRUE(alice.Join("#talk"));
    EXPECT_TRUE(carol.WaitForJoin("#talk", "alice"));

    ASSERT_TRUE(alice.Say("#talk", "Hello carol; anyone here?"));
    EXPECT_TRUE(carol.WaitForMessage("#talk", "Hello carol; anyone here?"));
    ASSERT_TRUE(carol.Say("#talk", "Only me, alice."));
    EXPECT_TRUE(alice.WaitForMessage("#talk", "Only me, alice."));
    EXPECT_FALSE(carol.WaitForMessage("#talk", "Only me", std::chrono::seconds(1)));

    ASSERT_TRUE(carol.Tell("alice", "psst, alice;"));
    EXPECT_TRUE(alice.WaitForMessage("Carol", "psst, alice;"));
    ASSERT_TRUE(alice.Tell("Carol", "what?"));
    EXPECT_TRUE(carol.WaitForMessage("alice", "what?"));
}

}  // namespace
