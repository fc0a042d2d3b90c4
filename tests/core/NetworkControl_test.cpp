// The network window and control: received lines and what becomes of them, the one send path,
// the connection log and the subscriptions of the main window.
// The system's socket headers come before the platform's own constants.
#include <sys/socket.h>

#include "NetworkTestBed.h"

#include "base/File.h"
#include "core/Idiots.h"
#include "core/ServerLineBuffer.h"
#include "core/SuppressOutput.h"
#include "irc/imError.h"
#include "irc/imServerNotice.h"
#include "support/BoxingSubscriber.h"
#include "support/ScriptedServer.h"
#include "support/TempDir.h"
#include "net/Sockets.h"
#include "windows/CellText.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

namespace {

// Errors and server notices keep their text in fields of their own, so those kinds are tried
// first. A failed dynamic_cast on a pointer gives null, and other messages fall through to m_text.
std::string KindText(const CIRCMessage& m)
{
    if (auto* e = dynamic_cast<const C_imError*>(&m)) return e->m_errorText.str();
    if (auto* n = dynamic_cast<const C_imServerNotice*>(&m)) return n->m_noticeText.str();
    return m.m_text.str();
}

class NetworkControlTest : public NetworkTestBed {
protected:
    // Connects to the scripted server and waits until registration has gone out.
    void ConnectTo(ScriptedServer& server)
    {
        ASSERT_EQ(Connect("127.0.0.1", server.Port()), 0);
        // Waiting for two lines means that NICK and USER have arrived. Tests that count or index
        // the server's lines rely on this: what they send themselves starts at index 2.
        ASSERT_TRUE(PumpUntil([&] { return Socket().IsConnected() && server.Lines().size() >= 2; }));
    }
};

TEST_F(NetworkControlTest, ErrorAndUnprefixedNoticeBecomeTheirKinds)
{
    Subscriber().textOf = KindText;
    Receive("ERROR :Closing Link: kestrin[127.0.0.1] (Ping timeout: 5 seconds)");
    Receive("NOTICE AUTH :*** Looking up your hostname");
    Receive("NOTICE AUTH no colon");
    ASSERT_EQ(Subscriber().messages.size(), 3u);
    EXPECT_EQ(Subscriber().messages[0].type, C_imError::Type);
    EXPECT_EQ(Subscriber().messages[0].text, "Closing Link: kestrin[127.0.0.1] (Ping timeout: 5 seconds)");
    EXPECT_EQ(Subscriber().messages[1].type, C_imServerNotice::Type);
    EXPECT_EQ(Subscriber().messages[1].text, "*** Looking up your hostname");
    // A notice without a colon has no text part to take out, so the whole line is given as its
    // text.
    EXPECT_EQ(Subscriber().messages[2].text, "NOTICE AUTH no colon");
}

TEST_F(NetworkControlTest, PingIsNotDispatchedAndEmptyLinesAreIgnored)
{
    // Called before the lines come in, so that the empty list below means nothing was dispatched
    // and not that nobody was listening.
    Subscriber();
    Receive("PING :irc.kestrin.test");
    Receive("");
    EXPECT_TRUE(Subscriber().messages.empty());
    // Not connected: the answer could not go out, and that is said.
    EXPECT_TRUE(HasNote("Cannot send data"));
    EXPECT_TRUE(HasNote("(not connected)"));
}

TEST_F(NetworkControlTest, OrdinaryLinesAreClassifiedAndGarbageIsANote)
{
    Subscriber();
    Receive(":bob!b@host PRIVMSG kestrin :hello");
    Receive("\x01\x02garbage without a prefix");
    ASSERT_EQ(Subscriber().messages.size(), 1u);
    EXPECT_EQ(Subscriber().messages[0].type, 0x10101);
    EXPECT_TRUE(HasNote("Unrecognised IRC data"));
}

TEST_F(NetworkControlTest, AForgottenSuppressionIsResetWithAWarning)
{
    // The count is set to 2 to show that one received line brings it to 0 in one go instead of
    // taking one off.
    g_suppressOutput = 2;
    Receive(":bob!b@host PRIVMSG kestrin :hello");
    EXPECT_EQ(g_suppressOutput, 0);
    EXPECT_TRUE(HasNote("\"Suppress output\" was not correctly unset in a script."));
}

struct PingCase {
    const char* ping;
    const char* pong;
};

class PingTest : public NetworkControlTest, public ::testing::WithParamInterface<PingCase> {};

TEST_P(PingTest, IsAnsweredAtOnceWithItsArgument)
{
    ScriptedServer server;
    ConnectTo(server);
    Receive(GetParam().ping);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine(GetParam().pong); })) << GetParam().ping;
}

// The argument goes back as it came, with its colon or without. A bare PING is answered with the
// own nickname, and a server name before the command does not hide the PING.
INSTANTIATE_TEST_SUITE_P(Forms, PingTest,
                         ::testing::Values(PingCase{"PING :irc.kestrin.test", "PONG :irc.kestrin.test"},
                                           PingCase{"PING LAG1234", "PONG LAG1234"},
                                           PingCase{"PING", "PONG :kestrin"},
                                           PingCase{":irc.kestrin.test PING :token", "PONG :token"}));

