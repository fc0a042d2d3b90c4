// The client's server connection against a real ngircd: connecting through the connect dialog,
// registration, PING, failures and fallback, the server going away, a nick in use, ident, the
// automatic CTCP replies and the flood guard. A second connection (LineClient) plays the other
// user; it runs on a thread of its own while the client's loop runs here.
#include "ClientSide.h"

#include "core/ConnectDlg.h"
#include "core/CurrentOutput.h"
#include "core/IdentListener.h"
#include "core/InterClientListener.h"
#include "core/NetworkControl.h"
#include "core/NetworkWnd.h"
#include "core/ReplyBudget.h"
#include "core/SilenceList.h"
#include "core/Utilities.h"
#include "irc/imConnect.h"
#include "irc/imDisconnect.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/LineClient.h"
#include "support/NgircdTest.h"
#include "support/Pump.h"
#include "support/ScriptedServer.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "ui/WinApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

// Takes the client through connecting, registering and losing its server, and compares what the
// dialog printed, what the global state holds and what a second user receives. The base fixture
// puts the test server in slot 0; a test then connects through Connect or through a dialog of its
// own whose lines it inspects. Derived fixtures change only the logging, the test parameter or the
// server's options. The client acts only while its messages are pumped, so conditions are awaited
// with PumpUntil and a peer's blocking reads run inside WhilePumping.
constexpr std::chrono::seconds kPingWait(4 * NgircdServer::kPingTimeoutSeconds);

class ServerConnectionTest : public NgircdTest {
protected:
    explicit ServerConnectionTest(NgircdServer::Options options = {}) : NgircdTest(std::move(options)) {}

    void SetUp() override
    {
        NgircdTest::SetUp();
        // Without a running server there is no port to configure; the client pointer then stays
        // empty, which TearDown accepts.
        if (IsSkipped() || HasFatalFailure()) return;
        client = std::make_unique<ClientSide>(Logging());
        client->Configure(0, "127.0.0.1", Server().Port());
    }
    void TearDown() override
    {
        // The client goes before the server, so it does not see its connection break during the
        // teardown.
        client.reset();
        NgircdTest::TearDown();
    }
    // Called from SetUp, not from the constructor, so that the override of a derived fixture takes
    // effect.
    virtual bool Logging() const { return false; }

    // Connects through the dialog and checks that the server took the registration.
    void Connect()
    {
        WatchedConnectDlg dialog;
        // The dialog gives 0 after a successful connection and IDCANCEL when no server could be
        // reached.
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        ASSERT_EQ(g_state.connected, 1);
    }

    std::unique_ptr<ClientSide> client;
};

TEST_F(ServerConnectionTest, ConnectsThroughTheDialogAndRegisters)
{
    WatchedConnectDlg dialog;
    EXPECT_EQ(client->ConnectThroughTheDialog(dialog), 0);
    ASSERT_GE(dialog.lines.size(), 5u);
    // The "~" is optional because the server puts it before a user name that ident did not
    // confirm. The pattern has to match the whole line.
    const std::regex welcome("Welcome to the Internet Relay Network kestrin!~?kuser@.*");
    EXPECT_TRUE(std::any_of(dialog.lines.begin(), dialog.lines.end(),
                            [&](const std::string& l) { return std::regex_match(l, welcome); }));
    // rfind with position 0 looks only at the start of the line, which makes this a prefix test.
    EXPECT_TRUE(std::any_of(dialog.lines.begin(), dialog.lines.end(),
                            [](const std::string& l) { return l.rfind("Your host is irc.kestrin.test", 0) == 0; }));
    EXPECT_TRUE(std::any_of(dialog.lines.begin(), dialog.lines.end(),
                            [](const std::string& l) { return l.rfind("This server has been started", 0) == 0; }));
    EXPECT_EQ(dialog.lines.back(), "Connection successful.");
    EXPECT_EQ(g_state.connected, 1);
    EXPECT_EQ(g_state.serverName, NgircdServer::kServerName);
    EXPECT_EQ(client->watcher->Count(C_imConnect::Type), 1);

    // The other user sees us with the inter-client port in our real name.
    LineClient peer;
    ASSERT_TRUE(peer.Connect(Server().Port()));
    ASSERT_TRUE(peer.Register("peer"));
    std::string whois;
    ASSERT_TRUE(WhilePumping([&] {
        // Hands back the failed result itself, so that its message reaches the ASSERT_TRUE
        // outside.
        if (auto sent = peer.Send("WHOIS kestrin"); !sent) return sent;
        return peer.ReadUntil(LineClient::Command("311"), &whois);
    }));
    char tag[32];
    // The port is written as four upper-case hex digits, enough for any port up to 65535: port
    // 5000 gives ":[IS1388] Flying low".
    snprintf(tag, sizeof tag, ":[IS%04X] Flying low", unsigned(g_state.interClientPort));
    EXPECT_NE(whois.find(tag), std::string::npos) << whois;
}

