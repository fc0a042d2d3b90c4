/*
 * Checks script reactions and script timers from both ends: the event window's own calls, and the
 * same work done through commands, the stored reaction list and the settings page. Tests register
 * a test word, push a raw server line through Receive or move a frozen clock, then compare run
 * counts, lines in the output pane and requests left in the message tree. The fixtures build on
 * one another, and all of them share globals such as g_commandProcessor, g_timer and
 * ScriptEventWindow. Those must exist before the event window opens and outlive it.
 */
#include "script/ScriptEventWnd.h"

#include "base/Clock.h"
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "commands/SlashCommand.h"
#include "core/NetworkTestBed.h"
#include "core/Timer.h"
#include "irc/MessageTree.h"
#include "irc/imNormalPM.h"
#include "script/Reaction.h"
#include "script/ModuleControl.h"
#include "script/ReactionList.h"
#include "script/ScriptFunction.h"
#include "script/ScriptModule.h"
#include "script/ScriptReactions.h"
#include "script/SystemVariables.h"
#include "script/Variable.h"
#include "support/HeadlessDialogs.h"
#include "support/PaneLines.h"
#include "support/Pump.h"
#include "support/TreeRequests.h"
#include "ui/MDIFrameWnd.h"
#include "ui/PropertySheet.h"
#include "ui/TreeCtrl.h"
#include "windows/OneShotDialog.h"
#include "ui/MessageBox.h"
#include "windows/OutputBuffer.h"
#include "windows/OutputWnd.h"
#include "windows/SwitchBarWnd.h"
#include "windows/TextWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

// A command word that tests give a body: what it does when run, and the result it leaves.
class TestCommand : public CSlashCommand {
public:
    // The command takes one text parameter, so whatever follows the word arrives in argument as a
    // single string.
    explicit TestCommand(const char* word) : CSlashCommand(word, {argText}, "test") {}
    std::function<void(COutputBuffer*, CVariable*)> body;
    int runs = 0;
    // Returning 0 makes the processor go on to print its usage line with the command's word, so
    // tests use it to check that the word is still valid after the body removed the reaction that
    // held it.
    int answer = 1;  // 0: as a command whose parameters did not fit
    std::string argument;  // of the last run

    // The run is counted before the body is called, so a body that reads runs sees 1 on its first
    // run. Parameters that don't parse leave argument empty, but the body still runs.
    int Execute(CVariable* words, const CString& channel, const CString& nick, COutputBuffer* sink,
                CVariable* result) override
    {
        ++runs;
        CVariable parsed[1];
        argument = ParseArguments(words, channel, nick, parsed) ? parsed[0].GetString().str() : "";
        if (body) body(sink, result);
        return answer;
    }
};

// Gives the result one integer component per value. For {0, 1} the type string becomes "ii", with
// 0 in the first component and 1 in the second. The type has to be set first, because it creates
// the components the loop then fills.
void SetResult(CVariable* result, std::vector<int> values)
{
    CString type(std::string(values.size(), 'i').c_str());
    result->SetType(type);
    for (size_t i = 0; i < values.size(); ++i) result->GetComponent(int(i)).num = values[i];
}

// What a subscriber below the reactions saw of each message: its text and handled flag.
struct Seen {
    std::string text;
    int handled;
};

// A hidden window that takes part in the same delivery chain as the reactions. Its priority of
// -100 lies below that of the reactions in these tests, so an entry in seen proves that the
// reactions let the message through, and shows the state in which they left it.
class Below : public CWnd {
public:
    Below()
    {
        CreateEx(0, nullptr, "below", WS_POPUP, 0, 0, 10, 10, nullptr, 0);
        g_networkControl->AddRequest(new IRCNotifyRequest(0, m_hWnd, 0, -100));
    }
    std::vector<Seen> seen;

protected:
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message != UM_IrcNotify) return CWnd::WindowProc(message, wParam, lParam);
        auto* m = reinterpret_cast<CIRCMessage*>(wParam);
        const auto* normal = dynamic_cast<const C_imNormalPM*>(m);
        // A normal message keeps its own text in m_messageText, which is where a script's change
        // to sSysText shows up. Other kinds have only m_text to record.
        seen.push_back({(normal ? normal->m_messageText : m->m_text).str(), m->m_handled});
        // Each subscriber has to pass the message on itself. Returning without this call would end
        // the delivery here.
        return IRCNotifyList::DeliverNext(reinterpret_cast<IRCNotifyDelivery*>(lParam), m);
    }
};

// The network control with its tree, the preferences (and so the stored reactions), a command
// processor whose test words the reactions run, a hidden MDI frame with the event window in it,
// and a pane as the current output.
class ScriptEventTest : public NetworkTestBed {
protected:
    ScriptEventTest()
    {
        // The globals come first, then the frame and the pane, and the event window last, since it
        // lives in the frame and uses the timer and the processor. The destructor takes things
        // down in the opposite direction.
        g_systemVariables = new SystemVariables;
        g_timer = new Timer;
        auto* group = new CommandGroup;
        for (const char* word : {"Greet", "Other"}) {
            auto* command = new TestCommand(word);
            // The map holds bare pointers to commands that also go into the group. Nothing in the
            // fixture deletes them, and tests only reach them through Command().
            commands[word] = command;
            group->Add(command);
        }
        AddBuiltInCommands(*group);
        g_commandProcessor = new CommandProcessor;
        g_commandProcessor->InsertGroup(group, 0);

        frame = new CMDIFrameWnd;
        EXPECT_TRUE(frame->Create(nullptr, "frame", WS_OVERLAPPEDWINDOW, RECT{0, 0, 600, 400}));
        frameWindow = frame->m_hWnd;
        AfxGetApp()->m_pMainWnd = frame;
        pane = std::make_unique<COutputWnd>(1);
        EXPECT_TRUE(pane->Create(RECT{0, 0, 300, 200}, frame, 0x4001));
        g_state.currentOutput = pane.get();
        OpenEventWindow();
    }

    ~ScriptEventTest() override
    {
        // The pane is dropped as the current output before it is deleted, so nothing can write to
        // it while the rest goes down. The frame takes the event window with it, and that window
        // withdraws its timers, so g_timer may only be deleted after the frame.
        g_state.currentOutput = nullptr;
        pane.reset();
        // A frame that is gone has deleted itself.
        if (IsWindow(frameWindow)) frame->DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        delete g_commandProcessor;
        g_commandProcessor = nullptr;
        delete g_timer;
        g_timer = nullptr;
        delete g_systemVariables;
        g_systemVariables = nullptr;
    }

    // ASSERT_TRUE returns from the function it stands in and therefore needs one that returns
    // void, which a constructor cannot offer. If creation fails, events and eventWindow stay null.
    void OpenEventWindow()
    {
        auto* window = new CScriptEventWnd;
        ASSERT_TRUE(window->Create());
        events = window;
        eventWindow = window->m_hWnd;
    }

    // Throws for a word other than the two added by the constructor, since at() does not create
    // entries.
    TestCommand& Command(const char* word) { return *commands.at(word); }

    // The requests of the event window on the node of a code.
    std::vector<IRCNotifyRequest> Requests(DWORD code) const
    {
        // Only requests aimed at the event window are copied, in the node's order of delivery. A
        // code without a node gives an empty list. The copies stay valid when reactions are added
        // or removed later.
        std::vector<IRCNotifyRequest> out;
        const IRCNotifyList* node = g_networkControl->GetTree().FindNode(code);
        for (int i = 0; node && i < node->GetRequestCount(); ++i)
            if (node->GetRequest(i).m_target == eventWindow) out.push_back(node->GetRequest(i));
        return out;
    }
    // Counts over the whole tree, so it also notices a request that ended up on the wrong node.
    int AllRequests() const { return RequestsOf(g_networkControl->GetTree(), eventWindow); }

    std::vector<std::string> Shown() const { return PaneLines(*pane); }

    std::map<std::string, TestCommand*> commands;
    CMDIFrameWnd* frame = nullptr;
    HWND frameWindow = nullptr;
    std::unique_ptr<COutputWnd> pane;
    CScriptEventWnd* events = nullptr;
    HWND eventWindow = nullptr;
};

