// Registering with a real ngircd whatever the nickname: a newcomer without one registers with
// the login name's, a taken nick at the server's length limit gives way to one that fits, every
// nick taken ends the attempt with the reason in the connect dialog; and a scripted server's
// announced nick length is used for its connection.
#include "ClientSide.h"

#include "core/IRCClientSocket.h"
#include "support/LineClient.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

// The login name for the test's length.
class LoginName {
public:
    explicit LoginName(const char* name)
    {
        if (const char* old = std::getenv("USER")) m_old = old;
        setenv("USER", name, 1);
    }
    ~LoginName()
    {
        if (m_old)
            setenv("USER", m_old->c_str(), 1);
        else
            unsetenv("USER");
    }

private:
    std::optional<std::string> m_old;
};

class NicknameServerTest : public ClientServerTest {
protected:
    void TearDown() override
    {
        ClientServerTest::TearDown();
        others.clear();
    }
    // Another user who holds the nick.
    void Occupy(const std::string& nick)
    {
        others.push_back(std::make_unique<LineClient>());
        ASSERT_TRUE(others.back()->Connect(Server().Port()));
        ASSERT_TRUE(others.back()->Register(nick));
    }
    // Whether the server knows a user of that nick, asked by another connection.
    ::testing::AssertionResult ServerKnows(const std::string& nick)
    {
        LineClient asker;
        if (auto connected = asker.Connect(Server().Port()); !connected) return connected;
        if (auto registered = asker.Register("asker"); !registered) return registered;
        return WhilePumping([&] {
            if (auto sent = asker.Send("ISON " + nick); !sent) return sent;
            std::string reply;
            if (auto read = asker.ReadUntil(LineClient::Command("303"), &reply); !read) return read;
            if (reply.find(":" + nick) == std::string::npos)
                return ::testing::AssertionFailure() << "the server does not know " << nick << ": " << reply;
            return ::testing::AssertionSuccess();
        });
    }

    std::vector<std::unique_ptr<LineClient>> others;
};

TEST_F(NicknameServerTest, ANewcomerWithoutANicknameRegistersWithTheLoginNamesOne)
{
    const LoginName login("Erin.Example");
    g_state.userPrefs->m_Nickname[0].Empty();
    WatchedConnectDlg dialog;
    ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
    ASSERT_EQ(g_state.connected, 1);
    EXPECT_EQ(g_state.currentNick, "ErinExamp");
    EXPECT_TRUE(dialog.Has("No nickname is set, so \"ErinExamp\" (from your login name) is used; once connected, /nick "
                           "changes it."));
    EXPECT_TRUE(ServerKnows("ErinExamp"));
}

TEST_F(NicknameServerTest, ATakenNickOfNineLettersGivesWayToOneThatFits)
{
    g_state.userPrefs->m_Nickname[0] = "abcdefghi";
    Occupy("abcdefghi");
    WatchedConnectDlg dialog;
    ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
    ASSERT_EQ(g_state.connected, 1);
    EXPECT_EQ(g_state.currentNick, "abcdefgh_");
    EXPECT_TRUE(ServerKnows("abcdefgh_"));
}

TEST_F(NicknameServerTest, EveryNickTakenEndsTheAttemptAndTheDialogSaysWhy)
{
    g_state.userPrefs->m_Nickname[0] = "abcdefghi";
    for (const char* nick : {"abcdefghi", "abcdefgh_", "abcdefg__", "abcdef___", "abcde____", "abcd_____"})
        Occupy(nick);
    WatchedConnectDlg dialog;
    client->ConnectThroughTheDialog(dialog);
    EXPECT_EQ(g_state.connected, 0);
    EXPECT_TRUE(dialog.Has("The server refused every nickname tried, the last \"abcd_____\" (Nickname already in use). "
                           "Set other nicknames and connect again."));
    // Dropped at once, not left for the server to time out: no further server is tried either.
    EXPECT_FALSE(g_networkControl->GetNetworkWnd()->GetSocket()->IsConnected());
    EXPECT_FALSE(dialog.Has("No more servers to try."));
}

// A scripted server that announces its nick length before it refuses the nick.
struct LengthCase {
    const char* announced;  // the 005 line before the refusal, "" for none
    const char* retry;
};

class AnnouncedLengthTest : public ::testing::TestWithParam<LengthCase> {};

TEST_P(AnnouncedLengthTest, TheRetryFitsTheServersLength)
{
    ClientSide client(false);
    g_state.userPrefs->m_Nickname[0] = "kestrelwing";
    ScriptedServer server;
    server.Send(std::string(GetParam().announced) + ":irc.test 433 * kestrelwing :Nickname is already in use\r\n");
    client.Configure(0, "127.0.0.1", server.Port());
    WatchedConnectDlg dialog;
    client.dialogs.ExpectDialog("Connect", [&](DialogDriver& d) {
        d.Click(kConnect);
        ASSERT_TRUE(PumpUntil([&] { return server.HasLine(std::string("NICK ") + GetParam().retry); }))
            << "sent: " << ::testing::PrintToString(server.Lines());
        server.Send(std::string(":irc.test 001 ") + GetParam().retry + " :Welcome\r\n:irc.test 004 " + GetParam().retry +
                    " irc.test fake-1.0 iow biklmnopstv\r\n");
        dialog.WaitUntilEnded();
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(g_state.currentNick, GetParam().retry);
}

INSTANTIATE_TEST_SUITE_P(Lengths, AnnouncedLengthTest,
                         ::testing::Values(LengthCase{"", "kestrelw_"},
                                           LengthCase{":irc.test 005 * NICKLEN=12 :are supported\r\n", "kestrelwing_"},
                                           LengthCase{":irc.test 005 * NICKLEN=7 :are supported\r\n", "kestre_"}));

}  // namespace