TEST_F(NetworkControlTest, RegistrationSendsNickAndUserWithTheInterClientPort)
{
    RecordingProgress progress;
    ScriptedServer server;
    ConnectTo(server);
    ASSERT_NE(g_interClientListener, nullptr);
    char user[128];
    // The port is known after the connection has been started, so the expected line is built here.
    // It is written as four upper-case hex digits: port 5000 would give [IS1388].
    snprintf(user, sizeof user, "USER kuser blah blah :[IS%04X] Flying low", unsigned(g_state.interClientPort));
    EXPECT_EQ(server.Lines(), (std::vector<std::string>{"NICK kestrin", user}));
    EXPECT_EQ(progress.passwordQuestions, 1);
    ASSERT_GE(progress.statuses.size(), 3u);
    EXPECT_EQ(progress.statuses[0], "Connecting to 127.0.0.1 : " + std::to_string(server.Port()));
    // Two texts are accepted because the connect call may come back with the connection still
    // pending or already made.
    EXPECT_TRUE(progress.statuses[1] == "Waiting for response..." ||
                progress.statuses[1] == "Connect TRUE: not supposed to happen.");
    EXPECT_EQ(progress.statuses.back(), "Connected: negotiating...");
    EXPECT_TRUE(progress.failures.empty());
    EXPECT_TRUE(HasNote("[Local IP address 127.0.0.1]"));
    EXPECT_EQ(g_state.currentNick, "kestrin");
    EXPECT_EQ(g_state.userName, "kuser");
}

TEST_F(NetworkControlTest, WithoutANicknameTheLoginNamesOneIsSentNeverAnEmptyOne)
{
    // A newcomer started without ./run: no nickname in the settings.
    g_state.userPrefs->m_Nickname[0].Empty();
    // setenv may invalidate the string that getenv returned, so the value is copied first.
    // Afterwards the pointer just tells whether the variable existed, to choose between restoring
    // and removing it.
    const char* user = std::getenv("USER");
    const std::string saved = user ? user : "";
    setenv("USER", "erin.example", 1);
    RecordingProgress progress;
    ScriptedServer server;
    ConnectTo(server);
    if (user)
        setenv("USER", saved.c_str(), 1);
    else
        unsetenv("USER");
    // The dot is left out and the rest is cut to nine characters: erin.example becomes erinexample
    // and then erinexamp.
    EXPECT_EQ(server.Lines().at(0), "NICK erinexamp");
    EXPECT_EQ(g_state.currentNick, "erinexamp");
    EXPECT_EQ(progress.statuses.back(), "No nickname is set, so \"erinexamp\" (from your login name) is used; once "
                                        "connected, /nick changes it.");
    // The settings keep no nickname the user did not choose.
    EXPECT_TRUE(g_state.userPrefs->m_Nickname[0].IsEmpty());
}

TEST_F(NetworkControlTest, AServerPasswordGoesFirst)
{
    RecordingProgress progress;
    progress.password = "sesame";
    ScriptedServer server;
    ASSERT_EQ(Connect("127.0.0.1", server.Port()), 0);
    // With a password there are three registration lines, so this test waits on its own:
    // ConnectTo() would already be content with two.
    ASSERT_TRUE(PumpUntil([&] { return server.Lines().size() >= 3; }));
    EXPECT_EQ(server.Lines().at(0), "PASS sesame");
    EXPECT_EQ(server.Lines().at(1), "NICK kestrin");
}

TEST_F(NetworkControlTest, AnEmptyTaglineKeepsTheBlankAfterTheTag)
{
    g_state.userPrefs->m_Tagline.Empty();
    ScriptedServer server;
    ConnectTo(server);
    char user[128];
    // The blank after the bracket is part of the expected line although no text follows it.
    snprintf(user, sizeof user, "USER kuser blah blah :[IS%04X] ", unsigned(g_state.interClientPort));
    EXPECT_EQ(server.Lines().at(1), user);
}

// The other test file has a SplitCase too. Both stand in unnamed namespaces, which keeps the two
// types apart.
struct SplitCase {
    std::vector<std::string> reads;  // sent one after another, each once the one before has been read
    std::vector<std::string> lines;
};

class LineSplitTest : public NetworkControlTest, public ::testing::WithParamInterface<SplitCase> {};

TEST_P(LineSplitTest, CutsTheStreamIntoLines)
{
    Subscriber().textOf = [](const CIRCMessage& m) { return m.m_raw.str(); };
    ScriptedServer server;
    ConnectTo(server);
    // Each read ends with a marker line, and the next read is sent only after the client has
    // handled it: the reads then reach the client apart.
    int marker = 0;
    for (const std::string& read : GetParam().reads) {
        // The numbered marker tells the test when a read has been handled. It is put straight
        // after the read's bytes, so a read in the table has to end with a line break or the
        // marker would become part of its last line.
        const std::string mark = ":irc.test 372 kestrin :marker " + std::to_string(++marker);
        server.Send(read + mark + "\r\n");
        ASSERT_TRUE(PumpUntil([&] {
            return std::any_of(Subscriber().messages.begin(), Subscriber().messages.end(),
                               [&](const Delivered& d) { return d.raw == mark; });
        }));
    }
    std::vector<std::string> lines;
    // The markers are taken out again, leaving the lines that came from the case itself.
    for (const Delivered& d : Subscriber().messages)
        if (d.raw.find(":marker ") == std::string::npos) lines.push_back(d.raw);
    EXPECT_EQ(lines, GetParam().lines);
}