// Filters in the tests are written against this line: sender bob!b@host, channel #a, text "hello
// there".
const char* const kChannelMessage = ":bob!b@host PRIVMSG #a :hello there";

TEST_F(ScriptEventTest, TheWindowIsHiddenAndInNoListOfTheFrame)
{
    // The window announces itself in this global, which the script commands use to find it.
    ASSERT_EQ(ScriptEventWindow, events);
    EXPECT_FALSE(::IsWindowVisible(eventWindow));
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
    // Tiling, cascading and moving to the next window never bring it out.
    frame->MDITile();
    frame->MDICascade();
    frame->MDINext();
    EXPECT_FALSE(::IsWindowVisible(eventWindow));
    EXPECT_EQ(frame->MDIGetActive(), nullptr);
}

// A filter has the form mask/channel/text/numeric/ and needs at least four slashes. Each piece
// that isn't empty sets a flag: 1 for the mask, 2 for the channel, 4 for the text and 8 for the
// numeric. So "/#x/hi/372/trailing/bits" gives 2 | 4 | 8, and whatever follows the fourth slash is
// ignored. Priorities up to 16000 are taken, negative ones included.
TEST_F(ScriptEventTest, AddReactionTakesNamesFiltersAndPrioritiesAsTheTableSays)
{
    struct Case {
        const char* event;
        const char* filter;
        int priority;
        int added;
        DWORD code;
        int flags;
    };
    const Case cases[] = {
        {"CHANNELJOIN", "////", 100, 1, 0x102, 0},
        {"channeljoin", "////", 100, 1, 0x102, 0},  // names match in any capitals
        {"ChannelMessage", "////", 0, 1, 0x20101, 0},
        {"JOIN", "////", 100, 0, 0, 0},             // not an event name
        {"", "////", 100, 0, 0, 0},
        {"NICKMODE", "////", 100, 0, 0, 0},         // a kind scripts cannot subscribe to
        {"PRIVMSG", "///", 100, 0, 0, 0},           // three slashes only
        {"PRIVMSG", "", 100, 0, 0, 0},
        {"PRIVMSG", "a!b@c/#x///", 100, 1, 0x1, 1 | 2},
        {"SERVERNUMERIC", "///311/", 100, 1, 0x6, 8},
        {"SERVERNUMERIC", "/#x/hi/372/trailing/bits", 100, 1, 0x6, 2 | 4 | 8},
        {"NICK", "////", 16000, 1, 0x104, 0},
        {"NICK", "////", 16001, 0, 0, 0},
        {"NICK", "////", -5, 1, 0x104, 0},
    };
    for (const Case& c : cases) {
        const int before = AllRequests();
        EXPECT_EQ(events->AddReaction(c.event, c.filter, c.priority, "Greet"), c.added) << c.event << " " << c.filter;
        if (!c.added) {
            // A refused call must leave no half-made request behind, on this node or on another.
            EXPECT_EQ(AllRequests(), before) << c.event << " " << c.filter;
            continue;
        }
        const std::vector<IRCNotifyRequest> r = Requests(c.code);
        ASSERT_FALSE(r.empty()) << c.event;
        // Ids grow with each request, so the largest one belongs to the reaction just added. The
        // position in the node would not tell, because the node is ordered by priority and some
        // cases share a code.
        const IRCNotifyRequest& last = *std::max_element(r.begin(), r.end(), [](auto& a, auto& b) { return a.m_id < b.m_id; });
        EXPECT_EQ(last.m_flags, c.flags) << c.event << " " << c.filter;
        EXPECT_EQ(last.m_priority, c.priority);
    }
    // The filter's pieces reach the request.
    const std::vector<IRCNotifyRequest> numeric = Requests(0x6);
    // Two cases of the table used SERVERNUMERIC with the same priority. Equal priorities keep the
    // order in which they were added, so index 1 is the one with all the pieces.
    ASSERT_EQ(numeric.size(), 2u);
    EXPECT_EQ(numeric[1].m_numeric, 372);
    EXPECT_EQ(numeric[1].m_channel, "#x");
    EXPECT_EQ(numeric[1].m_text, "hi");
    // Only leading digits make the number; a sign or a letter first gives 0.
    for (auto [piece, number] : {std::pair{"0372x", 372}, {"-5", 0}, {"abc", 0}, {" 12", 0}}) {
        // With priority 0 each new request lands behind the earlier ones at 100 and behind its
        // equals, which is why back() finds it. A piece that gives 0 still sets flag 8: the
        // reaction then filters on numeric 0 instead of accepting all numerics. "0372x" is read as
        // decimal 372 in spite of its leading zero.
        ASSERT_EQ(events->AddReaction("SERVERNUMERIC", CString("///") + piece + "/", 0, "Other"), 1);
        const std::vector<IRCNotifyRequest> r = Requests(0x6);
        EXPECT_EQ(r.back().m_numeric, number) << piece;
        EXPECT_EQ(r.back().m_flags, 8) << piece;
    }
    const std::vector<IRCNotifyRequest> privmsg = Requests(0x1);
    // The two PRIVMSG cases with too few slashes were refused, so only the one with the mask is
    // here.
    ASSERT_EQ(privmsg.size(), 1u);
    EXPECT_EQ(privmsg[0].m_mask.Format(), "a!b@c");
}

TEST_F(ScriptEventTest, EveryKindOfTheTreeButThreeHasAnEventNameThatSelectsItsCode)
{
    int named = 0;
    // Goes down the tree of message kinds and compares the code of each child with what EventCode
    // finds for its name. EventCode is given capitals here, because the scripts' own spelling is
    // evened out before the lookup.
    std::function<void(const IRCNotifyList&)> walk = [&](const IRCNotifyList& node) {
        for (int i = 0; i < node.GetChildCount(); ++i) {
            const CString name = node.GetChildName(i);
            const DWORD code = node.GetChild(i)->GetCode();
            CString upper = name;
            upper.MakeUpper();
            // These kinds exist in the tree, but EventCode must answer 0 for them, which is its
            // answer for an unknown name.
            const bool unnamed = name == "NickMode" || name == "Silence" || name == "Wallops";
            EXPECT_EQ(CScriptEventWnd::EventCode(upper), unnamed ? 0 : code) << name;
            named += unnamed ? 0 : 1;
            walk(*node.GetChild(i));
        }
    };
    walk(MessageTypes());
    // Guards against a tree that comes out empty or cut short, where the loop would pass without
    // comparing anything. Adding a kind to the tree means changing this number too.
    EXPECT_EQ(named, 39);
}

// A result counts only when it has exactly two integers: the first says whether the message goes
// on, the second becomes its handled flag. {1, 1} passes it on as handled and {0, 1} stops it. No
// result, a single integer or three integers all fall back to passing it on unhandled.
TEST_F(ScriptEventTest, TheHandlersResultDecidesWhetherTheMessageGoesOnAndIsMarkedHandled)
{
    struct Case {
        std::vector<int> result;  // empty: the handler leaves no result
        bool passed;
        int handled;
    };
    const Case cases[] = {
        {{}, true, 0}, {{0, 1}, false, 1}, {{1, 0}, true, 0}, {{1, 1}, true, 1}, {{0, 0}, false, 0}, {{0}, true, 0},
        {{0, 1, 0}, true, 0},
    };
    Below below;
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 100, "Greet"), 1);
    for (const Case& c : cases) {
        below.seen.clear();
        Command("Greet").body = [&](COutputBuffer*, CVariable* result) {
            if (!c.result.empty()) SetResult(result, c.result);
        };
        Receive(kChannelMessage);
        // When the message was stopped nobody below can report its flag, so the handled column is
        // not compared for these cases.
        if (!c.passed) {
            EXPECT_TRUE(below.seen.empty()) << c.result.size();
            continue;
        }
        ASSERT_EQ(below.seen.size(), 1u);
        EXPECT_EQ(below.seen[0].handled, c.handled) << c.result.size();
    }
}

