// The string, number and channel commands that scripts call for a value, through the real
// processor: the value a script call gets for its arguments, what a typed line answers and
// shows, arguments that do not fit, the random numbers for every N, the output switch, and the
// channel questions against a real channel window's nick list.
#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "commands/scRandom.h"
#include "commands/ScriptCalls.h"
#include "core/GlobalState.h"
#include "core/NetworkTestBed.h"
#include "core/SuppressOutput.h"
#include "script/Variable.h"
#include "support/TempDir.h"
#include "ui/MDIFrameWnd.h"
#include "windows/ChanWnd.h"
#include "windows/OutputBuffer.h"
#include "windows/SwitchBarWnd.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

class ValueCommandsTest : public ::testing::Test {
protected:
    ValueCommandsTest()
    {
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        m_processor.InsertGroup(group, 0);
    }
    ~ValueCommandsTest() override { g_suppressOutput = 0; }

    CommandProcessor m_processor;
    ScriptCaller caller{m_processor};
};

struct CallCase {
    const char* word;
    std::vector<Arg> args;
    std::string value;
};

TEST_F(ValueCommandsTest, ScriptCallsGetTheValueOfTheirArguments)
{
    const CallCase cases[] = {
        {"StrLeft", {"abc", 5}, "s:abc"},
        {"StrLeft", {"abc", -1}, "s:"},
        {"StrLeft", {"abc", 2}, "s:ab"},
        {"StrLeft", {"", 3}, "s:"},
        {"StrRight", {"abc", 2}, "s:bc"},
        {"StrRight", {"abc", 9}, "s:abc"},
        {"StrRight", {"abc", INT_MIN}, "s:"},
        {"StrMid", {"abcdef", 2, 3}, "s:cde"},
        {"StrMid", {"abc", 1, 10}, "s:bc"},
        {"StrMid", {"abc", 5, 1}, "s:"},
        {"StrMid", {"abc", 3, 1}, "s:"},
        {"StrMid", {"abc", -4, 2}, "s:ab"},
        {"StrMid", {"abc", 1, -1}, "s:"},
        {"StrMid", {"abc", 1, INT_MAX}, "s:bc"},
        {"StrMid", {"abc", INT_MAX, INT_MAX}, "s:"},
        {"StrFind", {"abcabc", "ca"}, "i:2"},
        {"StrFind", {"abc", "x"}, "i:-1"},
        {"StrFind", {"ABC", "b"}, "i:-1"},
        {"StrFind", {"abc", "abcd"}, "i:-1"},
        {"StrMatch", {"Hello", "h*o"}, "i:1"},
        {"StrMatch", {"Hello", "h*x"}, "i:0"},
        {"StrMatch", {"Hello", "*"}, "i:1"},
        {"StrSplit", {",", "a,,b,"}, "as:[a||b]"},
        {"StrSplit", {",", ",a"}, "as:[|a]"},
        {"StrSplit", {",", ""}, "as:[]"},
        {"StrSplit", {",", ","}, "as:[]"},
        {"StrSplit", {",", "abc"}, "as:[abc]"},
        {"StrSplit", {"ab", "1ab2abab3"}, "as:[1|2||3]"},
        {"StrSplit", {" ", "one two  three"}, "as:[one|two||three]"},
        // An empty separator is found nowhere: the text is one piece, and the call ends.
        {"StrSplit", {"", "abc"}, "as:[abc]"},
        {"StrSplit", {"", ""}, "as:[]"},
        {"StrReplace", {"aaa", "aa", "b"}, "s:ba"},
        {"StrReplace", {"abc", "b", "bb"}, "s:abbc"},
        {"StrReplace", {"a.b.c", ".", ""}, "s:abc"},
        {"StrReplace", {"abab", "ab", "ab"}, "s:abab"},
        {"StrReplace", {"", "a", "b"}, "s:"},
        // An empty search text is found nowhere: the text comes back as it was.
        {"StrReplace", {"abc", "", "x"}, "s:abc"},
        {"StrUpper", {"abc XyZ 1!\xE9\x03" "4"}, "s:ABC XYZ 1!\xE9\x03" "4"},
        {"StrLower", {"ABC xYz 1!\xC9"}, "s:abc xyz 1!\xC9"},
        {"StrCharacter", {65}, "s:A"},
        {"StrCharacter", {0}, "s:"},
        {"StrCharacter", {256}, "s:"},
        {"StrCharacter", {0x141}, "s:A"},
        {"StrCharacter", {-23}, "s:\xE9"},
        {"StrCharacter", {233}, "s:\xE9"},
        {"StrAscii", {"\xE9t\xE9"}, "i:-23"},
        {"StrAscii", {"\xFF"}, "i:-1"},
        {"StrAscii", {"A"}, "i:65"},
        {"StrAscii", {""}, "i:0"},
        {"Random", {0}, "i:0"},
    };
    for (const CallCase& c : cases) {
        const Answer answer = caller.Call(c.word, c.args);
        EXPECT_EQ(answer.value, c.value) << c.word << " case " << (&c - cases);
        EXPECT_TRUE(answer.shown.empty()) << c.word;
    }
}