const std::string A = ":a!u@h PRIVMSG kestrin :A";
const std::string B = ":b!u@h PRIVMSG kestrin :B";

// A carriage return inside a line does not end it. The last case gives its length, 34, because the
// literal holds a zero byte at which it would otherwise stop; the line is cut at that byte and the
// rest up to the line break is dropped.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineSplitTest,
    ::testing::Values(SplitCase{{A + "\r\n" + B + "\n"}, {A, B}},
                      SplitCase{{A + "\r\n", B + "\n"}, {A, B}},
                      SplitCase{{":a!u@h PRIVMSG kestrin :one\rtwo\r\n"}, {":a!u@h PRIVMSG kestrin :one\rtwo"}},
                      SplitCase{{std::string(":a!u@h PRIVMSG kestrin :cut\0here\r\n", 34)},
                                {":a!u@h PRIVMSG kestrin :cut"}}));

TEST_F(NetworkControlTest, ACarriageReturnEndingOneReadPairsWithTheLineFeedOfTheNext)
{
    Subscriber().textOf = [](const CIRCMessage& m) { return m.m_raw.str(); };
    ScriptedServer server;
    ConnectTo(server);
    server.Send(":irc.test 372 kestrin :first\r\n" + A + "\r");
    // One message and not two: the read ends with a carriage return, so A is held back until the
    // next byte shows whether a line feed follows.
    ASSERT_TRUE(PumpUntil([&] { return Subscriber().messages.size() == 1; }));
    server.Send("\n" + B + "\r\n");
    // Three messages in all, so the line feed that opens this read completed A and did not produce
    // an empty line.
    ASSERT_TRUE(PumpUntil([&] { return Subscriber().messages.size() == 3; }));
    EXPECT_EQ(Subscriber().messages[1].raw, A);
    EXPECT_EQ(Subscriber().messages[2].raw, B);
}

TEST_F(NetworkControlTest, ALineLongerThanTheBufferIsSkippedAndTheNextOnesArrive)
{
    Subscriber().textOf = [](const CIRCMessage& m) { return m.m_raw.str(); };
    ScriptedServer server;
    ConnectTo(server);
    // The text before the x's is 24 bytes, which makes this line exactly 8191, the longest that is
    // still accepted. It ends with a line feed alone, so no carriage return takes up room.
    const std::string longest = ":a!u@h PRIVMSG kestrin :" + std::string(8191 - 24, 'x');
    ASSERT_EQ(longest.size(), 8191u);
    server.Send(longest + "\n");
    server.Send(":a!u@h PRIVMSG kestrin :" + std::string(20000, 'y') + "\r\n" + A + "\r\n");
    ASSERT_TRUE(PumpUntil([&] { return Subscriber().messages.size() == 2; }));
    EXPECT_EQ(Subscriber().messages[0].raw, longest);
    EXPECT_EQ(Subscriber().messages[1].raw, A);
    // The 20000 bytes run well past one buffer, and still the note is to appear once per line and
    // not once per buffer thrown away.
    EXPECT_EQ(std::count_if(notes.begin(), notes.end(),
                            [](const std::string& n) { return n.find("longer than 8191 bytes was skipped") != std::string::npos; }),
              1);
}

TEST_F(NetworkControlTest, TheNoteOfASkippedLineStandsInOrderWithTheLinesAroundIt)
{
    // The lines delivered and the notes written, in one order.
    std::vector<std::string> seen;
    Subscriber().textOf = [&](const CIRCMessage& m) {
        seen.push_back(m.m_raw.str());
        return m.m_raw.str();
    };
    ScriptedServer server;
    ConnectTo(server);
    SetCurrentOutputObserver([&](const CString& text) { seen.push_back("note: " + CellText(text).GetPlainText().str()); });
    // Emptied after connecting, so that notes written during registration do not stand in the
    // order compared below.
    seen.clear();
    server.Send(A + "\r\n:a!u@h PRIVMSG kestrin :" + std::string(20000, 'y') + "\r\n" + B + "\r\n");
    // Everything is read before any line is handled, as happens while the loop is busy
    // elsewhere (a line's handler waiting in a box).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        // Asked before the count of waiting bytes. The other way round, bytes sent between the two
        // questions could be missed: the count would say none, the server would then say it was
        // done, and the loop would end too early.
        const bool allSent = server.Idle();
        DWORD ready = 0;
        ASSERT_TRUE(Socket().IOCtl(FIONREAD, &ready));
        if (ready > 0)
            Socket().OnReceive(0);
        else if (allSent)
            break;
        ASSERT_LT(std::chrono::steady_clock::now(), deadline);
    }
    ASSERT_TRUE(PumpUntil([&] { return std::find(seen.begin(), seen.end(), B) != seen.end(); }));
    EXPECT_EQ(seen, (std::vector<std::string>{A, "note: ! A line from the server longer than 8191 bytes was skipped.", B}));
}

