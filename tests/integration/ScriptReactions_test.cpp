// Reactions and script timers against a real ngircd with a second user: what a reaction or a
// timer sends reaches the other user, and what a reaction decides about a message is what the
// channel window shows.
#include "ClientSide.h"

#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "commands/SlashCommand.h"
#include "core/Utilities.h"
#include "core/Timer.h"
#include "display/headless/HeadlessDisplay.h"
#include "script/ModuleControl.h"
#include "script/ScriptContext.h"
#include "script/ScriptFunction.h"
#include "script/ScriptGrammar.h"
#include "script/ScriptModule.h"
#include "script/ScriptReactions.h"
#include "script/ScriptEventWnd.h"
#include "script/ScriptReactions.h"
#include "script/SystemVariables.h"
#include "script/Tokeniser.h"
#include "script/Variable.h"
#include "support/CompiledFunction.h"
#include "support/LineClient.h"
#include "support/NgircdTest.h"
#include "support/PaneLines.h"
#include "support/ScriptCommands.h"
#include "ui/PropertySheet.h"
#include "windows/ChanWnd.h"
#include "windows/OneShotDialog.h"
#include "windows/OutputBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <string>

namespace {

// A command word whose body the test gives: what a script function would do.
class Handler : public CSlashCommand {
public:
    explicit Handler(const char* word) : CSlashCommand(word, {argText}, "test") {}
    // Left empty, the command only counts its runs. The argument is the command's result, through
    // which a body can tell what becomes of the event.
    std::function<void(CVariable*)> body;
    int runs = 0;
    // Counts before calling the body, and leaves the result untouched unless the body writes to
    // it.
    int Execute(CVariable*, const CString&, const CString&, COutputBuffer*, CVariable* result) override
    {
        ++runs;
        if (body) body(result);
        return 1;
    }
};

// Gives no channel, so the lines typed here name their target themselves, as in "/msg #rx pong".
// What the command prints goes to a buffer that is thrown away.
void Type(const char* line)
{
    COutputBuffer nowhere;
    g_commandProcessor->ProcessLine(line, "", "", &nowhere);
}

// Joins a client with five test-driven command words, a script module and a second user, bob. A
// test subscribes a word or a compiled function to an event, lets bob cause it, and looks at what
// bob reads or what the channel window shows.
class ScriptReactionsServerTest : public NgircdTest {
protected:
    void SetUp() override
    {
        NgircdTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        g_timer = new Timer;
        client = std::make_unique<ClientSide>(false);
        client->Configure(0, "127.0.0.1", Server().Port());
        auto* group = new CommandGroup;
        for (const char* word : {"Greet", "Answer", "Hide", "Censor", "Tick"}) {
            auto* handler = new Handler(word);
            handlers[word] = handler;
            group->Add(handler);
        }
        commands.emplace(group);
        modules = std::make_unique<ModuleControl>();
        module = modules->CreateModule("Reactions.KestrinModule");
        // Made as start-up makes it, once the frame is there.
        ASSERT_TRUE((new CScriptEventWnd)->Create());
    }
    void TearDown() override
    {
        // Waits for the connection to end while the handlers and modules still exist, since
        // pumping may still deliver events to them.
        if (client && g_state.connected) {
            SendIRCLine("QUIT");
            PumpUntil([] { return g_state.connected == 0; });
        }
        // The client goes first, while the modules, commands and timer it was running with are
        // still there.
        client.reset();
        modules.reset();
        commands.reset();
        delete g_timer;
        g_timer = nullptr;
        NgircdTest::TearDown();
    }

    // A word that SetUp did not register throws from at(), where operator[] would add a null
    // pointer.
    Handler& On(const char* word) { return *handlers.at(word); }

    // A script function of the test's module, compiled.
    void Define(const char* name, const char* source, const std::vector<const char*>& locals = {})
    {
        ASSERT_TRUE(AddCompiledFunction(grammar, *module, name, source, locals));
    }

    // Leaves bob registered but outside the channel, so that a test can subscribe to his join
    // before BobJoins makes it happen.
    void ConnectAndJoin()
    {
        WatchedConnectDlg dialog;
        ASSERT_EQ(client->ConnectThroughTheDialog(dialog), 0);
        ASSERT_EQ(g_state.connected, 1);
        Type("/join #rx");
        ASSERT_TRUE(PumpUntil([&] { return Window() != nullptr; }));
        ASSERT_TRUE(bob.Connect(uint16_t(Server().Port())));
        ASSERT_TRUE(bob.Register("bob"));
    }
    // Numeric 366 ends the names list that follows a join, so once it is read bob is in the
    // channel and hears what is said there.
    void BobJoins() { ASSERT_TRUE(Bob("JOIN #rx", " 366 ")); }

