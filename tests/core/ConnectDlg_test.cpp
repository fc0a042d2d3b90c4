// The connect dialog driven as the user drives it: servers tried in turn, the progress list,
// the dialog closing on the server's fourth welcome line, passwords and typed servers.
#include "NetworkTestBed.h"

#include "core/ConnectDlg.h"
#include "core/UpdateCheck.h"
#include "irc/imConnect.h"
#include "support/HeadlessDialogs.h"
#include "support/MessageRecorder.h"
#include "support/ScriptedServer.h"
#include "support/WatchedConnectDlg.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace {

// Control ids in the Connect dialog: the server combo box, the password check box and the Connect
// button.
constexpr int kServer = 1122;
constexpr int kPassword = 1113;
constexpr int kConnect = 3;

std::string Welcome(const std::string& server = "irc.kestrin.test")
{
    return ":" + server + " 001 kestrin :Welcome to the Internet Relay Network kestrin!~kuser@127.0.0.1\r\n" +
           ":" + server + " 002 kestrin :Your host is " + server + ", running version ngircd-26.1\r\n" +
           ":" + server + " 003 kestrin :This server has been started today\r\n" +
           ":" + server + " 004 kestrin " + server + " dal4.6.2 abBcCFiIoqrRswx abehiIklmMnoOPqQrRstvVz\r\n";
}

// DoModal does not return until the dialog ends, so each test first registers a script with
// ExpectDialog and checks the results after DoModal. The scripts capture the test's locals by
// reference, which therefore have to outlive that call.
class ConnectDlgTest : public NetworkTestBed {
protected:
    // Fills one slot of the configured server list. An empty name marks a slot as unused, and port
    // 0 leaves the choice of port to the dialog.
    void Configure(int slot, const char* server, UINT port)
    {
        g_state.userPrefs->m_Server[slot] = server;
        g_state.userPrefs->m_Port[slot] = port;
    }

    std::string Connecting(UINT port, const char* host = "127.0.0.1")
    {
        return std::string("Connecting to ") + host + " : " + std::to_string(port);
    }

    HeadlessDialogs dialogs;
};

TEST_F(ConnectDlgTest, TriesTheConfiguredServersInTurnAndClosesOnTheFourthWelcomeLine)
{
    ScriptedServer server;
    server.Send(Welcome());
    // Nothing listens on this port, so the first attempt is refused and the dialog has to move on.
    const UINT refused = ScriptedServer::ClosedPort();
    Configure(0, "127.0.0.1", refused);
    // The unused slot sits between two used ones to show that it is passed over and does not end
    // the search.
    Configure(1, "", 0);
    Configure(2, "127.0.0.1", server.Port());
    int connectReason = -1;
    // The textOf hook is borrowed to read m_reason while the message is being delivered. The cast
    // is valid because the type is compared first; the empty text returned is not used by this
    // test.
    Subscriber().textOf = [&](const CIRCMessage& m) {
        if (m.m_type == C_imConnect::Type) connectReason = static_cast<const C_imConnect&>(m).m_reason;
        return std::string();
    };
    WatchedConnectDlg dialog;
    dialogs.ExpectDialog("Connect", [&](DialogDriver& d) {
        d.Click(kConnect);
        dialog.WaitUntilEnded();
    });
    // A successful connection ends the dialog with 0, whereas a user's Cancel gives IDCANCEL.
    EXPECT_EQ(dialog.DoModal(), 0);

    // The record of the dialog is read after it has closed. Three slots give two entries, as the
    // unused one is not listed.
    EXPECT_EQ(dialogs.Dialogs().at(0).Control(kServer)->items, (std::vector<CString>{"127.0.0.1", "127.0.0.1"}));
    const std::vector<std::string> expected{
        Connecting(refused),
        "Connection rejected by server.",
        Connecting(server.Port()),
        "Connected: negotiating...",
        "Welcome to the Internet Relay Network kestrin!~kuser@127.0.0.1",
        "Your host is irc.kestrin.test, running version ngircd-26.1",
        "This server has been started today",
        "Connection successful.",
    };
    std::vector<std::string> lines;
    // These two lines may come at any point and any number of times without affecting the result.
    // All others must match in text, order and number.
    for (const std::string& line : dialog.lines)
        if (line != "Waiting for response..." && line != "Connect TRUE: not supposed to happen.") lines.push_back(line);
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(g_state.connected, 1);
    EXPECT_EQ(g_state.serverName, "irc.kestrin.test");
    EXPECT_EQ(g_networkControl->m_servicesVersion, 4);
    // The connection is announced to subscribers once, although two servers were tried.
    EXPECT_EQ(Subscriber().Count(C_imConnect::Type), 1);
    EXPECT_EQ(connectReason, 1);
    EXPECT_EQ(g_connectProgress, nullptr);
    // WasTried is static and goes by slot number, so it can still be asked once the dialog is
    // over. The unused slot 1 does not count as tried.
    EXPECT_TRUE(CConnectDlg::WasTried(0));
    EXPECT_FALSE(CConnectDlg::WasTried(1));
    EXPECT_TRUE(CConnectDlg::WasTried(2));
}