struct TypedCase {
    const char* line;
    std::string value;
};

// Typed, a text argument before the last keeps the blank after it, and an integer word is a
// plain decimal number. The answer goes into the result; nothing is shown.
TEST_F(ValueCommandsTest, TypedLinesAnswerAsTheirWordsParseAndShowNothing)
{
    const TypedCase cases[] = {
        {"/StrLeft abc 2", "s:ab"},
        {"/StrLeft abc 9", "s:abc "},
        {"/StrFind abc b", "i:1"},
        {"/StrFind abc  c", "i:-1"},
        {"/strfind abcabc ca", "i:2"},
        {"/StrMid abcdef 2 3", "s:cde"},
        {"/StrMid abcdef -2 2", "s:ab"},
        {"/StrUpper hello big world", "s:HELLO BIG WORLD"},
        {"/StrLower MiXed  Case ", "s:mixed  case "},
        {"/StrReplace a-b-c - +", "s:a-b-c "},
        {"/StrReplace a-b-c c +", "s:a-b-+"},
        {"/StrSplit , a,b", "as:[a,b]"},
        {"/StrSplit - a-b-c", "as:[a-b-c]"},
        {"/StrMatch Hello h*o", "i:0"},
        {"/StrMatch Hello h*", "i:1"},
        {"/StrCharacter 97", "s:a"},
        {"/StrAscii \xE9t\xE9", "i:-23"},
        {"/StrAscii abc ", "i:97"},
        {"/Random 0", "i:0"},
        {"/Random -0", "i:0"},
        {"/StrUpper", "s:"},
    };
    for (const TypedCase& c : cases) {
        const Answer answer = caller.Typed(c.line);
        EXPECT_EQ(answer.value, c.value) << c.line;
        EXPECT_TRUE(answer.shown.empty()) << c.line;
        EXPECT_TRUE(caller.Shown(c.line).empty()) << c.line;
    }
}

// Every occurrence may add a whole replacement: a text is never grown past 4 MiB, and a call
// that would do so says it and gives the text back as it was.
TEST_F(ValueCommandsTest, StrReplaceNeverGrowsATextPastItsLimit)
{
    const std::string as(2048, 'a');
    Answer answer = caller.Call("StrReplace", {as, "a", std::string(2048, 'b')});
    EXPECT_EQ(answer.value, "s:" + std::string(4 << 20, 'b'));
    EXPECT_TRUE(answer.shown.empty());

    answer = caller.Call("StrReplace", {as, "a", std::string(2049, 'b')});
    EXPECT_EQ(answer.value, "s:" + as);
    EXPECT_EQ(answer.shown, Lines{"! StrReplace would make a text of 4196352 bytes, more than 4194304; the text "
                                  "is left as it was."});

    // A text that is already longer may still shrink.
    answer = caller.Call("StrReplace", {std::string(4 << 20, 'c') + "QQ", "Q", ""});
    EXPECT_EQ(answer.value, "s:" + std::string(4 << 20, 'c'));
    EXPECT_TRUE(answer.shown.empty());
}