    CChanWnd* Window() const { return client->ChannelWindow("#rx"); }
    // Without a channel window there are no lines, and Showing is then false.
    std::vector<std::string> Lines() const { return Window() ? PaneLines(*Window()->GetPane()) : std::vector<std::string>(); }
    bool Showing(const std::string& part) const
    {
        const auto lines = Lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }

    // Bob sends a line (none: only reads) and reads until one holding `until` arrives (none:
    // reads nothing).
    ::testing::AssertionResult Bob(const std::string& line, const std::string& until)
    {
        return WhilePumping([&] {
            if (!line.empty())
                if (auto sent = bob.Send(line); !sent) return sent;
            // Returns as soon as the line is sent; the caller then waits for its effect in the
            // window.
            if (until.empty()) return ::testing::AssertionSuccess();
            return bob.ReadUntil([&](const std::string& l) { return l.find(until) != std::string::npos; });
        });
    }

    std::unique_ptr<ClientSide> client;
    ScriptGrammar grammar;
    std::optional<ScriptCommands> commands;
    std::unique_ptr<ModuleControl> modules;
    ScriptModule* module = nullptr;
    std::map<std::string, Handler*> handlers;
    LineClient bob;
};

TEST_F(ScriptReactionsServerTest, AReactionToAJoinGreetsTheOneWhoJoined)
{
    ConnectAndJoin();
    // The first field is the sender's mask; the four slashes after it leave the other fields
    // empty, which sets no condition on them.
    ASSERT_EQ(ScriptEventWindow->AddReaction("channeljoin", "bob!*@*////", 100, "Greet"), 1);
    std::string nick;
    On("Greet").body = [&](CVariable*) {
        nick = g_systemVariables->GetStringByName("sSysSenderNick").str();
        Type("/msg #rx welcome, bob");
    };
    BobJoins();
    EXPECT_TRUE(Bob("", "PRIVMSG #rx :welcome, bob"));
    EXPECT_EQ(On("Greet").runs, 1);
    EXPECT_EQ(nick, "bob");
}

TEST_F(ScriptReactionsServerTest, AReactionFilteredByTextAnswersOnlyThatText)
{
    ConnectAndJoin();
    BobJoins();
    // The slashes divide the filter into fields: an empty sender, channel #rx, text "ping", and
    // two more left empty.
    Type("/On Answer channelmessage 100 /#rx/ping//");
    On("Answer").body = [](CVariable*) { Type("/msg #rx pong"); };
    ASSERT_TRUE(Bob("PRIVMSG #rx :not this one", ""));
    // The capitals show that the text filter ignores case. The pong also proves that the earlier
    // line has been through the reactions, as the server relays bob's lines in order, so the count
    // below covers both.
    ASSERT_TRUE(Bob("PRIVMSG #rx :PING", "PRIVMSG #rx :pong"));
    EXPECT_TRUE(PumpUntil([&] { return Showing("not this one"); }));
    EXPECT_EQ(On("Answer").runs, 1);
}

TEST_F(ScriptReactionsServerTest, AReactionToAWhoisNumericFiresOnTheServersAnswer)
{
    ConnectAndJoin();
    // The fourth field holds the numeric: 311 is the reply that carries a user's details in a
    // WHOIS answer, sent once for the one nick asked about.
    Type("/On Answer servernumeric 100 ///311/");
    On("Answer").body = [](CVariable*) { Type("/msg bob I looked you up"); };
    Type("/whois bob");
    EXPECT_TRUE(Bob("", "PRIVMSG bob :I looked you up"));
    EXPECT_EQ(On("Answer").runs, 1);
}

TEST_F(ScriptReactionsServerTest, AReactionMadeOnTheReactionsPageAnswersAfterApplyAndOnReactionsGoOn)
{
    ConnectAndJoin();
    BobJoins();
    Type("/On Answer channelmessage 100 //ping//");
    On("Answer").body = [](CVariable*) { Type("/msg #rx pong"); };

    // The page on a sheet of its own, its tip seen before.
    AfxGetApp()->WriteProfileInt(COneShotDialog::kSection, "61224", 1);
    // The name by which the page's module list is searched below.
    module->SetName("Reactions");
    CWnd host;
    host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 700, 500, nullptr, 0);
    CScriptReactions page;
    CPropertySheet sheet{"Scripting"};
    sheet.AddPage(&page);
    ASSERT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE, 0));
    using P = CScriptReactions;
    DialogDriver d(page.m_hWnd);
    d.Click(P::kAdd);
    d.SelectString(P::kModule, "Reactions");
    // The variable between percent signs is filled in when the reaction runs, so bob's message
    // gives "the list heard bob".
    d.SetText(P::kAction, "/msg #rx the list heard %sSysSenderNick%");
    d.SelectTreeItem(P::kTree, "ChannelMessage");
    d.Click(P::kSenderCheck);
    d.SetText(P::kSender, "bob!*@*");
    d.Click(P::kEnable);
    // Counts over all the lines bob has read so far, not just the latest.
    const auto heard = [&] {
        return std::count_if(bob.Lines().begin(), bob.Lines().end(),
                             [](const std::string& l) { return l.find("the list heard bob") != std::string::npos; });
    };

    // Not subscribed before Apply: the /On reaction's answer comes, the list's does not.
    ASSERT_TRUE(Bob("PRIVMSG #rx :ping", "PRIVMSG #rx :pong"));
    EXPECT_EQ(heard(), 0);

    d.Click(P::kApply);
    // No message box means that Apply took the entry without complaint.
    EXPECT_TRUE(client->boxes.Shown().empty());
    // "wave" does not match the /On filter, so only the reaction from the list can answer it.
    ASSERT_TRUE(Bob("PRIVMSG #rx :wave", "PRIVMSG #rx :the list heard bob"));
    EXPECT_TRUE(Bob("PRIVMSG #rx :ping", "PRIVMSG #rx :pong")) << "Apply left the /On reaction subscribed";
    // One ping before Apply and one after it; the wave in between does not count.
    EXPECT_EQ(On("Answer").runs, 2);
    // The sheet is a child of host and goes first, while the page object it shows still exists.
    sheet.DestroyWindow();
    host.DestroyWindow();
}