TEST_F(ScriptEventTest, AHandlerSeesTheMessageAndWhatItChangesInTheTextIsWhatLaterSubscribersSee)
{
    Below below;
    // The filter has an empty mask, the channel #a, a text and no numeric. At priority 100 the
    // handler runs before Below, so its change to the text is already made when Below looks.
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "/#a/hello there//", 100, "Greet"), 1);
    std::string raw, text;
    Command("Greet").body = [&](COutputBuffer* sink, CVariable*) {
        raw = g_systemVariables->GetStringByName("sSysRawMessage").str();
        text = g_systemVariables->GetStringByName("sSysText").str();
        g_systemVariables->SetStringByName("sSysText", "changed by a script");
        sink->Write(CellText("said from a reaction"));
    };
    Receive(kChannelMessage);
    EXPECT_EQ(raw, kChannelMessage);
    EXPECT_EQ(text, "hello there");
    ASSERT_EQ(below.seen.size(), 1u);
    EXPECT_EQ(below.seen[0].text, "changed by a script");
    // Output of a reaction made through AddReaction goes to the current output pane with the
    // prefix "[/On] ".
    EXPECT_EQ(Shown(), std::vector<std::string>{"[/On] said from a reaction"});
    // The text filter keeps it out of other messages.
    Receive(":bob!b@host PRIVMSG #a :something else");
    EXPECT_EQ(Command("Greet").runs, 1);
}

TEST_F(ScriptEventTest, AnUnknownHandlerSaysSoAndTheMessageGoesOn)
{
    Below below;
    // AddReaction does not check that the word exists. It is looked up at each run, so a script
    // may subscribe a function before defining it, and a wrong name shows only when the event
    // comes.
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 100, "NoSuchWord"), 1);
    Receive(kChannelMessage);
    EXPECT_EQ(Shown(), std::vector<std::string>{"[/On] ! Couldn't find a NoSuchWord command."});
    EXPECT_EQ(below.seen.size(), 1u);
}

TEST_F(ScriptEventTest, OffRemovesEveryReactionOfTheNameInAnyCapitals)
{
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 100, "Greet"), 1);
    ASSERT_EQ(events->AddReaction("CHANNELJOIN", "////", 100, "GREET"), 1);
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 100, "Other"), 1);
    // Removal goes by the word alone, whatever the event: the message reaction and the join
    // reaction both go, which leaves one of three. Each removal must also withdraw its request
    // from the tree, or the window would be called for a reaction it no longer has.
    events->RemoveReaction("gReEt");
    EXPECT_EQ(events->GetReactionCount(), 1);
    EXPECT_EQ(AllRequests(), 1);
    events->RemoveReaction("nothing of that name");
    EXPECT_EQ(events->GetReactionCount(), 1);
    Receive(kChannelMessage);
    EXPECT_EQ(Command("Greet").runs, 0);
    EXPECT_EQ(Command("Other").runs, 1);
}

TEST_F(ScriptEventTest, HandlersMayAddAndRemoveReactionsTheirOwnIncludedDuringADelivery)
{
    Below below;
    // Priority 200 puts Greet ahead of Other at 100, so Greet's body runs while Other is still
    // waiting in the same delivery.
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 200, "Greet"), 1);
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 100, "Other"), 1);
    // The first removes itself and the second, and adds new ones of both names; its parameters
    // do not fit, so the processor goes on using its word after it ran.
    Command("Greet").answer = 0;
    Command("Greet").body = [&](COutputBuffer*, CVariable*) {
        events->RemoveReaction("Greet");
        events->RemoveReaction("Other");
        // Odd values of i add Greet and even ones Other, 25 of each. That many additions make the
        // window's storage grow, so a reference into it held across the run would no longer be
        // valid.
        for (int i = 0; i < 50; ++i) events->AddReaction("CHANNELMESSAGE", "////", 150, i % 2 ? "Greet" : "Other");
    };
    Receive(kChannelMessage);
    EXPECT_EQ(Command("Greet").runs, 1);
    // The cursor was collected before: the removed second reaction is skipped, the new ones
    // wait for the next message.
    EXPECT_EQ(Command("Other").runs, 0);
    EXPECT_EQ(below.seen.size(), 1u);
    Command("Greet").body = nullptr;
    Command("Greet").answer = 1;
    Receive(kChannelMessage);
    // The one run from the first message plus 25 new reactions gives 26. Other had no run before,
    // so it has 25.
    EXPECT_EQ(Command("Greet").runs, 26);
    EXPECT_EQ(Command("Other").runs, 25);
}

TEST_F(ScriptEventTest, AReactionThatSetsItselfOffAgainAndAgainStopsAtTheNestingLimit)
{
    Below below;
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 100, "Greet"), 1);
    // Its own line comes back through the subscribers at once, as a channel window's does.
    Command("Greet").body = [&](COutputBuffer*, CVariable*) {
        // Classify turns the raw line into a message of its proper kind, and SendMessage delivers
        // it before returning. Each run therefore starts the next one from inside itself.
        CIRCMessage own;
        own.m_raw = kChannelMessage;
        CIRCMessage* message = own.Classify();
        ASSERT_NE(message, nullptr);
        ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(message), 0);
    };
    Receive(kChannelMessage);
    // With the limit at 16, the received message and the first 15 sent by the body each run Greet.
    // The 16th run sends a 17th message, for which Greet is refused. That one refusal prints the
    // only line, and Below sees all 17 messages.
    EXPECT_EQ(Command("Greet").runs, CScriptEventWnd::MaxNesting);
    const std::vector<std::string> shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(shown[0].find("nested 16 deep: Greet was not run"), std::string::npos) << shown[0];
    // Every message still reached the subscribers below.
    EXPECT_EQ(below.seen.size(), size_t(CScriptEventWnd::MaxNesting + 1));
    // And the next one is served as before.
    Command("Greet").body = nullptr;
    // Shows that the nesting count came back down to zero as the runs returned. If it stayed up,
    // the reaction would be refused from now on.
    Receive(kChannelMessage);
    EXPECT_EQ(Command("Greet").runs, CScriptEventWnd::MaxNesting + 1);
}

TEST_F(ScriptEventTest, AReactionRunInsideAnotherLeavesTheOuterHandlersVariablesAsTheyWere)
{
    Below below;
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 100, "Greet"), 1);
    int depth = 0;
    std::string senderAfter, textAfter;
    Command("Greet").body = [&](COutputBuffer*, CVariable*) {
        // The same body serves both levels. The first call finds depth 0 and goes on as the outer
        // handler, while the nested call finds 1, changes the text and returns.
        if (depth++ > 0) {
            g_systemVariables->SetStringByName("sSysText", "inner, changed");
            return;
        }
        g_systemVariables->SetStringByName("sSysText", "outer, changed");
        // Another message arrives while this handler runs (its own line, or a server line
        // served while it waits for the user).
        CIRCMessage inner;
        inner.m_raw = ":carol!c@elsewhere PRIVMSG #a :inner";
        ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(inner.Classify()), 0);
        // Running a reaction fills the system variables from its message, so the nested run
        // overwrote them with carol's. They must be put back when it returns, including the text
        // the outer handler had changed itself, or that change would be lost or end up on the
        // wrong message.
        senderAfter = g_systemVariables->GetStringByName("sSysSenderNick").str();
        textAfter = g_systemVariables->GetStringByName("sSysText").str();
    };
    Receive(kChannelMessage);
    EXPECT_EQ(senderAfter, "bob");
    EXPECT_EQ(textAfter, "outer, changed");
    ASSERT_EQ(below.seen.size(), 2u);
    // The inner message arrives first, because the outer one is held until its handler has
    // returned.
    EXPECT_EQ(below.seen[0].text, "inner, changed");
    EXPECT_EQ(below.seen[1].text, "outer, changed");
}

// Script timers, with the clock driven by the test.
class ScriptTimerTest : public ScriptEventTest {
protected:
    // The base constructor has already opened the event window on the real clock. Timers are added
    // only in the test bodies, so their due times all count from the frozen value.
    ScriptTimerTest() { ClockForTests::Freeze(1000000); }
    ~ScriptTimerTest() override { ClockForTests::Release(); }