TEST_F(ConnectDlgTest, WhenEveryServerFailsTheListEndsSoAndTheDialogStaysOpen)
{
    const UINT a = ScriptedServer::ClosedPort(), b = ScriptedServer::ClosedPort();
    Configure(0, "127.0.0.1", a);
    // The .invalid domain is reserved and never resolves, so this server fails at the name lookup
    // and not at the connection. Its port 0 shows as 7000 in the list.
    Configure(1, "nowhere.invalid", 0);
    Configure(2, "127.0.0.1", b);
    WatchedConnectDlg dialog;
    dialogs.ExpectDialog("Connect", [&](DialogDriver& d) {
        d.Click(kConnect);
        dialog.WaitUntilEnded();
    });
    // Only the user's Cancel (after the last line) ends it.
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(dialog.Has(Connecting(a)));
    EXPECT_TRUE(dialog.Has(Connecting(7000, "nowhere.invalid")));
    EXPECT_TRUE(dialog.Has("Request for connection failed."));
    // The third server is reached only if the failed lookup of the second does not stop the round.
    EXPECT_TRUE(dialog.Has(Connecting(b)));
    EXPECT_EQ(dialog.lines.back(), "No more servers to try.");
    EXPECT_EQ(g_state.connected, 0);
}

TEST_F(ConnectDlgTest, ATypedServerWithAPortIsTheOnlyOneTried)
{
    // This configured server must stay untouched. An attempt on it would add a second "Connecting
    // to" line and break the count below.
    Configure(0, "127.0.0.1", ScriptedServer::ClosedPort());
    const UINT typed = ScriptedServer::ClosedPort();
    WatchedConnectDlg dialog;
    dialogs.ExpectDialog("Connect", [&](DialogDriver& d) {
        d.SetText(kServer, ("127.0.0.1:" + std::to_string(typed)).c_str());
        d.Click(kConnect);
        dialog.WaitUntilEnded();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.lines.front(), Connecting(typed));
    EXPECT_EQ(dialog.lines.back(), "No more servers to try.");
    // rfind with position 0 matches only at the start of a line, so this counts the attempts made.
    EXPECT_EQ(std::count_if(dialog.lines.begin(), dialog.lines.end(),
                            [](const std::string& l) { return l.rfind("Connecting to", 0) == 0; }),
              1);
}

TEST_F(ConnectDlgTest, ATypedServerWithoutAPortGetsPort7000)
{
    WatchedConnectDlg dialog;
    dialogs.ExpectDialog("Connect", [&](DialogDriver& d) {
        // No port is typed and the host cannot resolve; the port is read from the first progress
        // line, which is written even though the attempt fails.
        d.SetText(kServer, "nowhere.invalid");
        d.Click(kConnect);
        dialog.WaitUntilEnded();
    });
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.lines.front(), Connecting(7000, "nowhere.invalid"));
}