// A refusal leaves the caller's result as it was: the processor shows the usage for a typed
// line, and a script's call with the wrong kind of value changes nothing either.
TEST_F(ValueCommandsTest, ArgumentsThatDoNotFitChangeNothing)
{
    const std::string usage = "! Command %s received incorrect parameters - (Script command, see help)";
    for (const char* line : {"/StrLeft", "/StrLeft abc", "/StrLeft abc x", "/StrMid abc 1", "/StrFind",
                             "/StrSplit", "/StrReplace a", "/Random", "/Random -1", "/Random 1.5",
                             "/Random 99999999999", "/StrCharacter A", "/StrAscii", "/StrAscii  ",
                             "/SuppressOutput", "/ChanPeople", "/ChanHasOps #a", "/ChanHasVoice bob"}) {
        std::vector<CVariable> words = CommandProcessor::SplitWords(line);
        CString word = words[0].GetText().Mid(1);
        word.TrimRight(' ');
        RecordingSink sink;
        CVariable result;
        result.SetType("i");
        result.GetComponent(0).num = 77;
        m_processor.Dispatch(word, words.data() + 1, "", "", &sink, &result);
        EXPECT_EQ(Describe(result), "i:77") << line;
        std::string expected = usage;
        expected.replace(expected.find("%s"), 2, word.str());
        EXPECT_EQ(sink.lines, Lines{expected}) << line;
    }
    const CallCase wrongKinds[] = {
        {"StrLeft", {"abc", "2"}, ""},
        {"StrLeft", {7, 2}, ""},
        {"StrMid", {"abc", 1}, ""},
        {"StrReplace", {"abc", "b"}, ""},
        {"Random", {"5"}, ""},
        {"ChanHasOps", {"#a", "#b"}, ""},
        {"ChanPeople", {"kestrin"}, ""},
    };
    for (const CallCase& c : wrongKinds) {
        const Answer answer = caller.Call(c.word, c.args);
        EXPECT_EQ(answer.value, c.value) << c.word;
        ASSERT_EQ(answer.shown.size(), 1u) << c.word;
        EXPECT_NE(answer.shown[0].find("received incorrect parameters"), std::string::npos) << c.word;
    }
}

// The command itself, without the processor's search for its word: these tests draw many times.
int RandomOf(int n)
{
    static C_scRandom random;
    CVariable words[2];
    words[0].AddInteger(n);
    words[1].SetText("");
    CVariable result;
    EXPECT_EQ(random.Execute(words, "", "", nullptr, &result), 1);
    return result.GetInteger();
}

TEST_F(ValueCommandsTest, RandomStaysBetweenZeroAndNForEveryN)
{
    for (int n : {1, 10, 65538, 65539, 1000000, INT_MAX, -1, -10, -65539, INT_MIN}) {
        int low = INT_MAX, high = INT_MIN;
        for (int i = 0; i < 2000; ++i) {
            const int r = RandomOf(n);
            low = std::min(low, r);
            high = std::max(high, r);
        }
        EXPECT_GE(low, std::min(0, n)) << n;
        EXPECT_LE(high, std::max(0, n)) << n;
        // Spread over the range, not stuck at one end.
        if (std::abs(double(n)) >= 65538) {
            EXPECT_LT(std::abs(double(low) - double(std::min(0, n))), std::abs(double(n)) / 10) << n;
            EXPECT_LT(std::abs(double(high) - double(std::max(0, n))), std::abs(double(n)) / 10) << n;
        }
    }
}

// N itself comes only with the largest draw of the generator, so it is far rarer than every other
// value; the generator is seeded at start-up, and here by the test.
TEST_F(ValueCommandsTest, RandomGivesNItselfOnlyWithTheLargestDraw)
{
    int ones = 0;
    for (int i = 0; i < 30000; ++i)
        ones += RandomOf(1);
    EXPECT_LT(ones, 15);

    unsigned seed = 1;
    while (seed < 5000000) {
        std::srand(seed);
        if (RandomOf(1) == 1)
            break;
        ++seed;
    }
    ASSERT_LT(seed, 5000000u) << "no seed gives the largest draw first";
    for (int n : {1, 7, 65538, 65539, 1000000, INT_MAX, -7, INT_MIN}) {
        std::srand(seed);
        EXPECT_EQ(caller.Call("Random", {n}).value, "i:" + std::to_string(n)) << n;
    }
}

TEST_F(ValueCommandsTest, SuppressOutputNestsAndNeverGoesBelowZero)
{
    const struct {
        const char* line;
        int counter;
    } steps[] = {
        {"/SuppressOutput 0", 0}, {"/SuppressOutput 5", 0}, {"/SuppressOutput 1", 1}, {"/SuppressOutput 1", 2},
        {"/SuppressOutput 0", 1}, {"/SuppressOutput 2", 0}, {"/SuppressOutput 0", 0},
    };
    for (const auto& step : steps) {
        const Answer answer = caller.Typed(step.line);
        EXPECT_EQ(g_suppressOutput, step.counter) << step.line;
        EXPECT_EQ(answer.value, "") << step.line;  // the result is left alone
        EXPECT_TRUE(answer.shown.empty());
    }
    caller.Call("SuppressOutput", {1});
    EXPECT_EQ(g_suppressOutput, 1);
    caller.Call("SuppressOutput", {-1});
    EXPECT_EQ(g_suppressOutput, 0);
    // At the top it stays there rather than wrapping round to a negative count.
    g_suppressOutput = INT_MAX;
    caller.Typed("/SuppressOutput 1");
    EXPECT_EQ(g_suppressOutput, INT_MAX);
}