TEST_F(NetworkControlTest, ALastLineWithoutItsEndArrivesBeforeTheDisconnect)
{
    ScriptedServer server;
    ConnectTo(server);
    // Set by hand to make this a registered connection. Its end is then announced to the
    // subscribers, after the lines that came before it, and no failed attempt is reported.
    g_state.connected = 1;
    Subscriber();
    server.Send(A + "\r\nERROR :Closing Link: kestrin (Bye)");
    server.Close();
    // The disconnect is the last thing expected. Once it is there, the exact order of the types
    // can be compared.
    ASSERT_TRUE(PumpUntil([&] { return Subscriber().Count(0x107) == 1; }));
    EXPECT_EQ(Subscriber().Types(), (std::vector<int>{0x10101, C_imError::Type, 0x107}));
    EXPECT_EQ(g_state.connected, 0);
    EXPECT_EQ(g_interClientListener, nullptr);
    EXPECT_FALSE(HasNote(CIRCClientSocket::ServerClosedText));  // the end of a registered connection
}

TEST_F(NetworkControlTest, AServerClosingBeforeTheWelcomeIsAFailedAttempt)
{
    RecordingProgress progress;
    ScriptedServer server;
    ConnectTo(server);
    server.Close();
    ASSERT_TRUE(PumpUntil([&] { return !progress.failures.empty(); }));
    // The loop runs once more before the comparison, so that a second report of the same failure
    // would be caught.
    PumpPending();
    EXPECT_EQ(progress.failures, (std::vector<std::string>{"Connection closed by server."}));
}

// Calls a function from the loop, as a socket notification comes: after what was posted first.
class FromTheLoop : public CWnd {
public:
    explicit FromTheLoop(std::function<void()> call) : m_call(std::move(call))
    {
        CreateEx(0, nullptr, "from the loop", WS_POPUP, 0, 0, 1, 1, nullptr, 0);
        // Posting comes last: the window has to exist and m_call is set by then. The call runs
        // behind what is already in the queue, so the object has to stay alive until the loop has
        // reached it.
        PostMessage(WM_USER);
    }

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // Creation and other messages arrive here too and go on to the base class; without that
        // the window could not be created properly.
        if (message != WM_USER) return CWnd::WindowProc(message, wParam, lParam);
        m_call();
        return 0;
    }

private:
    std::function<void()> m_call;
};

struct BoxOrderCase {
    std::vector<std::vector<const char*>> reads;  // the texts of each read's lines
    std::vector<std::string> notes;
    bool closes = true;  // the connection ends after the reads
};

class BoxOrderTest : public NetworkControlTest, public ::testing::WithParamInterface<BoxOrderCase> {};

TEST_P(BoxOrderTest, ABoxInTheMiddleOfAReadTakesTheNextLinesAndThenTheCloseInOrder)
{
    g_state.connected = 1;
    BoxingSubscriber subscriber("A");
    ExpectBox(IDOK);
    // The reads as the socket posts them, then its close notification: all wait in the loop
    // when the handler of the line A opens the box.
    for (const auto& read : GetParam().reads) {
        // The vector is given away with the message: the window that handles it takes it over, so
        // the test does not delete it.
        auto* lines = new std::vector<CString>;
        for (const char* text : read) lines->push_back(CString(":a!u@h PRIVMSG kestrin :") + text);
        Window().PostMessage(CNetworkWnd::UM_ReceivedLines, reinterpret_cast<WPARAM>(lines));
    }
    FromTheLoop close([this] {
        if (GetParam().closes) Socket().OnClose(0);
    });
    ASSERT_TRUE(PumpUntil([&] { return subscriber.notes.size() >= GetParam().notes.size(); }));
    // The wait ends as soon as enough notes are there. Running the loop again lets surplus ones
    // arrive and fail the comparison.
    PumpPending();
    EXPECT_EQ(subscriber.notes, GetParam().notes);
}

// The notes show where the box opened. In the third case A is the last line of its read, so B and
// A stand without the mark, and C, from the next read, is taken while the box is open.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoxOrderTest,
    ::testing::Values(BoxOrderCase{{{"A", "B", "C"}, {"D"}},
                                   {"A", "B (box open)", "C (box open)", "D (box open)", "Disconnect (box open)"}},
                      // The close comes before any other read: the rest of the read still goes first.
                      BoxOrderCase{{{"A", "B", "C"}}, {"A", "B (box open)", "C (box open)", "Disconnect (box open)"}},
                      BoxOrderCase{{{"B", "A"}, {"C"}}, {"B", "A", "C (box open)", "Disconnect (box open)"}},
                      // Nothing more comes while the box is open: the lines of its own read go on
                      // in it all the same (a PING among them must not wait for the box).
                      BoxOrderCase{{{"A", "B", "C"}}, {"A", "B (box open)", "C (box open)"}, false}));