class LoggedConnectionTest : public ServerConnectionTest {
protected:
    bool Logging() const override { return true; }
};

TEST_F(LoggedConnectionTest, TheServersPingIsAnsweredAndTheLogShowsBothWays)
{
    Connect();
    // An idle client gets a PING after the timeout; when the PONG was right, the connection
    // lives on to get the next one.
    const std::string ping = std::string("PING :") + NgircdServer::kServerName + "\r\n";
    // In the log a line the client sent starts with "#>", while a received line stands as it came.
    const std::string pong = std::string("#>PONG :") + NgircdServer::kServerName + "\r\n";
    auto count = [](const std::string& text, const std::string& part) {
        std::size_t n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    };
    // The log is read afresh at each check. The limit is eight ping timeouts, four for each of the
    // two PONGs.
    ASSERT_TRUE(PumpUntil([&] { return count(client->LogText(), pong) >= 2; }, kPingWait + kPingWait));
    EXPECT_EQ(g_state.connected, 1);
    const std::string log = client->LogText();
    EXPECT_GE(count(log, ping), 2u);
    // The prefix test shows that nothing was logged before the NICK line.
    EXPECT_EQ(log.rfind("#>NICK kestrin\r\n", 0), 0u) << log.substr(0, 200);
    EXPECT_NE(log.find(std::string(":") + NgircdServer::kServerName + " 001 kestrin :Welcome"), std::string::npos);
    EXPECT_LT(log.find(ping), log.find(pong));
}

TEST_F(ServerConnectionTest, FailedServersAreReportedAndTheNextOneTried)
{
    // A port nobody listens on refuses the connection, while a name under .invalid is reserved
    // never to resolve. The two slots thus fail at different stages and give different messages.
    const UINT refused = ScriptedServer::ClosedPort();
    client->Configure(0, "127.0.0.1", refused);
    client->Configure(1, "nowhere.invalid", 6667);
    // The working server moves to the last slot; slot 0, filled by SetUp, was overwritten above.
    client->Configure(2, "127.0.0.1", Server().Port());
    WatchedConnectDlg dialog;
    EXPECT_EQ(client->ConnectThroughTheDialog(dialog), 0);
    EXPECT_TRUE(dialog.Has("Connection rejected by server."));
    EXPECT_TRUE(dialog.Has("Request for connection failed."));
    EXPECT_TRUE(dialog.Has("Connecting to 127.0.0.1 : " + std::to_string(Server().Port())));
    EXPECT_EQ(dialog.lines.back(), "Connection successful.");
}

TEST_F(ServerConnectionTest, WhenNoServerAnswersTheDialogSaysSoAndStaysOpen)
{
    const UINT refused = ScriptedServer::ClosedPort();
    client->Configure(0, "127.0.0.1", refused);
    client->Configure(1, "nowhere.invalid", 6667);
    client->Configure(2, "", 0);
    WatchedConnectDlg dialog;
    EXPECT_EQ(client->ConnectThroughTheDialog(dialog), IDCANCEL);
    std::vector<std::string> lines;
    // These two lines are taken out before the comparison, so they may come any number of times;
    // all the others must match exactly and in order.
    for (const std::string& line : dialog.lines)
        if (line != "Waiting for response..." && line != "Connect TRUE: not supposed to happen.") lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"Connecting to 127.0.0.1 : " + std::to_string(refused),
                                               "Connection rejected by server.", "Connecting to nowhere.invalid : 6667",
                                               "Request for connection failed.", "No more servers to try."}));
    EXPECT_EQ(g_state.connected, 0);
}