// The questions about a channel read the nick list of its window, as the server's replies and
// modes have left it.
class ChannelQuestionsTest : public NetworkTestBed {
protected:
    ChannelQuestionsTest()
    {
        m_folder.MakeCurrent();
        g_state.currentNick = "kestrin";
        m_frame = new CMDIFrameWnd;
        m_frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700));
        m_frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
        AfxGetApp()->m_pMainWnd = m_frame;
        m_bar.Create(m_frame);
        auto* group = new CommandGroup;
        AddBuiltInCommands(*group);
        m_processor.InsertGroup(group, 0);
    }
    ~ChannelQuestionsTest() override
    {
        m_frame->DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        PumpPending();
    }

    void OpenWithNames(const char* channel, const std::vector<std::string>& names)
    {
        auto* window = new CChanWnd(channel);
        ASSERT_TRUE(window->Create());
        for (const std::string& name : names)
            Receive((":" + name + " NAME " + channel).c_str());
        Receive((std::string(":irc.test 366 kestrin ") + channel + " :End of /NAMES list.").c_str());
    }

    TempDir m_folder;
    CommandProcessor m_processor;
    ScriptCaller caller{m_processor};

private:
    CMDIFrameWnd* m_frame = nullptr;
    CSwitchBarWnd m_bar;
};

TEST_F(ChannelQuestionsTest, AnswersComeFromTheChannelWindowsNickList)
{
    OpenWithNames("#kestrin", {"carol", "+bob", "@zed", "@ann", "dave"});
    OpenWithNames("#other", {"@carol"});
    Receive(":zed!z@example.org MODE #kestrin +v-o zed ann");  // zed both, ann nothing
    Receive(":dave!d@example.org PART #kestrin :bye");
    Receive(":eve!e@example.org JOIN :#kestrin");

    EXPECT_EQ(caller.Call("ChanPeople", {"#kestrin"}).value, "as:[zed|bob|ann|carol|eve]");
    EXPECT_EQ(caller.Call("ChanPeople", {"#KESTRIN"}).value, "as:[zed|bob|ann|carol|eve]");
    EXPECT_EQ(caller.Call("ChanPeople", {"#other"}).value, "as:[carol]");
    EXPECT_EQ(caller.Call("ChanPeople", {"#nowhere"}).value, "as:[]");
    // Typed: a missing channel or "#" is the caller's.
    EXPECT_EQ(caller.Typed("/ChanPeople", "#other").value, "as:[carol]");
    EXPECT_EQ(caller.Typed("/ChanPeople #", "#other").value, "as:[carol]");
    EXPECT_EQ(caller.Typed("/ChanPeople #kestrin", "#other").value, "as:[zed|bob|ann|carol|eve]");
    EXPECT_TRUE(caller.Shown("/ChanPeople #kestrin").empty());

    const struct {
        const char* channel;
        const char* nick;
        int ops;
        int voice;
    } cases[] = {
        {"#kestrin", "zed", 1, 1},   {"#kestrin", "ZED", 1, 1},     {"#kestrin", "bob", 0, 1},
        {"#kestrin", "ann", 0, 0},   {"#kestrin", "carol", 0, 0},   {"#kestrin", "dave", 0, 0},
        {"#kestrin", "eve", 0, 0},   {"#kestrin", "stranger", 0, 0}, {"#other", "carol", 1, 0},
        {"#other", "bob", 0, 0},     {"#nowhere", "zed", 0, 0},     {"#kestrin", "z", 0, 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(caller.Call("ChanHasOps", {c.channel, c.nick}).value, "i:" + std::to_string(c.ops))
            << c.channel << " " << c.nick;
        EXPECT_EQ(caller.Call("ChanHasVoice", {c.channel, c.nick}).value, "i:" + std::to_string(c.voice))
            << c.channel << " " << c.nick;
    }
    EXPECT_EQ(caller.Typed("/ChanHasOps # zed", "#kestrin").value, "i:1");
    EXPECT_EQ(caller.Typed("/ChanHasVoice #kestrin $", "").value, "");  // no nick of the caller's
    EXPECT_EQ(caller.Typed("/ChanHasVoice #kestrin bob ").value, "i:1");

    // The answers follow the list.
    Receive(":bob!b@example.org QUIT :gone");
    Receive(":zed!z@example.org NICK :zora");
    EXPECT_EQ(caller.Call("ChanPeople", {"#kestrin"}).value, "as:[zora|ann|carol|eve]");
    EXPECT_EQ(caller.Call("ChanHasVoice", {"#kestrin", "bob"}).value, "i:0");
    EXPECT_EQ(caller.Call("ChanHasOps", {"#kestrin", "zora"}).value, "i:1");
}

}  // namespace