// The user moves to another server while a read of the old one waits in the loop: its lines
// belong to the connection that ended, as unread bytes do, and never reach the new one (an old
// welcome there would pass the new registration off as accepted).
TEST_F(NetworkControlTest, LinesOfADroppedConnectionAreNotHandledAfterIt)
{
    ScriptedServer first;
    ConnectTo(first);
    g_state.connected = 1;
    BoxingSubscriber subscriber("never");
    ScriptedServer second;
    // This puts the move into the queue before the old server has sent anything, so the move is
    // handled ahead of the read that the loop below brings in.
    FromTheLoop move([&] { Connect("127.0.0.1", second.Port()); });
    first.Send(":a!u@h PRIVMSG kestrin :old\r\n");
    // The read comes in behind the move, without the loop running in between.
    MSG pending;
    // Up to 500 tries with 10 ms between them, about five seconds. The message is looked for with
    // PM_NOREMOVE, so it stays in the queue for the handler that is being tested.
    for (int tries = 0; tries < 500; ++tries) {
        Socket().OnReceive(0);
        if (::PeekMessage(&pending, Window().GetSafeHwnd(), CNetworkWnd::UM_ReceivedLines,
                          CNetworkWnd::UM_ReceivedLines, PM_NOREMOVE))
            break;
        usleep(10000);
    }
    ASSERT_TRUE(PumpUntil([&] { return second.Lines().size() >= 2; }));
    PumpPending();
    // Disconnect stands alone: the move announced the end of the first connection, and the line
    // "old", queued behind it, was dropped.
    EXPECT_EQ(subscriber.notes, (std::vector<std::string>{"Disconnect"}));
}

// The same for the lines of a read already being handled: the handler of the first moves to
// another server and then opens a box, whose loop would take the rest.
TEST_F(NetworkControlTest, TheRestOfAReadIsDroppedWithItsConnection)
{
    ScriptedServer first;
    ConnectTo(first);
    g_state.connected = 1;
    BoxingSubscriber subscriber("A");
    ScriptedServer second;
    subscriber.beforeBox = [&] { Connect("127.0.0.1", second.Port()); };
    ExpectBox(IDOK);
    auto* lines = new std::vector<CString>;
    for (const char* text : {"A", "B", "C"}) lines->push_back(CString(":a!u@h PRIVMSG kestrin :") + text);
    // The last parameter names the connection the lines were read from. After beforeBox has moved
    // to the second server it no longer matches the current one, and B and C are given up while
    // the box is open.
    Window().PostMessage(CNetworkWnd::UM_ReceivedLines, reinterpret_cast<WPARAM>(lines), LPARAM(Socket().Connection()));
    ASSERT_TRUE(PumpUntil([&] { return second.Lines().size() >= 2; }));
    PumpPending();
    EXPECT_EQ(subscriber.notes, (std::vector<std::string>{"A", "Disconnect"}));
}

// A server that floods leaves more than one read's worth waiting: what one notice of data finds
// goes out as one batch (the windows are painted once per batch), lines cut between reads whole.
TEST_F(NetworkControlTest, LinesWaitingBeyondOneReadMakeOneBatch)
{
    ScriptedServer server;
    ConnectTo(server);
    std::vector<std::string> sent;
    std::string bytes;
    // Four times the buffer's size is sure to need several reads. Each line carries its own
    // number, so a lost, doubled or misplaced one would show in the comparison.
    for (int i = 0; bytes.size() < 4 * std::size_t(ServerLineBuffer::Size); ++i) {
        sent.push_back(":a!u@h PRIVMSG #c :line " + std::to_string(i) + " of a flood longer than one read");
        bytes += sent.back() + "\r\n";
    }
    server.Send(bytes);
    // All of it waits on the connection before the one notice comes.
    std::vector<char> peek(bytes.size());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // MSG_PEEK leaves the bytes where they are for the real read. With nothing there yet, recv
    // gives -1; the cast keeps the comparison signed, since as an unsigned number -1 would look
    // like more than enough.
    while (recv(Socket().m_hSocket, peek.data(), peek.size(), MSG_PEEK | MSG_DONTWAIT) < ssize_t(bytes.size()))
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the server's bytes did not arrive";
    Socket().OnReceive(0);
    MSG msg;
    ASSERT_TRUE(::PeekMessage(&msg, Window().GetSafeHwnd(), CNetworkWnd::UM_ReceivedLines,
                              CNetworkWnd::UM_ReceivedLines, PM_REMOVE));
    // Taking the message out of the queue also takes over its vector, which the window would
    // otherwise have freed.
    std::unique_ptr<std::vector<CString>> lines(reinterpret_cast<std::vector<CString>*>(msg.wParam));
    std::vector<std::string> received;
    for (const CString& line : *lines) received.push_back(line.str());
    EXPECT_EQ(received, sent);
    // Nothing more may be queued: one notice of data has made one batch.
    EXPECT_FALSE(::PeekMessage(&msg, Window().GetSafeHwnd(), CNetworkWnd::UM_ReceivedLines,
                               CNetworkWnd::UM_ReceivedLines, PM_NOREMOVE));
}

TEST_F(NetworkControlTest, AServerClosingBeforeRegistrationDispatchesNothing)
{
    ScriptedServer server;
    ConnectTo(server);
    Subscriber();
    server.Close();
    // g_state.connected was not set, so there is no registered connection whose end could be
    // announced, and the subscriber hears nothing.
    ASSERT_TRUE(PumpUntil([&] { return !Socket().IsConnected(); }));
    PumpPending();
    EXPECT_TRUE(Subscriber().messages.empty());
}

TEST_F(NetworkControlTest, RefusedAndImpossibleConnectionsAreReportedWithTheirTexts)
{
    RecordingProgress progress;
    const int closedPort = int(ScriptedServer::ClosedPort());
    // The attempt itself starts well and returns 0; the refusal comes later through the loop. The
    // unknown name below fails at once with 1, and its report is there without any waiting.
    EXPECT_EQ(Connect("127.0.0.1", UINT(closedPort)), 0);
    ASSERT_TRUE(PumpUntil([&] { return !progress.failures.empty(); }));
    EXPECT_EQ(progress.failures, (std::vector<std::string>{"Connection rejected by server."}));

    EXPECT_EQ(Connect("nowhere.invalid", 6667), 1);
    EXPECT_EQ(progress.failures.back(), "Request for connection failed.");
}