TEST_F(ScriptReactionsServerTest, AReactionThatKeepsTheMessageKeepsItOutOfTheChannelWindow)
{
    ConnectAndJoin();
    BobJoins();
    // Ahead of the channel window, which serves channel messages at 8000.
    Type("/On Hide channelmessage 9000 //secret//");
    // The result is a pair of integers: 0 says not to continue to later subscribers, and 1 that
    // the message was handled.
    On("Hide").body = [](CVariable* result) {
        result->SetType("ii");
        result->GetComponent(0).num = 0;
        result->GetComponent(1).num = 1;
    };
    ASSERT_TRUE(Bob("PRIVMSG #rx :secret", ""));
    ASSERT_TRUE(Bob("PRIVMSG #rx :visible", ""));
    // "visible" was sent after "secret" on the same connection, so once it shows, the absence of
    // "secret" is a result and not just a delay.
    ASSERT_TRUE(PumpUntil([&] { return Showing("visible"); }));
    EXPECT_EQ(On("Hide").runs, 1);
    EXPECT_FALSE(Showing("secret"));
}

TEST_F(ScriptReactionsServerTest, AReactionThatChangesTheTextChangesWhatTheWindowShows)
{
    ConnectAndJoin();
    BobJoins();
    // Four slashes with nothing between them match every channel message; at 9000 the reaction
    // runs before the window reads the text.
    Type("/On Censor channelmessage 9000 ////");
    On("Censor").body = [](CVariable*) {
        // Changes the shared system variable, not a copy of the message: "well darn it" becomes
        // "well **** it" before the window takes its turn.
        CString text = g_systemVariables->GetStringByName("sSysText");
        text.Replace("darn", "****");
        g_systemVariables->SetStringByName("sSysText", text);
    };
    ASSERT_TRUE(Bob("PRIVMSG #rx :well darn it", ""));
    EXPECT_TRUE(PumpUntil([&] { return Showing("well **** it"); }));
    EXPECT_FALSE(Showing("darn"));
}