TEST_F(ServerConnectionTest, TheServerClosingTheConnectionGivesTheDisconnectMessage)
{
    Connect();
    Server().Stop();
    // The client learns of the close only through its message loop, so the state is looked at
    // after the disconnect message has been counted.
    ASSERT_TRUE(PumpUntil([&] { return client->watcher->Count(C_imDisconnect::Type) == 1; }));
    EXPECT_EQ(g_state.connected, 0);
    // Both listeners belong to the connection and have to be gone together with it.
    EXPECT_EQ(g_interClientListener, nullptr);
    EXPECT_EQ(g_identListener, nullptr);
    // Lines typed now are refused with a note, not lost without a word.
    SendIRCLine("PRIVMSG #k :anyone?");
    EXPECT_TRUE(client->HasNote("Cannot send data"));
}

TEST_F(ServerConnectionTest, ANickInUseAtRegistrationIsReplacedAndRegistrationGoesOn)
{
    LineClient holder;
    ASSERT_TRUE(holder.Connect(Server().Port()));
    // The holder registers first, so the client's own "kestrin" is refused and it has to go on as
    // "kestrin_".
    ASSERT_TRUE(holder.Register("kestrin"));
    WatchedConnectDlg dialog;
    EXPECT_EQ(client->ConnectThroughTheDialog(dialog), 0);
    EXPECT_EQ(g_state.connected, 1);
    EXPECT_EQ(g_state.currentNick, "kestrin_");
    // The welcome line shows that the server accepted the new nick, which the client's own state
    // alone would not prove.
    EXPECT_TRUE(std::any_of(dialog.lines.begin(), dialog.lines.end(), [](const std::string& l) {
        return l.find("Welcome to the Internet Relay Network kestrin_!") != std::string::npos;
    }));
}

// The query is sent literally, but the reply becomes part of a regular expression, so dots and
// parentheses in it need a backslash.
struct CTCPCase {
    const char* query;
    const char* reply;  // a pattern for the reply's text
};

class CTCPReplyTest : public ServerConnectionTest, public ::testing::WithParamInterface<CTCPCase> {};

TEST_P(CTCPReplyTest, TheOtherUserGetsTheReply)
{
    Connect();
    LineClient peer;
    ASSERT_TRUE(peer.Connect(Server().Port()));
    ASSERT_TRUE(peer.Register("peer"));
    std::string reply;
    ASSERT_TRUE(WhilePumping([&] {
        // The \x01 stands in a literal that ends right after it: a hex escape takes in every hex
        // digit that follows, so the C of CLIENTINFO written directly behind it would be
        // swallowed.
        if (auto sent = peer.Send(std::string("PRIVMSG kestrin :\x01") + GetParam().query + "\x01"); !sent) return sent;
        return peer.ReadUntil(LineClient::Command("NOTICE"), &reply);
    }));
    // The closing \x01 is part of the pattern and the whole line must match, so extra text after
    // the reply fails the test.
    const std::regex expected(std::string(":kestrin!~?kuser@\\S+ NOTICE peer :\x01") + GetParam().reply + "\x01");
    EXPECT_TRUE(std::regex_match(reply, expected)) << reply;
}

// PING must return its argument unchanged. TIME can only be checked by its form, such as "TIME
// Thu, 01 Jan 26 12:00:00 +0000". The blank at the end of the USERINFO pattern is required.
INSTANTIATE_TEST_SUITE_P(
    Queries, CTCPReplyTest,
    ::testing::Values(CTCPCase{"VERSION", "VERSION Kestrin 1\\.5 \\(Win32\\)"},
                      CTCPCase{"PING 1765432100", "PING 1765432100"},
                      CTCPCase{"TIME", "TIME (Sun|Mon|Tue|Wed|Thu|Fri|Sat), [0-3][0-9] [A-Z][a-z]{2} [0-9]{2} "
                                       "[0-2][0-9]:[0-5][0-9]:[0-5][0-9] [+-][0-9]{4}"},
                      CTCPCase{"USERINFO", "USERINFO \\(Real name:Ann Example Age:33 Sex:f\\) "},
                      CTCPCase{"CLIENTINFO", "CLIENTINFO PING TIME VERSION USERINFO CLIENTINFO"}));