TEST_F(NetworkControlTest, EveryConnectErrorIsReported)
{
    // Codes outside the table (host unreachable, network down, reset) used to leave the
    // dialog waiting.
    for (int code : {WSAEHOSTUNREACH, WSAENETDOWN, WSAECONNRESET}) {
        // A new recorder for each code keeps the count of one failure meaningful. The notification
        // is called directly, so no real network error has to be produced.
        RecordingProgress progress;
        Socket().OnConnect(code);
        ASSERT_EQ(progress.failures.size(), 1u);
        EXPECT_EQ(progress.failures[0], "Connection failed (socket error " + std::to_string(code) + ").");
    }
    RecordingProgress progress;
    Socket().OnConnect(WSAETIMEDOUT);
    EXPECT_EQ(progress.failures, (std::vector<std::string>{"Connection timed out."}));
}

TEST_F(NetworkControlTest, WithoutADialogAFailureGoesToThePane)
{
    Socket().OnConnect(WSAECONNREFUSED);
    EXPECT_TRUE(HasNote("Connection rejected by server."));
}

TEST_F(NetworkControlTest, ANewAttemptDropsTheFailedOneFromInsideItsNotification)
{
    // The dialog moves on to the next server from inside the failed socket's notification.
    RecordingProgress progress;
    ScriptedServer server;
    const int closedPort = int(ScriptedServer::ClosedPort());
    // The new attempt replaces the socket while the failed one's notification is still running, so
    // that notification must not rely on the old connection once the report has been made.
    progress.onFailure = [&] { Connect("127.0.0.1", server.Port()); };
    Connect("127.0.0.1", UINT(closedPort));
    ASSERT_TRUE(PumpUntil([&] { return server.Lines().size() >= 2; }));
    EXPECT_EQ(server.Lines().at(0), "NICK kestrin");
}

TEST_F(NetworkControlTest, SendingWithoutAConnectionSaysSo)
{
    SendLine("PRIVMSG #k :hi");
    EXPECT_TRUE(HasNote("Cannot send data"));
}

TEST_F(NetworkControlTest, InjectedLinesAreCutAndOverlongOnesShortened)
{
    ScriptedServer server;
    ConnectTo(server);
    // What follows the line break is dropped and not sent as a line of its own, or the server
    // would take it for a command.
    SendLine("PRIVMSG #k :a\rQUIT :injected");
    // 12 + 700 bytes are cut to 510, which leaves 498 of the z's. Room for the line ending is not
    // part of the 510.
    SendLine(("PRIVMSG #k :" + std::string(700, 'z')).c_str());
    SendLine("PRIVMSG #k :after");
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG #k :after"); }));
    const std::vector<std::string> lines = server.Lines();
    // Two lines of registration and three sent here. Lines arrive in order, so once "after" is
    // there the earlier ones are too.
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "PRIVMSG #k :a");
    EXPECT_EQ(lines[3], "PRIVMSG #k :" + std::string(510 - 12, 'z'));
    EXPECT_FALSE(server.HasLine("QUIT :injected"));
    EXPECT_TRUE(HasNote("Only the text before a line break was sent"));
    EXPECT_TRUE(HasNote("cut to 510 bytes"));
}

TEST_F(NetworkControlTest, LinesTheSocketCannotTakeAtOnceGoOutLaterWholeAndInOrder)
{
    // Small buffers and a server that stops reading make the socket fill up soon. The 400 lines
    // are 499 bytes long with their endings, close to 200000 bytes in all, so most have to wait on
    // the client's side.
    ScriptedServer server(4096);
    ConnectTo(server);
    const int small = 4096;
    ASSERT_TRUE(Socket().SetSockOpt(SO_SNDBUF, &small, sizeof small));
    server.PauseReading(true);
    const int count = 400;
    for (int i = 0; i < count; ++i) {
        char line[512];
        snprintf(line, sizeof line, "PRIVMSG #k :%04d %s", i, std::string(480, 'q').c_str());
        SendLine(line);
    }
    // A full socket is not a failure: the lines are kept for later and nothing is reported to the
    // user.
    EXPECT_FALSE(HasNote("Cannot send data"));
    server.PauseReading(false);
    ASSERT_TRUE(PumpUntil([&] { return server.Lines().size() == std::size_t(count) + 2; }));
    const std::vector<std::string> lines = server.Lines();
    for (int i = 0; i < count; ++i) {
        char expected[512];
        snprintf(expected, sizeof expected, "PRIVMSG #k :%04d %s", i, std::string(480, 'q').c_str());
        // The first two lines are the registration, so line i stands at i + 2. The number in each
        // line shows that none was lost, split or overtaken.
        ASSERT_EQ(lines[std::size_t(i) + 2], expected) << "line " << i;
    }
}