    void Run(ULONGLONG ms)
    {
        // Time moves in steps of 50 ms with one tick after each, much as a running message loop
        // would see it. A length that is no multiple of 50 is rounded up. The clock stays where it
        // is between calls, so several calls add up.
        for (ULONGLONG t = 0; t < ms; t += 50) {
            ClockForTests::Advance(50);
            g_timer->Tick();
        }
    }
};

TEST_F(ScriptTimerTest, ATimerRunsItsWordEveryPeriodWithItsPrefixUntilOffTimerInOtherCapitals)
{
    int lines = 0;
    Command("Greet").body = [&](COutputBuffer* sink, CVariable*) {
        CString text;
        text.Format("tick %d", ++lines);
        sink->Write(CellText(text));
    };
    ASSERT_EQ(events->AddTimer(2, "Greet"), 1);
    // A timer runs on the first tick after its due time, not on the tick that meets it exactly.
    // Nothing happens at 2000, and the first run comes at 2050.
    Run(2000);
    EXPECT_EQ(Command("Greet").runs, 0);
    Run(50);
    EXPECT_EQ(Command("Greet").runs, 1);
    // The clock now stands at 6050 and the third run has happened. The 50 ms by which a run comes
    // late are not added to the next period, otherwise the runs would fall at 2050, 4100 and 6150.
    Run(4000);
    EXPECT_EQ(Command("Greet").runs, 3);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"[/OnTimer] tick 1", "[/OnTimer] tick 2", "[/OnTimer] tick 3"}));
    events->RemoveTimer("GREET");
    EXPECT_EQ(events->GetTimerCount(), 0);
    Run(10000);
    EXPECT_EQ(Command("Greet").runs, 3);
}

TEST_F(ScriptTimerTest, PeriodsBelowOneSecondAreRefused)
{
    // A period of 0 would be due at each tick and a negative one would lie in the past. AddTimer
    // answers 0 and keeps no entry instead of raising the value to 1.
    for (int seconds : {0, -1, -5, INT_MIN}) {
        EXPECT_EQ(events->AddTimer(seconds, "Greet"), 0) << seconds;
    }
    EXPECT_EQ(events->GetTimerCount(), 0);
    Run(1000);
    EXPECT_EQ(Command("Greet").runs, 0);
}

TEST_F(ScriptTimerTest, TimerIdsCountUpNeverComeBackAndSkipTheMillisecondId)
{
    ASSERT_EQ(events->AddTimer(1, "Greet"), 1);
    ASSERT_EQ(events->AddTimer(1, "Other"), 1);
    EXPECT_EQ(events->GetTimerIds(), (std::vector<int>{1, 2}));
    // Id 1 is free again after this, but the next timer gets 3. A tick still under way for a
    // removed timer can therefore not be taken for a newer one.
    events->RemoveTimer("Greet");
    ASSERT_EQ(events->AddTimer(1, "Greet"), 1);
    EXPECT_EQ(events->GetTimerIds(), (std::vector<int>{2, 3}));
    events->RemoveTimer("Greet");
    events->RemoveTimer("Other");
    // Uses up ids with a throwaway timer until it holds the one just below Timer::Milliseconds.
    // The loop ends with that timer still set, so it is removed after the loop.
    while (events->AddTimer(1, "Spin") && events->GetTimerIds().back() < int(Timer::Milliseconds) - 1)
        events->RemoveTimer("Spin");
    events->RemoveTimer("Spin");
    ASSERT_EQ(events->AddTimer(5, "Greet"), 1);
    // Timer::Milliseconds has a special meaning to Timer and is passed over. Had it been given
    // out, the period of 5 would mean 5 ms and Greet would run at the first 50 ms step.
    EXPECT_EQ(events->GetTimerIds(), std::vector<int>{int(Timer::Milliseconds) + 1});
    // So its period is seconds, not milliseconds.
    Run(5000);
    EXPECT_EQ(Command("Greet").runs, 0);
    Run(50);
    EXPECT_EQ(Command("Greet").runs, 1);
}

TEST_F(ScriptTimerTest, HandlersMayAddAndRemoveTimersTheirOwnIncludedDuringATick)
{
    ASSERT_EQ(events->AddTimer(1, "Greet"), 1);
    // Two timers with the same word are two separate entries, each with its own id, and
    // RemoveTimer takes both.
    ASSERT_EQ(events->AddTimer(1, "Greet"), 1);
    ASSERT_EQ(events->AddTimer(1, "Other"), 1);
    // Its parameters do not fit, so the processor goes on using its word after it ran.
    Command("Greet").answer = 0;
    Command("Greet").body = [&](COutputBuffer*, CVariable*) {
        events->RemoveTimer("Greet");
        events->RemoveTimer("Other");
        for (int i = 0; i < 20; ++i) events->AddTimer(1, "Other");
    };
    // Greet runs at 1050 and adds 20 timers that are due at 2050. The second call ends at 2100,
    // just past that, so each of them has run once.
    Run(1050);
    // The first run removed the second entry of its name before that one's turn came.
    EXPECT_EQ(Command("Greet").runs, 1);
    EXPECT_EQ(events->GetTimerCount(), 20);
    Run(1050);
    EXPECT_EQ(Command("Other").runs, 20);
}

TEST_F(ScriptTimerTest, ATimerWhoseRunWaitsIsNotRunAgainUntilThatRunReturns)
{
    int other = 0;
    Command("Other").body = [&](COutputBuffer*, CVariable*) { ++other; };
    // The first run waits (as for an answer) while the loop goes on ticking for three periods.
    Command("Greet").body = [&](COutputBuffer*, CVariable*) {
        // Only the first run waits. It calls Run from inside a tick, so Tick has to cope with
        // being entered again while a window timer is still being served.
        if (Command("Greet").runs == 1) Run(3000);
    };
    ASSERT_EQ(events->AddTimer(1, "Greet"), 1);
    ASSERT_EQ(events->AddTimer(1, "Other"), 1);
    Run(1050);
    EXPECT_EQ(Command("Greet").runs, 1);
    // Other timers went on meanwhile.
    EXPECT_EQ(other, 4);
    // At 4050 the nested loop has passed the due times 1000, 2000, 3000 and 4000, which makes four
    // runs of Other. The periods Greet missed while it waited are not made up: it runs once in the
    // following second.
    Run(1000);
    EXPECT_EQ(Command("Greet").runs, 2);
}

TEST_F(ScriptTimerTest, TheTimersDieWithTheWindow)
{
    ASSERT_EQ(events->AddTimer(1, "Greet"), 1);
    ASSERT_EQ(events->AddTimer(3, "Other"), 1);
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 100, "Greet"), 1);
    events->DestroyWindow();
    // Ids start at 1 for a new window, so 1 and 2 are the two timers set above. They must be gone
    // from g_timer as well, since it would otherwise go on calling a window handle that no longer
    // exists.
    EXPECT_FALSE(g_timer->HasWindowTimer(eventWindow, 1));
    EXPECT_FALSE(g_timer->HasWindowTimer(eventWindow, 2));
    EXPECT_EQ(AllRequests(), 0);
    EXPECT_EQ(ScriptEventWindow, nullptr);
    Run(5000);
    Receive(kChannelMessage);
    EXPECT_EQ(Command("Greet").runs, 0);
    EXPECT_EQ(Command("Other").runs, 0);
}

}  // namespace

namespace {

// Stored reactions, delivered through the same window.
class StoredReactionTest : public ScriptEventTest {
protected:
    ReactionList& List() { return *g_state.userPrefs->GetReactions(); }