TEST_F(ScriptReactionsServerTest, ATimerSendsItsLineUntilOffTimerInOtherCapitalsStopsIt)
{
    ConnectAndJoin();
    BobJoins();
    On("Tick").body = [](CVariable*) { Type("/msg #rx tick"); };
    Type("/OnTimer 1 Tick");
    ASSERT_TRUE(Bob("", "PRIVMSG #rx :tick"));
    // A second tick shows that the timer repeats and does not fire just once.
    ASSERT_TRUE(Bob("", "PRIVMSG #rx :tick"));
    Type("/OffTimer tICK");
    // Nothing is pumped between stopping the timer and taking the count, so no tick can slip in
    // between.
    const int runs = On("Tick").runs;
    // Two more periods pass; then a line of our own marks the end of what bob may read.
    const ULONGLONG start = GetTickCount64();
    // Keeps pumping for 2.5 seconds, so a timer still running at one second would get its chance
    // to fire; the 5 seconds are only an upper limit.
    PumpUntil([&] { return GetTickCount64() - start > 2500; }, std::chrono::seconds(5));
    Type("/msg #rx done");
    // Ticks read before this point were expected; only the lines read from here up to "done" are
    // checked.
    const size_t before = bob.Lines().size();
    ASSERT_TRUE(Bob("", "PRIVMSG #rx :done"));
    EXPECT_EQ(On("Tick").runs, runs);
    for (size_t i = before; i < bob.Lines().size(); ++i)
        EXPECT_EQ(bob.Lines()[i].find(":tick"), std::string::npos) << bob.Lines()[i];
}

TEST_F(ScriptReactionsServerTest, AScriptReactionReturningContinueNoAndHandledKeepsTheMessageOut)
{
    ConnectAndJoin();
    BobJoins();
    // The script's <0,1> is the same pair that the Hide handler builds by hand: do not continue,
    // handled.
    Define("Hush", "Hush<> return <0,1>;");
    Type("/On Hush channelmessage 9000 //hush//");
    ASSERT_TRUE(Bob("PRIVMSG #rx :hush", ""));
    ASSERT_TRUE(Bob("PRIVMSG #rx :heard", ""));
    ASSERT_TRUE(PumpUntil([&] { return Showing("heard"); }));
    EXPECT_FALSE(Showing("hush"));
}

TEST_F(ScriptReactionsServerTest, AScriptReactionThatSetsTheTextChangesWhatTheWindowShows)
{
    ConnectAndJoin();
    BobJoins();
    // A plain assignment in the script reaches the same system variable that the Censor handler
    // sets through g_systemVariables.
    Define("Swap", "Swap<> sSysText = \"said otherwise\";");
    Type("/On Swap channelmessage 9000 ////");
    ASSERT_TRUE(Bob("PRIVMSG #rx :said plainly", ""));
    EXPECT_TRUE(PumpUntil([&] { return Showing("said otherwise"); }));
    EXPECT_FALSE(Showing("said plainly"));
}

TEST_F(ScriptReactionsServerTest, AnEndlessLoopInAReactionEndsWithPauseAndTheNextLineIsStillDelivered)
{
    ConnectAndJoin();
    BobJoins();
    // The loop has no end of its own, and iA is declared as a local for the compiler.
    Define("Spin", "Spin<> while (1) iA++;", {"iA"});
    Type("/On Spin channelmessage 9000 //spin//");
    // The endless loop brings up this dialog. Pause is pressed before OK is clicked, so the key is
    // already down when the script goes on, and that ends it.
    client->dialogs.ExpectDialog(204u, [&](DialogDriver& d) {
        HeadlessDisplay::Active()->KeyDown(VK_PAUSE);
        d.Click(IDOK);
    });
    ASSERT_TRUE(Bob("PRIVMSG #rx :spin", ""));
    // No dialog left pending shows that the loop was really interrupted, and "spin" in the window
    // that the broken-off reaction did not hold its message back.
    ASSERT_TRUE(PumpUntil([&] { return client->dialogs.Pending() == 0 && Showing("spin"); }));
    // The simulated key stays down until it is released, and the reactions that follow must not
    // run with it held.
    HeadlessDisplay::Active()->KeyUp(VK_PAUSE);
    // The loop ended; the next line is delivered, to the window and to reactions.
    Type("/On Greet channelmessage 9001 ////");
    ASSERT_TRUE(Bob("PRIVMSG #rx :next line", ""));
    EXPECT_TRUE(PumpUntil([&] { return Showing("next line"); }));
    // Greet has no body here; its count alone shows that reactions are still called after the
    // interrupted one.
    EXPECT_TRUE(PumpUntil([&] { return On("Greet").runs == 1; }));
    EXPECT_EQ(g_state.connected, 1);
}

}  // namespace