TEST_F(NetworkControlTest, ResetSocketAnnouncesTheDisconnection)
{
    ScriptedServer server;
    ConnectTo(server);
    g_state.connected = 1;
    // SendMessage returns after the message has been handled, so the state can be checked straight
    // away. The server notices the close later, which is why its side is waited for.
    Window().SendMessage(UM_ResetSocket);
    EXPECT_EQ(g_state.connected, 0);
    EXPECT_FALSE(Socket().IsConnected());
    ASSERT_TRUE(PumpUntil([&] { return server.ClientClosed(); }));
}

TEST_F(NetworkControlTest, ResetWhileRegisteredDispatchesDisconnect)
{
    Subscriber();
    g_state.connected = 1;
    Window().SendMessage(UM_ResetSocket);
    EXPECT_EQ(g_state.connected, 0);
    EXPECT_EQ(Subscriber().Types(), (std::vector<int>{0x107}));
    // The reset has already announced the end. Closing once more must not announce it a second
    // time, so the list stays as it was.
    Window().CloseSocket();
    EXPECT_EQ(Subscriber().Types(), (std::vector<int>{0x107}));
}

TEST_F(NetworkControlTest, ChangingServerWhileRegisteredSaysQuitFirst)
{
    ScriptedServer first, second;
    ConnectTo(first);
    g_state.connected = 1;
    Connect("127.0.0.1", second.Port());
    ASSERT_TRUE(PumpUntil([&] { return first.ClientClosed() && second.Lines().size() >= 2; }));
    // QUIT has to be the last line the first server gets, which shows that it was sent before the
    // socket was closed and not lost with it.
    EXPECT_EQ(first.Lines().back(), "QUIT :Changing server");
    EXPECT_EQ(g_state.connected, 0);
}

TEST_F(NetworkControlTest, RequestIdsIncreaseAndTheRecordIsTaken)
{
    // The request is handed over by pointer and belongs to the receiver from then on, so the test
    // keeps no copy to delete. The answer is the id, which later identifies the request.
    const int a = int(Window().SendMessage(UM_AddNotifyRequest, reinterpret_cast<WPARAM>(new IRCNotifyRequest(1, Window(), 0, 0))));
    const int b = int(Window().SendMessage(UM_AddNotifyRequest, reinterpret_cast<WPARAM>(new IRCNotifyRequest(6, Window(), 0, 0))));
    const int c = int(Window().SendMessage(UM_AddNotifyRequest, reinterpret_cast<WPARAM>(new IRCNotifyRequest(0x107, Window(), 0, 0))));
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(c, b + 1);
    EXPECT_GT(a, 0);
}

TEST_F(NetworkControlTest, TheMainWindowGetsItsSubscriptionsAndTheIgnoreListComesFirst)
{
    CWnd main;
    main.CreateEx(0, nullptr, "main", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
    Window().SendMessage(UM_SetMainWindow, reinterpret_cast<WPARAM>(&main));
    EXPECT_EQ(g_networkControl->GetMainWindow(), main.GetSafeHwnd());
    IRCNotifyList& tree = g_networkControl->GetTree();
    struct Expected {
        DWORD code;
        int priority;
        int numeric;
    };
    // Each of these nodes holds exactly one request, so index 0 is the one meant. The three at
    // 31000 stand above the rest, which are at 30000 and -10000.
    for (Expected e : {Expected{0x102, -10000, 0}, Expected{0x10101, -10000, 0}, Expected{0x10201, -10000, 0},
                       Expected{0x10103, -10000, 0}, Expected{0x6, 30000, 353}, Expected{0x1, 31000, 0},
                       Expected{0x3, 31000, 0}, Expected{0x4, 31000, 0}}) {
        const IRCNotifyList* node = tree.FindNode(e.code);
        ASSERT_NE(node, nullptr);
        ASSERT_EQ(node->GetRequestCount(), 1) << std::hex << e.code;
        EXPECT_EQ(node->GetRequest(0).m_target, main.GetSafeHwnd());
        EXPECT_EQ(node->GetRequest(0).m_priority, e.priority);
        EXPECT_EQ(node->GetRequest(0).m_numeric, e.numeric);
    }
    // The ignore list knows its own requests by id: the one on node 0x1 is its own, the one on 0x6
    // is not.
    EXPECT_TRUE(g_state.userPrefs->GetIdiots()->IsFilterRequest(tree.FindNode(0x1)->GetRequest(0).m_id));
    EXPECT_FALSE(g_state.userPrefs->GetIdiots()->IsFilterRequest(tree.FindNode(0x6)->GetRequest(0).m_id));
}

TEST(ConnectionLogName, HoldsTheStartTime)
{
    struct tm when{};
    when.tm_year = 97;
    when.tm_mon = 0;
    when.tm_mday = 5;
    when.tm_hour = 14;
    when.tm_min = 3;
    // With -1, mktime finds out for itself whether summer time holds, so the hour stays 14. The
    // weekday in the name is worked out from the date, and a hyphen stands between hour and
    // minute.
    when.tm_isdst = -1;
    EXPECT_EQ(ConnectionLog::FileName(CTime(mktime(&when))), "Log,Sun 05 14-03.txt");
}

class ConnectionLogTest : public NetworkControlTest {
protected:
    void SetUp() override
    {
        // The folder and the setting come before Restart(), because the log is opened by the
        // network control made there, in the folder that is current at that moment.
        m_folder.MakeCurrent();
        AfxGetApp()->WriteProfileInt("Misc", "Logging", 1);
        Restart();
    }

    std::string LogText() const
    {
        for (const auto& entry : std::filesystem::directory_iterator(m_folder.Path())) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("Log,", 0) == 0) return m_folder.Read(name);
        }
        // A text instead of a failure: the comparison in the test then fails and shows why.
        return "no log file";
    }

    TempDir m_folder;
};