    // Appends a reaction and subscribes the whole list again, which is how a changed list takes
    // effect. The fields are set first, because Subscribe builds the request from them. The list
    // owns the reaction, so the pointer is good only until that entry is removed.
    Reaction* AddStored(const char* action, DWORD code, int active = 1)
    {
        Reaction* r = List().Add(-1);
        r->m_action = action;
        r->m_eventCode = code;
        r->m_active = active;
        List().Subscribe();
        return r;
    }
};

// A stored line has nine fields divided by character 1: active, owner, action, event code, flags,
// channel, text, mask and numeric. Owner, code and flags are written as eight hexadecimal digits,
// the numeric in decimal.
TEST_F(StoredReactionTest, TheStoredFormReadsBackFieldForField)
{
    struct Case {
        const char* text;
        int active;
        unsigned owner;
        const char* action;
        DWORD code;
        int flags;
        const char* channel;
        const char* filterText;
        const char* mask;
        int numeric;
        const char* written;  // null: the text itself
    };
    // The literals are split after "\x01" wherever a hexadecimal digit follows. A hex escape takes
    // in as many such digits as it finds, so "\x010bad" would not be character 1 followed by
    // "0bad".
    const Case cases[] = {
        {"1\x01" "0badf00d\x01Greet\x01" "00020101\x01" "00000006\x01#a\x01hi\x01*!*@*\x01" "372", 1, 0x0badf00d, "Greet",
         0x20101, 6, "#a", "hi", "*!*@*", 372, nullptr},
        {"0\x01" "00000000\x01/msg #a hi %sN%\x01" "00000102\x01" "00000000\x01\x01\x01\x01" "0", 0, 0, "/msg #a hi %sN%",
         0x102, 0, "", "", "", 0, nullptr},
        // The last field is the rest of the line, separators and all.
        {"1\x01" "00000001\x01" "f\x01" "00000006\x01" "00000008\x01\x01\x01\x01" "311\x01x", 1, 1, "f", 6, 8, "", "", "",
         311, "1\x01" "00000001\x01" "f\x01" "00000006\x01" "00000008\x01\x01\x01\x01" "311"},
        // A damaged line keeps what it has; the rest is empty or zero.
        {"1\x01" "00000002\x01Greet", 1, 2, "Greet", 0, 0, "", "", "", 0,
         "1\x01" "00000002\x01Greet\x01" "00000000\x01" "00000000\x01\x01\x01\x01" "0"},
        {"", 0, 0, "", 0, 0, "", "", "", 0, "0\x01" "00000000\x01\x01" "00000000\x01" "00000000\x01\x01\x01\x01" "0"},
    };
    for (const Case& c : cases) {
        Reaction r;
        r.Parse(c.text);
        EXPECT_EQ(r.m_active, c.active) << c.text;
        EXPECT_EQ(r.m_owner, c.owner) << c.text;
        EXPECT_EQ(r.m_action, c.action) << c.text;
        EXPECT_EQ(r.m_eventCode, c.code) << c.text;
        EXPECT_EQ(r.m_flags, c.flags) << c.text;
        EXPECT_EQ(r.m_channel, c.channel) << c.text;
        EXPECT_EQ(r.m_text, c.filterText) << c.text;
        EXPECT_EQ(r.m_mask, c.mask) << c.text;
        EXPECT_EQ(r.m_numeric, c.numeric) << c.text;
        // Writing always gives the full form. Input that was cut short or had something after the
        // numeric comes back with all nine fields and without the surplus.
        EXPECT_EQ(r.Serialise(), c.written ? c.written : c.text);
    }
}

TEST_F(StoredReactionTest, ListRowsShowActiveOwnerActionEventAndTheFiltersThatAreSet)
{
    Reaction* a = List().Add(-1);
    a->Parse("1\x01" "00000000\x01Greet\x01" "00020101\x01" "0000000f\x01#a\x01hi\x01*!*@x\x01" "372");
    Reaction* b = List().Add(-1);
    b->Parse("0\x01" "00000000\x01/echo\x01" "00000102\x01" "00000000\x01#ignored\x01\x01\x01" "5");
    // Position 0 puts this one in front, so the two added before it move to rows 1 and 2.
    Reaction* c = List().Add(0);
    c->Parse("1\x01" "00000000\x01x\x01" "00000999\x01" "00000000\x01\x01\x01\x01" "0");
    ASSERT_EQ(List().GetCount(), 3);
    // Flags 0000000f switch all four filters on, and the row lists them as channel, mask, text and
    // numeric. Row 2 has a channel and a numeric stored but flags 0, so only the three blanks
    // between the filters remain. Owner 0 belongs to no module here, which gives "<invalid>".
    EXPECT_EQ(List().Row(1), "Yes\t<invalid>\tGreet\tChannelMessage\t#a *!*@x hi 372");
    EXPECT_EQ(List().Row(2), "No\t<invalid>\t/echo\tChannelJoin\t   ");
    // A code that names no kind gets no name.
    EXPECT_EQ(List().Row(0), "Yes\t<invalid>\tx\t\t   ");
}

TEST_F(StoredReactionTest, AMissingEntryIsSkippedWithOneWarningAndTheRestLoadAndSave)
{
    CWinApp* app = AfxGetApp();
    // Count promises four entries, but 00000001 is not written. Loading has to step over the gap
    // instead of stopping at it.
    app->WriteProfileInt("Reactions", "Count", 4);
    app->WriteProfileString("Reactions", "00000000", "1\x01" "00000000\x01" "First\x01" "00000102\x01" "0\x01\x01\x01\x01" "0");
    app->WriteProfileString("Reactions", "00000002", "1\x01" "00000000\x01" "Third\x01" "00000102\x01" "0\x01\x01\x01\x01" "0");
    app->WriteProfileString("Reactions", "00000003", "1\x01" "00000000\x01" "Fourth\x01" "00000102\x01" "0\x01\x01\x01\x01" "0");
    boxes.ExpectBox(IDOK);
    {
        ReactionList loaded;
        ASSERT_EQ(boxes.Shown().size(), 1u);
        EXPECT_EQ(boxes.Shown()[0].text, "There was a problem loading reactions settings from the registry - some of "
                                         "the reactions that were set up appear to have been lost.");
        ASSERT_EQ(loaded.GetCount(), 3);
        EXPECT_EQ(loaded.At(0)->m_action, "First");
        EXPECT_EQ(loaded.At(1)->m_action, "Third");
        EXPECT_EQ(loaded.At(2)->m_action, "Fourth");
        loaded.Save();
    }
    // Saving numbers the entries without gaps: Fourth moves from 00000003 to 00000002 and Count
    // drops to 3. The flags read as "0" are written with eight digits.
    EXPECT_EQ(app->GetProfileInt("Reactions", "Count", 0), 3u);
    EXPECT_EQ(app->GetProfileString("Reactions", "00000002", ""),
              "1\x01" "00000000\x01" "Fourth\x01" "00000102\x01" "00000000\x01\x01\x01\x01" "0");
    // The old last entry has to be deleted as well. The default "gone" coming back shows that the
    // value no longer exists.
    EXPECT_EQ(app->GetProfileString("Reactions", "00000003", "gone"), "gone");
    // Loaded again, nothing is missing and nothing is said.
    ReactionList again;
    EXPECT_EQ(again.GetCount(), 3);
    EXPECT_EQ(boxes.Shown().size(), 1u);
}

TEST_F(StoredReactionTest, AnEmptySectionLoadsAnEmptyListSilently)
{
    // Without a Count value there is nothing that could be missing, so a first start shows no
    // warning.
    ReactionList empty;
    EXPECT_EQ(empty.GetCount(), 0);
    EXPECT_TRUE(boxes.Shown().empty());
}

TEST_F(StoredReactionTest, ResubscribingTheListLeavesTheScriptReactionsAlone)
{
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 100, "Other"), 1);
    AddStored("Greet", 0x20101);
    List().Subscribe();
    List().Subscribe();
    // Subscribe has run three times, once of them in AddStored. It must withdraw the list's own
    // earlier requests before making new ones, or Greet would run three times for one message. The
    // request made by the script must not be among those withdrawn.
    EXPECT_EQ(AllRequests(), 2);
    Receive(kChannelMessage);
    EXPECT_EQ(Command("Greet").runs, 1);
    EXPECT_EQ(Command("Other").runs, 1);
}