TEST_F(ServerConnectionTest, ABurstOfCTCPsTripsTheFloodGuard)
{
    Connect();
    LineClient peer;
    ASSERT_TRUE(peer.Connect(Server().Port()));
    ASSERT_TRUE(peer.Register("flooder"));
    // Six has to be at least Idiots::FloodCount, or the guard would not trip. Nothing is pumped in
    // between, so the client meets the queries as one burst.
    for (int i = 0; i < 6; ++i) ASSERT_TRUE(peer.Send("PRIVMSG kestrin :\x01VERSION\x01"));
    // The guard notes the flood; after it nobody answers, and the server is asked to silence.
    ASSERT_TRUE(PumpUntil([&] { return g_silenceList.Masks().size() == 1; }));
    EXPECT_TRUE(client->HasNote("Flooding: \x08"));
    // The whole burst leaves a single entry, not one for each query.
    ASSERT_EQ(g_state.userPrefs->GetIdiots()->GetCount(), 1);
    EXPECT_EQ(g_state.userPrefs->GetIdiots()->GetAt(0).m_reason, "Automatic flood detect");
    // The first eleven characters are compared, up to and including the "@"; the host after it
    // depends on the machine.
    EXPECT_EQ(g_silenceList.Masks().at(0).Left(11), "*!~flooder@");
    // A line of ours after the replies shows that every reply before it has arrived.
    SendIRCLine("PRIVMSG flooder :fence");
    ASSERT_TRUE(WhilePumping([&] {
        return peer.ReadUntil([](const std::string& l) { return l.find("PRIVMSG flooder :fence") != std::string::npos; });
    }));
    const auto& lines = peer.Lines();
    // The query that reaches the limit gets no answer itself, nor do those after it, which leaves
    // one reply fewer than FloodCount.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find(" NOTICE flooder :\x01VERSION ") != std::string::npos; }),
              Idiots::FloodCount - 1);
}

class IdentTest : public ServerConnectionTest {
protected:
    // The added options make ngircd query the client's ident responder; a user name it confirms is
    // shown without the "~".
    IdentTest() : ServerConnectionTest(NgircdServer::Options{false, "[Options]\n\tIdent = yes\n\tDNS = yes\n"}) {}
};

TEST_F(IdentTest, TheServerAsksTheResponderAndShowsTheIdentUser)
{
    if (geteuid() != 0) GTEST_SKIP() << "the ident responder needs port 113, which only root may listen on";
    // Other tests running at the same time may hold port 113 for a moment: try again until this
    // client's responder has the port for its connection.
    for (int attempt = 0; attempt < 20; ++attempt) {
        WatchedConnectDlg dialog;
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        // "~" before the user name: the server got no ident answer.
        const std::regex identified("Welcome to the Internet Relay Network kestrin_*!kuser@.*");
        // "_*" also allows the nick with underscores added, since the server may still hold
        // "kestrin" from the previous attempt.
        const std::regex unidentified("Welcome to the Internet Relay Network kestrin_*!~kuser@.*");
        auto has = [&](const std::regex& form) {
            return std::any_of(dialog.lines.begin(), dialog.lines.end(), [&](const std::string& l) { return std::regex_match(l, form); });
        };
        if (has(identified)) return;
        std::string shown;
        for (const std::string& l : dialog.lines) shown += l + "\n";
        // Only a missing ident answer is worth another try. When neither form appears,
        // registration itself went wrong, and the test stops with the dialog's lines.
        ASSERT_TRUE(has(unidentified)) << shown;
        ::SendMessage(g_state.networkWnd, UM_ResetSocket, 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(250));
        // Handles what was posted during the reset and the pause before the next attempt opens a
        // new dialog.
        PumpPending();
    }
    // Reached only when all the attempts registered with the "~".
    FAIL() << "the server never saw the ident answer";
}

}  // namespace