TEST_F(ConnectionLogTest, RecordsReceivedLinesAndSentOnesAfterAMark)
{
    ASSERT_TRUE(g_networkControl->IsLogging());
    ScriptedServer server;
    ConnectTo(server);
    Subscriber();
    server.Send("PING :irc.kestrin.test\r\n:bob!b@h PRIVMSG kestrin :hi\r\n");
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PONG :irc.kestrin.test") && Subscriber().messages.size() == 1; }));
    // An empty line must leave no trace in the log, and the exact comparison below would show one.
    Receive("");
    char user[128];
    snprintf(user, sizeof user, "#>USER kuser blah blah :[IS%04X] Flying low\r\n", unsigned(g_state.interClientPort));
    // Sent lines carry the mark #>, received ones do not. The PONG stands directly after its PING,
    // before the next line of the same read, so it was answered before that line was handled.
    EXPECT_EQ(LogText(), std::string("#>NICK kestrin\r\n") + user +
                             "PING :irc.kestrin.test\r\n#>PONG :irc.kestrin.test\r\n:bob!b@h PRIVMSG kestrin :hi\r\n");
}

TEST_F(NetworkControlTest, HandlingReceivedLinesLeavesTheProgramsQuitToTheMainLoop)
{
    Subscriber();
    // The line is already waiting when the quit is posted, so HandleReceivedLines() has something
    // to handle and could take the quit along with it.
    Window().PostMessage(UM_ReceivedLine, reinterpret_cast<WPARAM>(new CString(":bob!b@h PRIVMSG kestrin :bye")), 0);
    ::PostQuitMessage(3);
    Window().HandleReceivedLines();
    MSG msg;
    bool quit = false;
    // PeekMessage gives out WM_QUIT when no other posted message is left, so whatever is still
    // queued has to be dispatched on the way there.
    while (!quit && ::PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        quit = msg.message == WM_QUIT;
        if (!quit) ::DispatchMessage(&msg);
    }
    ASSERT_TRUE(quit);
    EXPECT_EQ(msg.wParam, WPARAM(3));
    // The line was delivered once, so it was neither lost nor handled again by this loop.
    EXPECT_EQ(Subscriber().messages.size(), 1u);
}

}  // namespace

// A window in the main frame that every received line changes: it counts its paints.
class LineMeter : public CWnd {
public:
    explicit LineMeter(CWnd& frame)
    {
        CreateEx(0, nullptr, "meter", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20, frame.m_hWnd, 0);
        g_networkControl->AddRequest(new IRCNotifyRequest(0, m_hWnd, 0, 0));
    }
    int paints = 0;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_PAINT)
            ++paints;
        if (message != UM_IrcNotify)
            return CWnd::WindowProc(message, wParam, lParam);
        // This marks the area and does not paint at once, so the 50 lines of a batch can share one
        // paint. The message is then passed to the next subscriber, which would not get it
        // otherwise.
        Invalidate(FALSE);
        return IRCNotifyList::DeliverNext(reinterpret_cast<IRCNotifyDelivery*>(lParam), reinterpret_cast<CIRCMessage*>(wParam));
    }
};

TEST_F(NetworkControlTest, EachBatchOfReceivedLinesIsPaintedOnceWhileMoreWait)
{
    CWnd frame;
    ASSERT_TRUE(frame.CreateEx(0, nullptr, "Kestrin", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    // Set before the batches are handled, so that the frame holding the meter is the program's
    // main window while they run. It is cleared before the local frame goes.
    App().m_pMainWnd = &frame;
    LineMeter meter(frame);
    PumpPending();
    // The first showing of the windows has been painted by now, so the counts below are taken from
    // here.
    const int before = meter.paints;
    // Three batches queued at once, as a flood leaves them: the queue is never empty between
    // them, and the lines of each are shown before the next is handled.
    for (int batch = 0; batch < 3; ++batch) {
        auto* lines = new std::vector<CString>;
        for (int i = 0; i < 50; ++i) lines->push_back(CString(":a!u@h PRIVMSG #c :line ") + std::to_string(i).c_str());
        Window().PostMessage(CNetworkWnd::UM_ReceivedLines, reinterpret_cast<WPARAM>(lines));
    }
    MSG msg;
    for (int batch = 1; batch <= 3; ++batch) {
        // The filter lets just this message through and the loop is not run in between, so no
        // WM_PAINT comes out of the queue by this way. The paint counted after a batch must come
        // from the handling of the batch itself.
        ASSERT_TRUE(::PeekMessage(&msg, Window().GetSafeHwnd(), CNetworkWnd::UM_ReceivedLines,
                                  CNetworkWnd::UM_ReceivedLines, PM_REMOVE));
        ::DispatchMessage(&msg);
        EXPECT_EQ(meter.paints - before, batch) << "after batch " << batch;
    }
    App().m_pMainWnd = nullptr;
    meter.DestroyWindow();
    frame.DestroyWindow();
}