TEST_F(StoredReactionTest, StoredAndScriptReactionsRunInPriorityOrderAndInactiveOnesNever)
{
    std::vector<std::string> order;
    Command("Greet").body = [&](COutputBuffer* sink, CVariable*) {
        order.push_back("stored");
        sink->Write(CellText("from the list"));
    };
    Command("Other").body = [&](COutputBuffer*, CVariable*) { order.push_back("script"); };
    AddStored("Other", 0x20101, 0);  // inactive: skipped, and it stops nothing
    AddStored("Greet", 0x20101);
    // Priority 10001 puts the script's reaction ahead of the stored ones. If the inactive stored
    // reaction ran too, "script" would appear twice in order, because both use the word Other.
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 10001, "Other"), 1);
    Below below;
    Receive(kChannelMessage);
    EXPECT_EQ(order, (std::vector<std::string>{"script", "stored"}));
    // Output of a stored reaction carries the prefix "[Reaction] ", which tells it apart from one
    // made with On.
    EXPECT_EQ(Shown(), std::vector<std::string>{"[Reaction] from the list"});
    EXPECT_EQ(below.seen.size(), 1u);
}

TEST_F(StoredReactionTest, ACommandLineReactionRunsAsTypedAndAlwaysPassesTheMessageOn)
{
    // An action that begins with a slash is a command line. Names between percent signs are
    // replaced before it runs, so %sSysText% becomes "hello there". An action without the slash is
    // the name of a function.
    AddStored("/Other heard %sSysText%", 0x20101);
    // Whatever the command leaves as its result.
    Command("Other").body = [](COutputBuffer* sink, CVariable* result) {
        sink->Write(CellText("ran"));
        // For a function this result would stop the message, as the next test shows. For a command
        // line it is ignored, since commands leave results that were not meant as an answer to an
        // event.
        SetResult(result, {0, 1});
    };
    Below below;
    Receive(kChannelMessage);
    EXPECT_EQ(Command("Other").argument, "heard hello there");
    EXPECT_EQ(Shown(), std::vector<std::string>{"[Reaction] ran"});
    EXPECT_EQ(below.seen.size(), 1u);
}

TEST_F(StoredReactionTest, AFunctionReactionStopsTheDeliveryAsItsResultSays)
{
    AddStored("Greet", 0x20101);
    Command("Greet").body = [](COutputBuffer*, CVariable* result) { SetResult(result, {0, 1}); };
    Below below;
    Receive(kChannelMessage);
    EXPECT_EQ(Command("Greet").runs, 1);
    EXPECT_TRUE(below.seen.empty());
}

TEST_F(StoredReactionTest, ACodeThatNamesNoKindIsRefusedWithALineNeverABox)
{
    // Besides 0 and numbers far outside the tree, the codes include some that look like real ones
    // but name no node.
    for (DWORD code : {DWORD(0), DWORD(0x999), DWORD(0x10001), DWORD(0xFFFFFFFF), DWORD(0x0E)}) {
        notes.clear();
        Reaction* r = AddStored("Greet", code);
        EXPECT_EQ(r->m_requestId, 0) << code;
        ASSERT_EQ(notes.size(), 1u) << code;
        EXPECT_NE(notes[0].find("is not an IRC event type"), std::string::npos) << notes[0];
        // The refused reaction has to leave the list before the next round. AddStored subscribes
        // the whole list, so a reaction left over would add a second note and break the count of
        // one.
        List().Remove(List().GetCount() - 1);
    }
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(AllRequests(), 0);
    for (DWORD code : {DWORD(0x1), DWORD(0x20101), DWORD(0x90201), DWORD(0x407)})
        EXPECT_TRUE(IsMessageType(code)) << code;
}

TEST_F(StoredReactionTest, RemovingAModulesReactionsWithdrawsTheirSubscriptions)
{
    // The owner is set after subscribing, which does no harm here: the request depends on the
    // event and the filters, and RemoveModuleReactions compares m_owner at the time it is called.
    AddStored("Greet", 0x20101)->m_owner = 7;
    AddStored("Other", 0x20101)->m_owner = 8;
    AddStored("Greet", 0x102)->m_owner = 7;
    EXPECT_EQ(AllRequests(), 3);
    // Takes out the first and the third entry, which also tests that removing one while going
    // through the list does not skip another.
    List().RemoveModuleReactions(7);
    EXPECT_EQ(List().GetCount(), 1);
    EXPECT_EQ(AllRequests(), 1);
    Receive(kChannelMessage);
    EXPECT_EQ(Command("Greet").runs, 0);
    EXPECT_EQ(Command("Other").runs, 1);
}

// The commands, run through the processor as scripts call them.
class EventCommandTest : public ScriptEventTest {
protected:
    // The result a script would get, and the lines printed.
    std::pair<CVariable, std::vector<std::string>> Call(const char* word, const char* arguments)
    {
        // The "/x " in front stands in for a command word, so that SplitWords treats the arguments
        // as it would on a typed line. Dispatch gets the real word separately and the words from
        // the second one on.
        std::vector<CVariable> words = CommandProcessor::SplitWords(CString("/x ") + arguments);
        // Collects the printed lines without formatting and apart from the pane, so Shown() stays
        // empty for calls made this way.
        struct Sink : COutputBuffer {
            void Write(CellText line) override { lines.push_back(line.GetPlainText().str()); }
            std::vector<std::string> lines;
        } sink;
        CVariable result;
        g_commandProcessor->Dispatch(word, words.data() + 1, "", "", &sink, &result);
        return {result, sink.lines};
    }
    // The line the processor prints when a command answers that its parameters did not fit. A test
    // that finds it knows that the command refused the call, not that the event window did.
    static std::string Usage(const char* word)
    {
        return std::string("! Command ") + word + " received incorrect parameters - (Script command, see help)";
    }
};

TEST_F(EventCommandTest, OnTakesFunctionEventPriorityAndFilterAndAnswersOneOrZero)
{
    struct Case {
        const char* arguments;
        // 1 and 0 are the values handed to the script. -1 marks arguments that don't parse, where
        // the usage line is expected and no result is compared.
        int result;
    };
    const Case cases[] = {
        {"Greet channeljoin 100 ////", 1}, {"Greet CHANNELJOIN 16000 ////", 1}, {"Greet privmsg -5 ////", 1},
        {"Greet JOIN 100 ////", 0},       {"Greet channeljoin 16001 ////", 0}, {"Greet channeljoin 100 ///", 0},
        // The old order, event first, names no event.
        {"channeljoin //// 100 Greet", 0},
        {"Greet channeljoin x ////", -1},
    };
    int added = 0;
    for (const Case& c : cases) {
        auto [result, lines] = Call("On", c.arguments);
        if (c.result < 0) {
            EXPECT_EQ(lines, std::vector<std::string>{Usage("On")}) << c.arguments;
            continue;
        }
        EXPECT_TRUE(lines.empty()) << c.arguments;
        EXPECT_EQ(result.GetTypeString(), "i") << c.arguments;
        EXPECT_EQ(result.GetInteger(), c.result) << c.arguments;
        added += c.result;
    }
    // The three accepted cases are all for Greet, so the single Off that follows must bring the
    // count to 0.
    EXPECT_EQ(events->GetReactionCount(), added);
    EXPECT_EQ(Call("Off", "GREET").second, std::vector<std::string>{});
    EXPECT_EQ(events->GetReactionCount(), 0);
}

TEST_F(EventCommandTest, OnTimerRefusesPeriodsBelowOneAndOffTimerStopsEveryTimerOfTheName)
{
    // The period comes first and the word second. A number below 1 gets the same usage line as
    // something that is no number, whereas On reports a refused event through its result.
    for (const char* arguments : {"0 Greet", "-5 Greet", "x Greet"}) {
        EXPECT_EQ(Call("OnTimer", arguments).second, std::vector<std::string>{Usage("OnTimer")}) << arguments;
    }
    EXPECT_EQ(events->GetTimerCount(), 0);
    EXPECT_TRUE(Call("OnTimer", "5 Greet").second.empty());
    EXPECT_TRUE(Call("OnTimer", "1 greet").second.empty());
    EXPECT_EQ(events->GetTimerCount(), 2);
    EXPECT_TRUE(Call("OffTimer", "GrEeT").second.empty());
    EXPECT_EQ(events->GetTimerCount(), 0);
    // Stopping a name that has no timers is no error and prints nothing.
    EXPECT_TRUE(Call("OffTimer", "nothing").second.empty());
}