TEST_F(ConnectDlgTest, AGivenServerIsConnectedToAtOnce)
{
    ScriptedServer server;
    // With a host and port passed to the constructor the dialog starts by itself, so the script
    // below clicks nothing.
    WatchedConnectDlg dialog("127.0.0.1", server.Port());
    dialogs.ExpectDialog("Connect", [&](DialogDriver&) {
        // Before the user does anything, the dialog is connecting.
        EXPECT_TRUE(dialog.Has(Connecting(server.Port())));
        // The welcome is held back until the connecting line has been checked; sent earlier, it
        // could end the dialog first.
        server.Send(Welcome());
        dialog.WaitUntilEnded();
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(dialog.lines.front(), Connecting(server.Port()));
    // The server box shows the given host without its port.
    EXPECT_EQ(dialogs.Dialogs().at(0).Control(kServer)->text, "127.0.0.1");
    EXPECT_EQ(g_state.connected, 1);
}

// The two ways a server can end a registration, alone or together: an ERROR line and a closed
// connection.
struct EarlyEndCase {
    const char* error;  // the ERROR line the first server sends, or null
    bool closes;        // whether it then closes the connection
    const char* shown;  // what the progress list says of it
};

class EarlyEndTest : public ConnectDlgTest, public ::testing::WithParamInterface<EarlyEndCase> {};

TEST_P(EarlyEndTest, AServerThatEndsTheRegistrationIsAFailureAndTheNextIsTried)
{
    ScriptedServer bad, good;
    // The second server answers under another name, so the last check proves that it and not the
    // first completed the registration.
    good.Send(Welcome("irc2.kestrin.test"));
    Configure(0, "127.0.0.1", bad.Port());
    Configure(1, "127.0.0.1", good.Port());
    WatchedConnectDlg dialog;
    dialogs.ExpectDialog("Connect", [&](DialogDriver& d) {
        d.Click(kConnect);
        // The first server reads the registration before it ends it.
        ASSERT_TRUE(PumpUntil([&] { return bad.Lines().size() >= 2; }));
        // The ERROR goes out before the close, so in the case with both the dialog can read the
        // reason first.
        if (GetParam().error) bad.Send(GetParam().error);
        if (GetParam().closes) bad.Close();
        dialog.WaitUntilEnded();
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    // The reason must appear once, even when both an ERROR and a close report the same end.
    EXPECT_EQ(std::count(dialog.lines.begin(), dialog.lines.end(), GetParam().shown), 1);
    // Both sides are truth values: the general line about the closed connection may appear only
    // when no ERROR gave a better reason.
    EXPECT_EQ(dialog.Has("Connection closed by server."), std::string(GetParam().shown) == "Connection closed by server.");
    EXPECT_EQ(g_state.serverName, "irc2.kestrin.test");
}

// In the first case the connection stays open after the ERROR, so the dialog has to give up on
// that server without waiting for a close.
INSTANTIATE_TEST_SUITE_P(
    Cases, EarlyEndTest,
    ::testing::Values(EarlyEndCase{"ERROR :Closing Link: kestrin[127.0.0.1] (Too many connections)\r\n", false,
                                   "Closing Link: kestrin[127.0.0.1] (Too many connections)"},
                      EarlyEndCase{"ERROR :Closing Link: kestrin[127.0.0.1] (Too many connections)\r\n", true,
                                   "Closing Link: kestrin[127.0.0.1] (Too many connections)"},
                      EarlyEndCase{nullptr, true, "Connection closed by server."}));

TEST_F(ConnectDlgTest, AServerChosenFromTheListIsTriedFirst)
{
    ScriptedServer second;
    second.Send(Welcome());
    Configure(0, "127.0.0.1", ScriptedServer::ClosedPort());
    Configure(1, "127.0.0.1", second.Port());
    WatchedConnectDlg dialog;
    dialogs.ExpectDialog("Connect", [&](DialogDriver& d) {
        d.Select(kServer, 1);
        d.Click(kConnect);
        dialog.WaitUntilEnded();
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    EXPECT_EQ(dialog.lines.front(), Connecting(second.Port()));
    // The first slot would have been refused. Going straight to the chosen server succeeds without
    // trying it.
    EXPECT_FALSE(CConnectDlg::WasTried(0));
}

// Cancelling the password dialog does not cancel the connection; it only leaves out the PASS line.
struct PasswordCase {
    const char* answer;  // null: the password dialog is cancelled
    bool sendsPass;
};

class ConnectPasswordTest : public ConnectDlgTest, public ::testing::WithParamInterface<PasswordCase> {};

TEST_P(ConnectPasswordTest, TheTipShowsAndThePasswordIsAskedFor)
{
    ScriptedServer server;
    server.Send(Welcome());
    Configure(0, "127.0.0.1", server.Port());
    WatchedConnectDlg dialog;
    // All three scripts have to be registered before DoModal, because the tip and the password
    // dialog open while the connect dialog is running.
    dialogs.ExpectDialog("Connect", [&](DialogDriver& d) {
        d.Click(kPassword);
        d.Click(kConnect);
        dialog.WaitUntilEnded();
    });
    dialogs.ExpectDialog("For your information...", [](DialogDriver& d) { d.Click(IDOK); });
    const char* answer = GetParam().answer;
    dialogs.ExpectDialog("Server password", [answer](DialogDriver& d) {
        EXPECT_EQ(d.Text(1162), "Enter the password for this IRC server.");
        if (answer) {
            d.SetText(1161, answer);
            d.Click(IDOK);
        } else {
            d.Click(IDCANCEL);
        }
    });
    EXPECT_EQ(dialog.DoModal(), 0);
    // The dialog may be over before the server has read everything, so the test waits for the full
    // registration: PASS, NICK and USER, or only the last two.
    ASSERT_TRUE(PumpUntil([&] { return server.Lines().size() >= (GetParam().sendsPass ? 3u : 2u); }));
    const std::vector<std::string> lines = server.Lines();
    if (GetParam().sendsPass) {
        // IRC requires PASS ahead of the rest of the registration, so its place as the first line
        // matters as much as its text.
        EXPECT_EQ(lines.at(0), std::string("PASS ") + answer);
        EXPECT_EQ(lines.at(1), "NICK kestrin");
    } else {
        EXPECT_EQ(lines.at(0), "NICK kestrin");
        // Only the beginning is compared; what follows "[IS" is left open.
        EXPECT_EQ(lines.at(1).rfind("USER kuser blah blah :[IS", 0), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ConnectPasswordTest,
                         ::testing::Values(PasswordCase{"sesame", true}, PasswordCase{nullptr, false}));

TEST_F(ConnectDlgTest, ClearingThePasswordBoxShowsNoTip)
{
    dialogs.ExpectDialog("Connect", [](DialogDriver& d) {
        d.Click(kPassword);
        // The second click clears the box again. Two dialogs in all, the connect dialog and one
        // tip, mean that clearing it opened nothing.
        d.Click(kPassword);
        d.Click(IDCANCEL);
    });
    dialogs.ExpectDialog("For your information...", [](DialogDriver& d) { d.Click(IDOK); });
    WatchedConnectDlg dialog;
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialogs.Dialogs().size(), 2u);
}

// The user has agreed to the check, and none has been made yet.
class DueUpdateCheckTest : public ConnectDlgTest {
protected:
    DueUpdateCheckTest()
    {
        App().WriteProfileInt("Misc", "Never check for updates", 0);
        App().WriteProfileInt("Misc", "Allow check for updates", 1);
        // The check is pointed at a local port that refuses, so it fails quickly and never leaves
        // the machine.
        const std::string server = "127.0.0.1:" + std::to_string(ScriptedServer::ClosedPort());
        setenv("KESTRIN_UPDATE_SERVER", server.c_str(), 1);
        main.CreateTop(CRect(0, 0, 100, 100), WS_OVERLAPPEDWINDOW);
        // The check reports its progress to the main window, which here is one that records the
        // messages.
        App().m_pMainWnd = &main;
    }
    ~DueUpdateCheckTest() override
    {
        // The destructor body runs before the members go, so the application loses its pointer
        // while the window still exists.
        App().m_pMainWnd = nullptr;
        unsetenv("KESTRIN_UPDATE_SERVER");
    }

    // Declared before main, which is handed this log: it must be built first and destroyed last.
    MessageLog log{{UM_UpdateCheck}};
    RecordingWnd main{log, "main"};
};

TEST_F(DueUpdateCheckTest, ConnectingToATypedOrAConfiguredServerStartsIt)
{
    for (bool typed : {true, false}) {
        SCOPED_TRACE(typed ? "typed" : "configured");
        // The first round stores the current day here, so without going back to 0 the second round
        // would find no check due. The log is cleared for the same reason: each round expects
        // exactly two messages.
        App().WriteProfileInt("Misc", "Last update check", 0);
        log.Clear();
        Configure(0, "127.0.0.1", ScriptedServer::ClosedPort());
        WatchedConnectDlg dialog;
        dialogs.ExpectDialog("Connect", [&](DialogDriver& d) {
            if (typed) d.SetText(kServer, ("127.0.0.1:" + std::to_string(ScriptedServer::ClosedPort())).c_str());
            d.Click(kConnect);
            dialog.WaitUntilEnded();
        });
        EXPECT_EQ(dialog.DoModal(), IDCANCEL);
        // The server of the check refuses the connection: it starts and fails.
        ASSERT_TRUE(PumpUntil([&] { return log.Of(UM_UpdateCheck).size() == 2; }));
        EXPECT_EQ(log.Of(UM_UpdateCheck).at(0).wParam, WPARAM(UpdateCheckStarted));
        EXPECT_EQ(log.Of(UM_UpdateCheck).at(1).wParam, WPARAM(UpdateCheckFailed));
        SYSTEMTIME now;
        GetSystemTime(&now);
        // The day is stored although the check failed, so a failed check also counts as made.
        // GetSystemTime gives UTC, so the day number is one of UTC.
        EXPECT_EQ(int(App().GetProfileInt("Misc", "Last update check", 0)), UpdateCheckDayNumber(now));
    }
}

TEST(SplitServer, TakesThePortAfterAColonOrABlank)
{
    struct Case {
        const char* text;
        const char* host;
        UINT port;
    };
    // Port 0 stands for no usable port. 99999 is above the highest port, 65535, and "x" is no
    // number, yet in both cases the host is still cut off at the colon.
    for (Case c : {Case{"irc.example.net:6668", "irc.example.net", 6668}, Case{"irc.example.net 6669", "irc.example.net", 6669},
                   Case{"irc.example.net", "irc.example.net", 0}, Case{"irc.example.net:", "irc.example.net", 0},
                   Case{"irc.example.net:99999", "irc.example.net", 0}, Case{"irc.example.net:x", "irc.example.net", 0}}) {
        CString host;
        // Starts at a value that no case expects, so a port left unwritten would show.
        UINT port = 1;
        CConnectDlg::SplitServer(c.text, host, port);
        EXPECT_EQ(host, c.host) << c.text;
        EXPECT_EQ(port, c.port) << c.text;
    }
}

}  // namespace