TEST_F(EventCommandTest, BlanksAroundAKeyAreNoPartOfIt)
{
    COutputBuffer nowhere;
    // ProcessLine takes the whole line as a user types it, including the blanks that Call would
    // leave to SplitWords.
    const auto type = [&](const char* line) { g_commandProcessor->ProcessLine(line, "", "", &nowhere); };
    // Typed with a blank at the end, as is easily done.
    type("/On Greet channelmessage 100 ////");
    // If the trailing blank stayed in the key, "Greet " would match no reaction and the count
    // would remain 1.
    type("/Off Greet ");
    EXPECT_EQ(events->GetReactionCount(), 0);
    ClockForTests::Freeze(1000000);
    type("/OnTimer 1 Greet  ");
    ASSERT_EQ(events->GetTimerCount(), 1);
    ClockForTests::Advance(1050);
    g_timer->Tick();
    ClockForTests::Release();
    EXPECT_EQ(Command("Greet").runs, 1);
    // A word kept with its blanks would not be found when the timer ran, and the pane would show a
    // line saying so.
    EXPECT_EQ(Shown(), std::vector<std::string>{});
    type("/OffTimer Greet");
    EXPECT_EQ(events->GetTimerCount(), 0);
}

TEST_F(EventCommandTest, WithoutTheEventWindowTheCommandsDoNothingQuietly)
{
    // The command words stay registered while their window is gone, so each has to check
    // ScriptEventWindow before using it.
    events->DestroyWindow();
    ASSERT_EQ(ScriptEventWindow, nullptr);
    for (auto [word, arguments] : {std::pair{"On", "Greet channeljoin 100 ////"}, {"Off", "Greet"},
                                   {"OnTimer", "5 Greet"}, {"OffTimer", "Greet"}})
        EXPECT_TRUE(Call(word, arguments).second.empty()) << word;
}

}  // namespace

namespace {

// The text-window commands find their windows through the switch bar.
class TextWindowCommandTest : public EventCommandTest {
protected:
    TextWindowCommandTest()
    {
        frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        bar = new CSwitchBarWnd;
        EXPECT_TRUE(bar->Create(frame));
    }
    // The frame goes here, before the bar object that belongs to it is deleted. Pending messages
    // are handled in between, because text windows close through posted messages. The base
    // destructor finds the frame gone and leaves it alone.
    ~TextWindowCommandTest() override
    {
        if (::IsWindow(frameWindow)) frame->DestroyWindow();
        PumpPending();
        delete bar;
    }
    // Null both when the name is unknown and when the window of that name is of another class.
    CTextWindow* Find(const char* name) const { return dynamic_cast<CTextWindow*>(g_switchBar->FindTextWindow(name)); }

    CSwitchBarWnd* bar = nullptr;
};

TEST_F(TextWindowCommandTest, AScriptOpensWritesToAndClosesItsTextWindowByName)
{
    // The words are the name, the title, the command run when the window closes and the one that
    // gives it an input line.
    EXPECT_TRUE(Call("WndTextNew", "status Status-of-things Greet Other").second.empty());
    CTextWindow* window = Find("status");
    ASSERT_NE(window, nullptr);
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, "Status-of-things");
    EXPECT_NE(window->GetInput(), nullptr);

    // The literal is split after the second character 2, and after the first as well, because the
    // b of "bold" would count as a hexadecimal digit. PaneLines returns the text without the
    // formatting.
    EXPECT_TRUE(Call("WndTextWrite", "status \x02" "bold\x02 and plain").second.empty());
    EXPECT_EQ(PaneLines(*window->GetPane()), std::vector<std::string>{"bold and plain"});
    // Closing is posted: a write before the loop gets to it still finds the window.
    EXPECT_TRUE(Call("WndTextClose", "status").second.empty());
    EXPECT_TRUE(Call("WndTextWrite", "status still here").second.empty());
    // Both writes are there, so the window stays fully usable until its posted close is handled.
    EXPECT_EQ(PaneLines(*window->GetPane()).size(), 2u);
    PumpPending();
    EXPECT_EQ(Find("status"), nullptr);
    EXPECT_EQ(Call("WndTextWrite", "status gone").second,
              std::vector<std::string>{"Attempt to WndTextWrite with a window that doesn't exist."});
    EXPECT_EQ(Call("WndTextClose", "status").second,
              std::vector<std::string>{"Attempt to WndTextClose with a window that doesn't exist."});
    // The close command ran once, as the window went.
    EXPECT_EQ(Command("Greet").runs, 1);
    EXPECT_EQ(Call("WndTextClose", "").second, std::vector<std::string>{Usage("WndTextClose")});
}

TEST_F(EventCommandTest, GetStringAnswersTheTextOrNothingAndServerLinesGoOnMeanwhile)
{
    HeadlessDialogs dialogs;
    // The line below is posted, not sent, so it waits in the queue until the dialog's own message
    // loop fetches it. Other having run by the time the dialog is driven proves that GetString
    // keeps serving the network while it waits.
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 100, "Other"), 1);
    ::PostMessage(g_state.networkWnd, UM_ReceivedLine, reinterpret_cast<WPARAM>(new CString(kChannelMessage)), 0);
    // Stays -1 if the dialog never came up, which differs from a dialog during which no handler
    // ran.
    int runsWhileAsking = -1;
    dialogs.ExpectDialog("Input request", [&](DialogDriver& d) {
        runsWhileAsking = Command("Other").runs;
        EXPECT_EQ(d.Text(1162), "Your favourite colour?");
        d.SetText(1161, "blue, no, yellow");
        d.Click(IDOK);
    });
    auto [answer, lines] = Call("GetString", "Your favourite colour?");
    EXPECT_EQ(runsWhileAsking, 1);
    EXPECT_TRUE(lines.empty());
    EXPECT_EQ(answer.GetTypeString(), "s");
    // The answer is one string, commas and blanks included.
    EXPECT_EQ(answer.GetString(), "blue, no, yellow");

    dialogs.ExpectDialog("Input request", [](DialogDriver& d) {
        d.SetText(1161, "never sent");
        d.Click(IDCANCEL);
    });
    auto [cancelled, none] = Call("GetString", "Anything?");
    // Cancelling gives an empty string and not a result without a type, so a script can use the
    // answer as text in both cases.
    EXPECT_EQ(cancelled.GetTypeString(), "s");
    EXPECT_EQ(cancelled.GetString(), "");
}

}  // namespace

namespace {

// The reactions page on a sheet of its own, worked through its controls as the user would, over
// the stored list of the preferences and a "User" module.
class ReactionsPageTest : public ScriptEventTest {
protected:
    using P = CScriptReactions;

    ReactionsPageTest()
    {
        // The page's tip was dismissed before.
        AfxGetApp()->WriteProfileInt(COneShotDialog::kSection, "61224", 1);
        // FindByName only looks up a module that the preferences own. The second module is there
        // to show that the page works on the chosen one and leaves others alone.
        user = modules.FindByName("User");
        other = modules.CreateModule("Other.KestrinModule");
        other->SetName("Tools");
        host.CreateEx(0, nullptr, "host", WS_POPUP, 0, 0, 700, 500, nullptr, 0);
        // The page has to be in the sheet before the sheet is created, so that its window exists
        // when the constructor ends.
        sheet.AddPage(&page);
        EXPECT_TRUE(sheet.Create(&host, WS_CHILD | WS_VISIBLE, 0));
        EXPECT_NE(page.m_hWnd, nullptr);
    }
    ~ReactionsPageTest() override
    {
        // The windows go before the members do. The sheet is a child of host and is destroyed
        // first, while both objects are still whole.
        if (::IsWindow(sheet.m_hWnd)) sheet.DestroyWindow();
        host.DestroyWindow();
    }

    ReactionList& List() { return *g_state.userPrefs->GetReactions(); }
    DialogDriver Driver() { return DialogDriver(page.m_hWnd); }
    std::vector<std::string> Rows()
    {
        std::vector<std::string> rows;
        for (const CString& item : Driver().Items(P::kList)) rows.push_back(item.str());
        return rows;
    }
    // A new reaction for a channel message, ready to fire.
    void AddGreetReaction()
    {
        // The new reaction becomes the selected one, so the edits that follow go to it. It starts
        // out disabled, and one click on the button switches it on. Apply is left to the caller,
        // because some tests look at the time before it.
        DialogDriver d = Driver();
        d.Click(P::kAdd);
        d.SetText(P::kAction, "Greet");
        d.SelectTreeItem(P::kTree, "ChannelMessage");
        d.Click(P::kEnable);
    }

    // The preferences' list, which holds "User" from the start.
    ModuleControl& modules = *g_state.userPrefs->GetModules();
    ScriptModule* user = nullptr;
    ScriptModule* other = nullptr;
    CWnd host;
    // The sheet goes first: it still looks at its pages as it goes.
    CScriptReactions page;
    CPropertySheet sheet{"Scripting"};
};

TEST_F(ReactionsPageTest, AReactionMadeOnThePageFiresAfterApply)
{
    AddGreetReaction();
    DialogDriver d = Driver();
    d.Click(P::kChannelCheck);
    d.SetText(P::kChannel, "#a");
    EXPECT_EQ(d.Text(P::kEnable), "Disable");
    Receive(kChannelMessage);
    EXPECT_EQ(Command("Greet").runs, 0) << "not subscribed before Apply";
    d.Click(P::kApply);
    // The owner User was filled in by the page. Only the channel filter is set, so the three
    // blanks that separate the filters trail behind it.
    EXPECT_EQ(Rows(), std::vector<std::string>{"Yes\tUser\tGreet\tChannelMessage\t#a   "});
    Receive(kChannelMessage);
    Receive(":bob!b@host PRIVMSG #elsewhere :hello");
    EXPECT_EQ(Command("Greet").runs, 1);
    EXPECT_TRUE(boxes.Shown().empty());
    // Disabled, it is still subscribed but does not run.
    d.Click(P::kEnable);
    d.Click(P::kApply);
    Receive(kChannelMessage);
    EXPECT_EQ(Command("Greet").runs, 1);
    EXPECT_EQ(Rows()[0].rfind("No\t", 0), 0u);
}

TEST_F(ReactionsPageTest, ApplyingThePageLeavesReactionsMadeWithOnRunning)
{
    ASSERT_EQ(events->AddReaction("CHANNELMESSAGE", "////", 100, "Other"), 1);
    AddGreetReaction();
    // Apply subscribes the stored list again. The second click would double the stored reaction or
    // drop the script's if the page did not keep to its own requests.
    Driver().Click(P::kApply);
    Driver().Click(P::kApply);
    Receive(kChannelMessage);
    EXPECT_EQ(Command("Greet").runs, 1);
    EXPECT_EQ(Command("Other").runs, 1);
}

TEST_F(ReactionsPageTest, AReactionNeedsAFunctionAndAWholeSenderMask)
{
    AddGreetReaction();
    DialogDriver d = Driver();
    // Typing a mask asks nothing until it is committed.
    d.Click(P::kSenderCheck);
    // A mask needs the form nick!user@host, so "bob" alone is refused. The check waits for Apply,
    // as any mask is incomplete while it is being typed.
    d.SetText(P::kSender, "bob");
    EXPECT_TRUE(boxes.Shown().empty());
    boxes.ExpectBox(IDOK);
    d.Click(P::kApply);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Sender mask invalid");
    EXPECT_EQ(List().At(0)->m_flags & IRCNotifyRequest::matchSender, 0) << "the store was refused";
    d.SetText(P::kSender, "bob!*@*");
    d.Click(P::kApply);
    EXPECT_EQ(List().At(0)->m_mask, "bob!*@*");
    EXPECT_EQ(List().At(0)->m_flags & IRCNotifyRequest::matchSender, IRCNotifyRequest::matchSender);

    d.SetText(P::kAction, "");
    boxes.ExpectBox(IDOK);
    d.Click(P::kApply);
    ASSERT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(boxes.Shown()[1].caption, "Function and module required");
    // A refused edit leaves the stored reaction with its last good value, and the focus moves to
    // the field that has to be filled.
    EXPECT_EQ(List().At(0)->m_action, "Greet");
    EXPECT_EQ(::GetFocus(), ::GetDlgItem(page.m_hWnd, P::kAction));
}

TEST_F(ReactionsPageTest, AKindWithoutAChannelClearsTheChannelFilter)
{
    AddGreetReaction();
    DialogDriver d = Driver();
    d.Click(P::kChannelCheck);
    d.SetText(P::kChannel, "#a");
    EXPECT_TRUE(d.Enabled(P::kChannelCheck));
    EXPECT_FALSE(d.Enabled(P::kNumericCheck));
    d.SelectTreeItem(P::kTree, "Nick");
    // Apply was not clicked: a choice in the tree goes into the stored reaction at once, and Apply
    // is what subscribes it.
    EXPECT_EQ(List().At(0)->m_eventCode, 0x104u);
    // Nick messages carry no channel, so a channel filter left on would keep the reaction from
    // ever running. Switching the box off is not enough; the flag in the reaction has to go too.
    EXPECT_EQ(List().At(0)->m_flags & IRCNotifyRequest::matchChannel, 0);
    EXPECT_FALSE(d.Enabled(P::kChannelCheck));
    EXPECT_FALSE(d.Enabled(P::kChannel));
    EXPECT_EQ(d.Checked(P::kChannelCheck), 0);
    d.SelectTreeItem(P::kTree, "ServerNumeric");
    EXPECT_TRUE(d.Enabled(P::kNumericCheck));
}

TEST_F(ReactionsPageTest, WithNothingSelectedTheEditorsAreOffAndTheTreeChangesNothing)
{
    DialogDriver d = Driver();
    EXPECT_FALSE(d.Enabled(P::kTree));
    EXPECT_FALSE(d.Enabled(P::kDelete));
    AddGreetReaction();
    // Deleting the only reaction leaves no selection, and -1 must not be used as an index by the
    // handlers that still fire.
    d.Click(P::kDelete);
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_TRUE(Rows().empty());
    EXPECT_EQ(page.GetSelection(), -1);
    EXPECT_FALSE(d.Enabled(P::kAction));
    // A tree change now has no reaction to go to, and reports nothing.
    auto* tree = static_cast<CTreeCtrl*>(CWnd::FromHandle(::GetDlgItem(page.m_hWnd, P::kTree)));
    tree->SelectItem(tree->GetRootItem());
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(AllRequests(), 0);
}

TEST_F(ReactionsPageTest, CreateMakesAFunctionOnlyForAPlainNameInTheChosenModule)
{
    AddGreetReaction();
    DialogDriver d = Driver();
    struct Case {
        const char* action;
        const char* caption;  // null: made
    };
    // A slash, a blank or a parenthesis makes the action something other than a plain function
    // name. The last case repeats a good name, which fails only because the case before it made
    // that function.
    const Case cases[] = {
        {"/msg #a hi", "Function name invalid"}, {"two words", "Function name invalid"}, {"f(x)", "Function name invalid"},
        {"OnGreet", nullptr},                    {"OnGreet", "Function can't be created"},
    };
    size_t shown = 0;
    for (const Case& c : cases) {
        d.SetText(P::kAction, c.action);
        if (c.caption) boxes.ExpectBox(IDOK);
        d.Click(P::kCreate);
        if (c.caption) {
            ASSERT_EQ(boxes.Shown().size(), ++shown) << c.action;
            EXPECT_EQ(boxes.Shown().back().caption, c.caption) << c.action;
        }
    }
    ASSERT_EQ(user->FindFunction("OnGreet"), 0);
    const CString source = user->GetFunction(0)->GetSource();
    // The new function starts with its name and an empty parameter list. Its body returns <1,0>,
    // so a freshly made handler passes the message on unhandled until the user changes it.
    EXPECT_EQ(source.Left(12), "OnGreet <>\r\n");
    EXPECT_NE(source.Find("return <1,0>;"), -1);
    EXPECT_EQ(other->GetFunctionCount(), 0);
}

}  // namespace
