// The main frame as the catch-all of the server's traffic: lines received through the network
// window reach the real frame through the notification tree, and what it writes to the current
// output pane, plays, shows and sends to the server is checked line by line.
#include "MainFrameTestBed.h"

#include "base/Clock.h"
#include "base/Time.h"
#include "core/InterClientListener.h"
#include "core/ReplyBudget.h"
#include "core/UserInfoReceiver.h"
#include "irc/imChannelName.h"
#include "irc/imConnect.h"
#include "irc/imKill.h"
#include "irc/imNick.h"
#include "irc/imServerNumeric.h"
#include "support/PaneLines.h"
#include "support/RecordingUserInfoPage.h"
#include "windows/ChanWnd.h"
#include "windows/MOTDWindow.h"
#include "windows/MotdList.h"
#include "windows/MessageWnd.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

// Tests that feed server lines to a real, open frame and then look at what it noted, played,
// showed and sent. The fixtures for renames, kills, the MOTD and user information build on it, so
// a change to its set-up reaches them too.
class MainFrameHandlerTest : public MainFrameTestBed {
protected:
    // A fixture that overrides SetUp has to call this one first, as MotdTest and
    // UserInfoLookupTest do, or its tests run without a frame.
    void SetUp() override { OpenFrame(); }

    // Takes the expected text from the string resources by id, so that rewording a tip does not
    // break a test; what is checked is which tip came, not how it is worded.
    CString Tip(UINT id)
    {
        CString text;
        text.LoadString(id);
        return text;
    }
    // Registers anew with another server, which refuses the nick: the line the client answers.
    std::string NickAfterRefusalOnAnotherServer(const std::string& nick)
    {
        // Lives for this call alone. A caller thus gets the first answer given on a fresh
        // registration, which shows whether the attempt count and the nick length of the earlier
        // connection were dropped.
        ScriptedServer second;
        // Registering sends two lines. Waiting for both before the refusal goes in makes the third
        // line, index 2, the client's answer and nothing else.
        if (Connect("127.0.0.1", second.Port()) != 0 || !PumpUntil([&] { return second.Lines().size() >= 2; }))
            return "(no registration)";
        // The refusal is handed to the client directly, not sent by the second server; that server
        // just collects what the client writes back. The `*` stands where the nick would be, as
        // the client has none yet.
        Receive((":irc.kestrin.test 433 * " + nick + " :Nickname already in use").c_str());
        if (!PumpUntil([&] { return second.Lines().size() == 3; })) return "(no answer)";
        return second.Lines()[2];
    }
    // The tips shown so far, by their text.
    std::vector<std::string> TipsShown() const
    {
        // The dialog record grows over the whole test, so callers compare counts before and after,
        // or the full list. A dialog without control 1004 is passed over and does not count as a
        // tip.
        std::vector<std::string> tips;
        for (const ShownDialog& d : dialogs.Dialogs())
            if (const ShownControl* text = d.Control(1004)) tips.push_back(text->text.str());
        return tips;
    }
};

// One line of the recorded traffic and what it must lead to.
struct TrafficCase {
    // The defaults let a row stop early: a row with a line and a pane list alone claims that there
    // is no sound and no tip. An empty `sent` claims nothing, because the loop compares sent lines
    // just for rows that list some.
    TrafficCase(const char* l, std::vector<std::string> p, std::vector<int> s = {}, UINT t = 0, std::vector<std::string> out = {})
        : line(l), pane(std::move(p)), sounds(std::move(s)), tip(t), sent(std::move(out))
    {
    }
    const char* line;
    std::vector<std::string> pane;  // new lines of the current output pane, as shown
    std::vector<int> sounds;        // built-in sounds of the events played
    UINT tip;                       // the one-shot tip shown, 0 for none
    std::vector<std::string> sent;  // lines sent to the server in answer
};

// CTime formats in local time, so the expected text is worked out here with the same formats
// instead of being written down; a fixed hour would hold in one time zone and fail in the others.
std::string When(time_t t, const char* format)
{
    return CTime(t).Format(format).str();
}

// The rows run in order on one frame and lean on each other. Bob's first notice brings tip 61231
// and his first private message opens his chat window with a sound and tip 61221; the ACTION after
// it finds the window there and expects neither. Moving or removing a row can change what later
// rows must list.
TEST_F(MainFrameHandlerTest, RecordedTrafficReachesThePaneTheSpeakersAndTheServer)
{
    // The VERSION row needs a real connection, since its reply is read back from the server's
    // side.
    ConnectToServer();
    g_state.connected = 1;
    // The lines are addressed to this nick. With another one the private messages, the INVITE and
    // the MODE would not be about us.
    g_state.currentNick = "kestrin";
    // Starts the automatic replies afresh, because the VERSION row depends on one going out.
    AutomaticReplies().Reset();
    // The same number stands in the 317 and 329 rows below; change them together.
    const time_t signOn = 1700000000;
    // Some rows pin down edge cases. A complete `[IS1A2B]` is cut from the real name and leaves
    // the blank after it, hence two blanks before "Bob Example", while `[IS` without its bracket
    // is shown as it came. Times of 99999999999999 and -5 are shown as their digits instead of a
    // date. The literal "\x01" "ACTION" is split because A and C are hex digits and would
    // otherwise be read into the escape.
    const std::vector<TrafficCase> traffic = {
        {":irc.kestrin.test 001 kestrin :Welcome to the Kestrin network kestrin", {"- Welcome to the Kestrin network kestrin"}},
        {":irc.kestrin.test 005 kestrin CHANTYPES=# NICKLEN=9 :are supported by this server",
         {"- CHANTYPES=# NICKLEN=9 are supported by this server"}},
        {":irc.kestrin.test 375 kestrin :- irc.kestrin.test Message of the day - ", {"- - irc.kestrin.test Message of the day - "}},
        {":irc.kestrin.test 372 kestrin :- Be kind to each other", {}},
        {":irc.kestrin.test 376 kestrin :End of MOTD command", {"- End of MOTD command"}},
        {":irc.kestrin.test 353 kestrin = #kestrin :@ann +bob carl", {"- #kestrin ann bob carl "}},
        {":irc.kestrin.test 366 kestrin #kestrin :End of NAMES list", {"- #kestrin End of NAMES list"}},
        {":irc.kestrin.test 311 kestrin bob ~b host.example * :[IS1A2B] Bob Example", {"- bob is ~b@host.example *  Bob Example"}},
        {":irc.kestrin.test 311 kestrin eve ~e host.example * :[IS no bracket", {"- eve is ~e@host.example * [IS no bracket"}},
        {":irc.kestrin.test 312 kestrin bob irc.kestrin.test :Kestrin test server", {"- bob using server irc.kestrin.test (Kestrin test server)"}},
        {":irc.kestrin.test 317 kestrin bob 42 1700000000 :seconds idle, signon time",
         {"- bob idle 42 seconds, signed on " + When(signOn, "%A at %H:%M")}},
        {":irc.kestrin.test 317 kestrin bob 42 99999999999999 :seconds idle, signon time", {"- bob idle 42 seconds, signed on 99999999999999"}},
        {":irc.kestrin.test 319 kestrin bob :@#kestrin #other", {"- bob on: @#kestrin #other"}},
        {":irc.kestrin.test 301 kestrin bob :gone fishing", {"- bob is away: gone fishing"}},
        {":irc.kestrin.test 313 kestrin bob :is an IRC operator", {"- bob is an IRC Operator"}},
        {":irc.kestrin.test 318 kestrin bob :End of WHOIS list", {}},
        {":irc.kestrin.test 329 kestrin #kestrin 1700000000", {"- Channel #kestrin opened at " + When(signOn, "%H:%M on %A %d %B %Y")}},
        {":irc.kestrin.test 329 kestrin #kestrin -5", {"- Channel #kestrin opened at -5"}},
        {":bob!b@host.example NOTICE kestrin :2 apples for you", {"-bob- 2 apples for you"}, {kNoticeSound}, 61231},
        {":ServiceBot!s@services.kestrin NOTICE kestrin :This nickname is registered", {"-ServiceBot- This nickname is registered"}, {kNoticeSound}},
        // Private messages open bob's chat window and are shown there.
        {":bob!b@host.example PRIVMSG kestrin :hello there", {}, {kMessageSound}, 61221},
        {":bob!b@host.example PRIVMSG kestrin :\x01" "ACTION waves\x01", {}},
        {":bob!b@host.example PRIVMSG kestrin :\x01VERSION\x01", {"- bob [CTCP VERSION] "}, {}, 61237,
         {"NOTICE bob :\x01VERSION Kestrin 1.5 (Win32)\x01"}},
        {":bob!b@host.example NOTICE kestrin :\x01VERSION Other 2.0\x01", {"- bob VERSION reply: Other 2.0"}},
        {":bob!b@host.example INVITE kestrin :#secret", {"- bob invites you to channel #secret."}},
        {":kestrin MODE kestrin :+i", {"- Your user modes have altered: +i."}},
        {":irc.kestrin.test NOTICE kestrin :*** You are exempt from flood limits", {"- [Server] *** You are exempt from flood limits"}},
        {":ann!a@host.example JOIN :#other", {"- ann has joined #other"}},
        {":bob!b@host.example PRIVMSG #kestrin :nobody took this channel line", {}},
        {"ERROR :Closing link: kestrin (Bye)", {"- Closing link: kestrin (Bye)"}},
    };
    for (const TrafficCase& c : traffic) {
        SCOPED_TRACE(c.line);
        // The answer has to be lined up before the line goes in: the tip is modal and opens in the
        // PumpPending below, where nothing in this test could click it.
        if (c.tip) dialogs.ExpectDialog("For your information...", [](DialogDriver& d) { d.Click(IDOK); });
        // Notes, sent lines and tips pile up over the rows, so their counts are taken here and the
        // checks look at what came after. The sounds are cleared instead.
        const std::size_t notesBefore = notes.size();
        const std::size_t sentBefore = server.Lines().size();
        const std::size_t tipsBefore = TipsShown().size();
        Audio().Clear();
        Receive(c.line);
        // Tips wait for the loop: none opens while the line is delivered.
        EXPECT_EQ(TipsShown().size(), tipsBefore);
        // Runs what the delivery posted, the tip among it. The checks on pane, sounds and tips
        // have to come after this.
        PumpPending();
        EXPECT_EQ(PlainNotes(notesBefore), c.pane);
        std::vector<std::string> sounds;
        for (int s : c.sounds) sounds.push_back(SoundName(s));
        EXPECT_EQ(Sounds(), sounds);
        const std::vector<std::string> tips = TipsShown();
        if (c.tip) {
            // An assertion, because `tips.back()` on an empty list would be undefined.
            ASSERT_EQ(tips.size(), tipsBefore + 1);
            EXPECT_EQ(tips.back(), Tip(c.tip).str());
        } else {
            EXPECT_EQ(tips.size(), tipsBefore);
        }
        if (!c.sent.empty()) {
            // The answer travels over a real socket and may arrive after PumpPending has returned,
            // so it is waited for.
            ASSERT_TRUE(PumpUntil([&] { return server.Lines().size() >= sentBefore + c.sent.size(); }));
            const std::vector<std::string> lines = server.Lines();
            // Compares from the old end to the new end, so a surplus line that is already in fails
            // the row as well as a wrong one.
            EXPECT_EQ(std::vector<std::string>(lines.begin() + long(sentBefore), lines.end()), c.sent);
        }
    }
    EXPECT_EQ(frame->GetIrcHandler().GetMotdServer(), "irc.kestrin.test");
    // The 375 row made a request for the MOTD lines and the one 372 row used it up, so nothing is
    // outstanding at the end of the table.
    EXPECT_EQ(frame->GetIrcHandler().GetMotdLineRequest(), 0);
}

// A JOIN counts as ours when its sender is the current nick. The second half sends the same kind
// of line from ann and checks that it stays silent.
TEST_F(MainFrameHandlerTest, OurOwnJoinOpensTheChannelsWindowWithItsSound)
{
    g_state.currentNick = "kestrin";
    Audio().Clear();
    Receive(":kestrin!k@host.example JOIN :#mine");
    PumpPending();
    // The cast gives null when the active document window is of another kind, or when there is
    // none, so the assertion below covers a missing window and a wrong one.
    auto* window = dynamic_cast<CChanWnd*>(frame->MDIGetActive());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetChannel(), "#mine");
    EXPECT_EQ(Sounds(), std::vector<std::string>{SoundName(kChannelSound)});
    // Someone else's join opens nothing and sounds nothing.
    Audio().Clear();
    Receive(":ann!a@host.example JOIN :#yours");
    PumpPending();
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(MainFrameHandlerTest, NamesRepliesBecomeOneNameMessageEachAndAreShownOnce)
{
    // Has the subscriber keep channel and name for name messages and an empty text for others. The
    // type is compared before the static_cast, which would be undefined for another message. The
    // name travels in the sender field with its @ or + still on it.
    Subscriber().textOf = [](const CIRCMessage& m) {
        return m.m_type == C_imChannelName::Type ? static_cast<const C_imChannelName&>(m).m_channel.str() + " " + m.m_sender.str()
                                                 : std::string();
    };
    // The two blanks after @ann and the one at the end are deliberate: splitting must not turn
    // them into empty names.
    Receive(":irc.kestrin.test 353 kestrin @ #kestrin :@ann  +bob carl ");
    std::vector<std::string> names;
    // The subscriber sees other messages too, the 353 line itself for one, so the names are picked
    // out by type.
    for (const Delivered& d : Subscriber().messages)
        if (d.type == C_imChannelName::Type) names.push_back(d.text);
    EXPECT_EQ(names, (std::vector<std::string>{"#kestrin @ann", "#kestrin +bob", "#kestrin carl"}));
    // The names show in the pane once, operators in bold and voiced users underlined.
    ASSERT_EQ(notes.size(), 1u);
    // Parses the note's formatting codes into cells, so that the text can be compared without them
    // and the style looked up per character. The @ and + are gone from the text: bold and
    // underline now carry that meaning.
    const CellText line(notes[0].c_str());
    EXPECT_EQ(line.GetPlainText(), "- #kestrin ann bob carl ");
    EXPECT_TRUE(line.GetCell(line.Find("ann", 0))->style & CellBold);
    EXPECT_TRUE(line.GetCell(line.Find("bob", 0))->style & CellUnderline);
    EXPECT_EQ(line.GetCell(line.Find("carl", 0))->style & (CellBold | CellUnderline), 0);
}

// In IRC formatting a colour code takes the digits that follow it. Colour 4 written with one digit
// before "2 apples" would be read as 42 and swallow the 2, and ",7 commas" would lose its start to
// a background colour. The three texts begin in the ways that can go wrong.
TEST_F(MainFrameHandlerTest, ANoticeStartingWithDigitsKeepsThemAndItsColour)
{
    g_state.userPrefs->m_Colour[1] = 4;
    Dismiss(61231);
    for (const char* text : {"2 apples", "42", ",7 commas"}) {
        SCOPED_TRACE(text);
        notes.clear();
        Receive((std::string(":bob!b@host NOTICE kestrin :") + text).c_str());
        ASSERT_EQ(notes.size(), 1u);
        const CellText line(notes[0].c_str());
        const std::string plain = line.GetPlainText().str();
        ASSERT_EQ(plain, std::string("-bob- ") + text);
        // The message starts where the prefix ends: "-bob- 42" has 8 characters, the text 2, so
        // the cell looked at is number 6, the "4".
        const Cell* first = line.GetCell(int(plain.size() - std::strlen(text)));
        EXPECT_EQ(first->ch, BYTE(text[0]));
        // The mask keeps the low four bits, so the colour set above is compared whatever the other
        // bits hold.
        EXPECT_EQ(first->colour & 0x0F, 4);
    }
}

// The sender's name is matched by its beginning and without regard to case: "servant" is spared
// the tip as much as "Services". The notices themselves are still shown, one note for each.
TEST_F(MainFrameHandlerTest, NoticesFromSendersNamedServShowNoTip)
{
    for (const char* sender : {"Services", "ServBot", "servant"}) {
        Receive((std::string(":") + sender + "!s@services NOTICE kestrin :hello").c_str());
    }
    // Tips open from the loop, so an empty dialog list proves nothing before this has run.
    PumpPending();
    EXPECT_TRUE(dialogs.Dialogs().empty());
    EXPECT_EQ(notes.size(), 3u);
}

TEST_F(MainFrameHandlerTest, FollowsOurOwnNickChangesOnly)
{
    g_state.currentNick = "kestrin";
    Receive(":bob!b@host NICK :bobby");
    EXPECT_EQ(g_state.currentNick, "kestrin");
    Receive(":Kestrin!k@host NICK :other");  // another user: nicks compare exactly here
    EXPECT_EQ(g_state.currentNick, "kestrin");
    Receive(":kestrin!k@host NICK :kestrel");
    EXPECT_EQ(g_state.currentNick, "kestrel");
}

// Nicks a server may rename us to that cannot be ours.
class RefusedOwnNickTest : public MainFrameHandlerTest, public ::testing::WithParamInterface<std::string> {};

// The rename has to be stopped at the frame. If the message went on, windows below it would follow
// a nick that the client itself did not take.
TEST_P(RefusedOwnNickTest, KeepsTheOldNickWithANoteAndLinesAboutUsStayOurs)
{
    g_state.currentNick = "kestrin";
    Subscriber();  // below the frame: where the windows that would follow the change are
    const std::string bad = GetParam();
    Receive((":kestrin!k@host NICK :" + bad).c_str());
    EXPECT_EQ(g_state.currentNick, "kestrin");
    // Zero here means that the frame kept the message to itself; the good rename at the end raises
    // the count to one, which shows that the subscriber was listening.
    EXPECT_EQ(Subscriber().Count(C_imNick::Type), 0);
    const std::vector<std::string> lines = PaneLines(*g_state.currentOutput);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "! The server renamed you to [" + bad +
                                "], which cannot be a nickname (control characters, blanks or address marks); you stay kestrin.");
    // Comes from the old nick on purpose: it is taken as ours just because the refused rename left
    // the current nick at kestrin.
    Receive(":kestrin!k@host NICK :kestrel");
    EXPECT_EQ(g_state.currentNick, "kestrel");
    EXPECT_EQ(Subscriber().Count(C_imNick::Type), 1);
}

// Control characters, a blank, DEL, the address marks ! and @, a comma and an empty nick. "\x03"
// "4bold" is written in two pieces because 4 and b are hex digits and would be drawn into the
// escape.
INSTANTIATE_TEST_SUITE_P(Nicks, RefusedOwnNickTest,
                         ::testing::Values(std::string("bad\x01\rnick"), std::string("\x02\x03" "4bold"), std::string("two words"),
                                           std::string("x\x7f"), std::string("a!b@c"), std::string("a,b"), std::string("")));

// A kill line with the caption of the box it must bring and a piece of the box's text that tells
// this kind from the others.
struct KillCase {
    const char* line;
    const char* caption;
    const char* part;  // of the text
};

class KillTest : public MainFrameHandlerTest, public ::testing::WithParamInterface<KillCase> {};

// The box opens from the loop after the delivery, so a nested message loop never runs while the
// line is still on its way through the tree. Its answer is queued first, since the box is modal.
TEST_P(KillTest, IsAnsweredWithItsBox)
{
    boxes.ExpectBox(IDOK);
    Receive(GetParam().line);
    EXPECT_TRUE(boxes.Shown().empty());  // not inside the delivery
    PumpPending();
    const auto shown = boxes.Shown();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, GetParam().caption);
    // The mask leaves the icon bits alone to be compared; which buttons the box has is not
    // checked.
    EXPECT_EQ(shown[0].type & MB_ICONMASK, UINT(MB_ICONWARNING));
    EXPECT_NE(shown[0].text.Find(GetParam().part), -1) << shown[0].text;
}

// Who killed and why decides the caption. The ERROR form has no sender to go by, so both come from
// its text: "KILLed by oper: Spamming" gives oper and Spamming, and must lead to the same box as
// the KILL line from oper.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KillTest,
    ::testing::Values(KillCase{":NickServ!s@services KILL kestrin :NickServ Enforcement", "NickServ kill", "by NickServ, which enforces"},
                      KillCase{":NickServ!s@services KILL kestrin :(Ghost command used by ann)", "NickServ ghost", "\"ghosted\" (disconnected from the IRC network) by ann."},
                      KillCase{":irc.kestrin.test KILL kestrin :Too many connections", "Server kill", "by the server irc.kestrin.test. The message is:\n\nToo many connections\n\n"},
                      KillCase{":oper!o@host KILL kestrin :Spamming", "You've been /killed", "by oper. The message is:\n\nSpamming\n\nNormally"},
                      // How ngircd tells a killed user.
                      KillCase{"ERROR :KILLed by oper: Spamming", "You've been /killed", "by oper. The message is:\n\nSpamming\n\nNormally"},
                      KillCase{"ERROR :KILLed by irc.kestrin.test: Too many connections", "Server kill", "by the server irc.kestrin.test. The message is:\n\nToo many connections\n\n"}));

// The mark is "KILLed by" at the start of the text, in exactly this case. "(Killed by the admin)"
// further in and a lower-case "killed by" are ordinary errors: they go to the pane and bring no
// box.
TEST_F(MainFrameHandlerTest, AnErrorThatTellsOfNoKillBringsNoBox)
{
    Receive("ERROR :Closing connection: kestrin[127.0.0.1] (Killed by the admin)");
    Receive("ERROR :killed by oper: lower case is no mark");
    PumpPending();
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_EQ(PlainNotes(), (std::vector<std::string>{"- Closing connection: kestrin[127.0.0.1] (Killed by the admin)",
                                                      "- killed by oper: lower case is no mark"}));
}

// The nick that follows a refused one during registration.
struct NickCase {
    const char* current;
    const char* nicknames[3];
    const char* next;
    // Rows that leave this out use nine, the length taken for a server that has not announced its
    // own.
    int longest = 9;  // the longest nick the server takes
};

// Needs no frame: NextNick is called on the class and works from its arguments alone.
class NextNickTest : public ::testing::TestWithParam<NickCase> {};

TEST_P(NextNickTest, IsTheNextNicknameOrAnUnderscoreMore)
{
    const NickCase& c = GetParam();
    const CString nicknames[3] = {c.nicknames[0], c.nicknames[1], c.nicknames[2]};
    EXPECT_EQ(CMainFrameHandler::NextNick(c.current, nicknames, c.longest), c.next);
}

// After the current nick comes the next slot that is filled; when none is left, the first nickname
// with an underscore, and from there one underscore more per refusal. "kestrelwing" has 11
// letters: a limit of 12 leaves room for "kestrelwing_", nine cuts it to eight letters and the
// underscore. A nickname that is too long is cut as well, "annabellelee" to "annabelle". Nine
// underscores have no letter left to give and come back unchanged.
INSTANTIATE_TEST_SUITE_P(Table, NextNickTest,
                         ::testing::Values(NickCase{"ann", {"ann", "bea", "cat"}, "bea"}, NickCase{"bea", {"ann", "bea", "cat"}, "cat"},
                                           NickCase{"cat", {"ann", "bea", "cat"}, "ann_"},
                                           NickCase{"ann_", {"ann", "bea", "cat"}, "ann__"},
                                           // Empty slots are skipped, never sent as an empty nick.
                                           NickCase{"ann", {"ann", "", "cat"}, "cat"}, NickCase{"ann", {"ann", "", ""}, "ann_"},
                                           NickCase{"bea", {"ann", "bea", ""}, "ann_"}, NickCase{"", {"", "", ""}, "_"},
                                           // At the server's limit the letters before the underscores give way, so
                                           // that every try is new and none is too long.
                                           NickCase{"abcdefghi", {"abcdefghi", "", ""}, "abcdefgh_"},
                                           NickCase{"abcdefgh_", {"abcdefghi", "", ""}, "abcdefg__"},
                                           NickCase{"abcdefg__", {"abcdefghi", "", ""}, "abcdef___"},
                                           NickCase{"kestrelwing", {"kestrelwing", "", ""}, "kestrelw_"},
                                           NickCase{"kestrelwing", {"kestrelwing", "", ""}, "kestrelwing_", 12},
                                           NickCase{"kestrelwing", {"kestrelwing", "", ""}, "kestr_", 6},
                                           NickCase{"ann", {"ann", "annabellelee", ""}, "annabelle"},
                                           NickCase{"cat", {"ann", "bea", "cat"}, "a_", 2},
                                           NickCase{"_________", {"", "", ""}, "_________"}));

// The whole walk through the nicknames as the server sees it: kestrin is refused, the second
// nickname is tried, the empty third is skipped, and the first comes back with an underscore.
TEST_F(MainFrameHandlerTest, ANickInUseDuringRegistrationSendsTheNextOneAndTakesIt)
{
    g_state.userPrefs->m_Nickname[1] = "kestrel";
    g_state.userPrefs->m_Nickname[2] = "";
    ConnectToServer();
    ASSERT_EQ(g_state.currentNick, "kestrin");
    Receive(":irc.kestrin.test 433 * kestrin :Nickname already in use");
    EXPECT_EQ(g_state.currentNick, "kestrel");
    Receive(":irc.kestrin.test 433 * kestrel :Nickname already in use");
    // The current nick moves with each try. The next one is worked out from it, so without the
    // update the client would offer the same nick again.
    EXPECT_EQ(g_state.currentNick, "kestrin_");
    EXPECT_EQ(SentAfterRegistration(2), (std::vector<std::string>{"NICK kestrel", "NICK kestrin_"}));
    // While registering, the refusals are dealt with quietly; the pane hears of them just when the
    // nicknames run out or when the user asked for the nick.
    EXPECT_TRUE(notes.empty());
    // Registered, a nick in use is the answer to a /nick of the user's: shown, nothing sent.
    g_state.connected = 1;
    Receive(":irc.kestrin.test 433 kestrin_ ann :Nickname already in use");
    EXPECT_EQ(PlainNotes(), (std::vector<std::string>{"- ann Nickname already in use"}));
    EXPECT_EQ(g_state.currentNick, "kestrin_");
}

// Without a limit, a server that cuts nicks short would keep the client trying for good. The loop
// sends three times as many refusals as there are tries, so that those arriving after the end are
// seen to cause no more lines and no second note.
TEST_F(MainFrameHandlerTest, AServerThatRefusesEveryNickEndsTheAttemptAndSaysWhy)
{
    ConnectToServer();
    // A server that cuts every nick to its length refuses "kestrin_" as "kestrin" again and again.
    for (int i = 0; i < 3 * CMainFrameHandler::NickAttempts; ++i)
        Receive(":irc.kestrin.test 433 * kestrin :Nickname already in use");
    // The tries and then the QUIT. The refusals name "kestrin" throughout, yet the client goes on
    // from the nick it last tried: kestrin_, kestrin__, kestri___, kestr____, kest_____. Starting
    // from the nick in the reply would give kestrin_ again and again.
    std::vector<std::string> sent = SentAfterRegistration(CMainFrameHandler::NickAttempts + 1);
    ASSERT_EQ(sent.size(), std::size_t(CMainFrameHandler::NickAttempts + 1));
    EXPECT_EQ(sent.back(), "QUIT");
    // The attempt is dropped, not left waiting for the server to give up on us.
    EXPECT_TRUE(PumpUntil([&] { return server.ClientClosed(); }));
    EXPECT_FALSE(Socket().IsConnected());
    ASSERT_EQ(notes.size(), 1u);
    EXPECT_EQ(PlainNotes()[0], "! The server refused every nickname tried, the last \"kest_____\" (Nickname already in "
                               "use). Set other nicknames and connect again.");

    // A new registration starts counting again.
    EXPECT_EQ(NickAfterRefusalOnAnotherServer("kestrin"), "NICK kestrin_");
}

TEST_F(MainFrameHandlerTest, WithTheConnectDialogOpenItsListSaysWhyTheAttemptEnded)
{
    // Stands for the open connect dialog. With it there, the reason goes to its list instead of
    // the output pane, which is why the notes stay empty below.
    RecordingProgress progress;
    ConnectToServer();
    // Two refusals more than there are tries: the first of them ends the attempt, the second must
    // not report the end again.
    for (int i = 0; i <= CMainFrameHandler::NickAttempts + 1; ++i)
        Receive(":irc.kestrin.test 432 * kestrin :Erroneous nickname");
    ASSERT_EQ(progress.ended.size(), 1u);
    EXPECT_EQ(progress.ended[0], "The server refused every nickname tried, the last \"kest_____\" (Erroneous "
                                 "nickname). Set other nicknames and connect again.");
    // No other server is tried for it: another server of the network would refuse the same.
    EXPECT_TRUE(progress.failures.empty());
    EXPECT_TRUE(notes.empty());
}

// 432 takes the same path as 433. At nine characters another underscore costs a letter: abcdefghi,
// then abcdefgh_, then abcdefg__.
TEST_F(MainFrameHandlerTest, ANickTheServerWillNotHaveIsAnsweredLikeATakenOneAndFitsItsLength)
{
    g_state.userPrefs->m_Nickname[0] = "abcdefghi";
    ConnectToServer();
    // A taken nick at the usual length of nine, then the server's answer to an underscore more.
    Receive(":irc.kestrin.test 433 * abcdefghi :Nickname already in use");
    Receive(":irc.kestrin.test 432 * abcdefgh_ :Erroneous nickname");
    EXPECT_EQ(SentAfterRegistration(2), (std::vector<std::string>{"NICK abcdefgh_", "NICK abcdefg__"}));
    EXPECT_EQ(g_state.currentNick, "abcdefg__");
    EXPECT_TRUE(notes.empty());
    // Registered, it is the answer to a /nick of the user's: shown, nothing sent.
    g_state.connected = 1;
    Receive(":irc.kestrin.test 432 abcdefg__ b@d :Erroneous nickname");
    EXPECT_EQ(PlainNotes(), (std::vector<std::string>{"- b@d Erroneous nickname"}));
    // Still the two from before: the refusal received once registered sent no third NICK.
    EXPECT_EQ(SentAfterRegistration(2).size(), 2u);
}

// With NICKLEN=12 the 11 letters and an underscore fit. The length belongs to the connection and
// has to be forgotten with it: kept for the next server, it would produce a nick that server may
// cut or refuse.
TEST_F(MainFrameHandlerTest, TheServersAnnouncedNickLengthHoldsForItsConnectionOnly)
{
    g_state.userPrefs->m_Nickname[0] = "kestrelwing";
    ConnectToServer();
    Receive(":irc.kestrin.test 005 kestrelwing NICKLEN=12 :are supported by this server");
    Receive(":irc.kestrin.test 433 * kestrelwing :Nickname already in use");
    EXPECT_EQ(SentAfterRegistration(1), (std::vector<std::string>{"NICK kestrelwing_"}));

    // The next server has not said: nine, as for any.
    EXPECT_EQ(NickAfterRefusalOnAnotherServer("kestrelwing"), "NICK kestrelw_");
}

// Replies to ISON do not say who asked, so they are matched to the requests by order: the poll was
// noted first and takes the first reply, the user's request the second.
TEST_F(MainFrameHandlerTest, TheNotifyPollsIsonReplyIsNotShownTheUsersIs)
{
    g_state.connected = 1;
    // The notify list polls, and the user types an ISON before the poll's reply is in.
    frame->MarkNotifyPoll();
    frame->CountIsonRequest();
    Receive(":irc.kestrin.test 303 kestrin :ann");
    EXPECT_TRUE(notes.empty());
    Receive(":irc.kestrin.test 303 kestrin :ann bob");
    EXPECT_EQ(PlainNotes(), (std::vector<std::string>{"- ann bob"}));
    // One nobody asked for is shown too.
    Receive(":irc.kestrin.test 303 kestrin :carl");
    EXPECT_EQ(PlainNotes(1), (std::vector<std::string>{"- carl"}));
    // The reply nobody asked for left the count at zero; had it gone below, a later poll's reply
    // would be matched wrongly.
    EXPECT_EQ(frame->GetIrcHandler().PendingIsonReplies(), 0);
    // Not connected, the user's ISON never went out: nothing is waited for.
    g_state.connected = 0;
    frame->CountIsonRequest();
    EXPECT_EQ(frame->GetIrcHandler().PendingIsonReplies(), 0);
}

// Replies still owed by the old connection will not come. Had the two polls been kept, three
// replies would be awaited after the connect, and bob, the user's to see, would be hidden as a
// poll's.
TEST_F(MainFrameHandlerTest, AConnectionForgetsTheIsonRepliesOfTheLastOne)
{
    ConnectToServer();
    g_state.connected = 1;
    frame->MarkNotifyPoll();
    frame->MarkNotifyPoll();
    // The new connection's own poll is the one reply awaited: the next is the user's to see.
    ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imConnect(0)), 0);
    EXPECT_EQ(frame->GetIrcHandler().PendingIsonReplies(), 1);
    Receive(":irc.kestrin.test 303 kestrin :ann");
    EXPECT_TRUE(notes.empty());
    Receive(":irc.kestrin.test 303 kestrin :bob");
    EXPECT_EQ(PlainNotes(), (std::vector<std::string>{"- bob"}));
}

// The server's name is the first word after "- " in the start line; ":-" has none, so the sender
// of the line is used.
TEST_F(MainFrameHandlerTest, AShortMotdStartNamesTheSendingServer)
{
    Receive(":irc.kestrin.test 375 kestrin :-");
    EXPECT_EQ(frame->GetIrcHandler().GetMotdServer(), "irc.kestrin.test");
    Receive(":irc.kestrin.test 375 kestrin :- other.server Message of the day");
    EXPECT_EQ(frame->GetIrcHandler().GetMotdServer(), "other.server");
    // Two starts without a line between leave one subscription to the lines, not two.
    EXPECT_EQ(FrameRequests(C_imServerNumeric::Type, 8000), 2);  // the start and one line request
    Receive(":irc.kestrin.test 372 kestrin :- first line");
    // The request for a line is used up by the first one that arrives; what remains is the
    // standing request for the start of a MOTD.
    EXPECT_EQ(FrameRequests(C_imServerNumeric::Type, 8000), 1);
}

// Boxes asked for by server lines wait for the loop, and repeated requests of one kind are merged,
// so a remote user cannot bury the client in them: 50 kills, 50 notices and 50 pings end in one
// box and two tips.
TEST_F(MainFrameHandlerTest, AFloodOfKillsNoticesAndCtcpsOpensOneBoxOfEachKind)
{
    g_state.currentNick = "kestrin";
    for (int i = 0; i < 50; ++i) {
        Receive(":oper!o@host KILL kestrin :Spamming");
        Receive(":bob!b@host NOTICE kestrin :hello");
        Receive(":bob!b@host PRIVMSG kestrin :\x01PING 1\x01");
    }
    // The loop has not run since the flood began, so nothing may have opened yet.
    EXPECT_TRUE(boxes.Shown().empty());
    EXPECT_TRUE(dialogs.Dialogs().empty());
    boxes.ExpectBox(IDOK);
    dialogs.ExpectDialog("For your information...", [](DialogDriver& d) { d.Click(IDOK); });
    dialogs.ExpectDialog("For your information...", [](DialogDriver& d) { d.Click(IDOK); });
    PumpPending();
    EXPECT_EQ(boxes.Shown().size(), 1u);
    // The tips open in the order they were first asked for, the notice's before the CTCP's.
    EXPECT_EQ(TipsShown(), (std::vector<std::string>{Tip(61231).str(), Tip(61237).str()}));
    // The tips are asked for once a run; a later kill, once the first box has gone, has its own.
    boxes.ExpectBox(IDOK);
    Receive(":bob!b@host NOTICE kestrin :again");
    Receive(":irc.kestrin.test KILL kestrin :Too many connections");
    PumpPending();
    // The record covers the whole test: one box from the flood and one from the new kill. The tips
    // stay at two although another notice came.
    EXPECT_EQ(boxes.Shown().size(), 2u);
    EXPECT_EQ(TipsShown().size(), 2u);
}

// Twenty lines without a pane are reported in one box, and that from the loop, not in the middle
// of a delivery.
TEST_F(MainFrameHandlerTest, LinesWithNoPaneToShowThemAreReportedOnce)
{
    g_state.currentOutput = nullptr;
    for (int i = 0; i < 20; ++i) Receive(":irc.kestrin.test 005 kestrin CHANTYPES=# :are supported");
    EXPECT_TRUE(boxes.Shown().empty());
    boxes.ExpectBox(IDOK);
    PumpPending();
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_NE(boxes.Shown()[0].text.Find("MainFrm 621"), -1) << boxes.Shown()[0].text;
    // The lines themselves still go where output is watched.
    EXPECT_EQ(notes.size(), 20u);
}

// Adds the store of MOTDs already seen, which decides whether a window opens. It is made anew for
// each test, so a MOTD is unknown until the test itself has received it.
class MotdTest : public MainFrameHandlerTest {
protected:
    void SetUp() override
    {
        MainFrameHandlerTest::SetUp();
        g_motdList = new CMotdList;
        g_state.currentNick = "kestrin";
    }
    void TearDown() override
    {
        // The window goes first and the loop is run to finish what it left behind; the store is
        // deleted after that, so that no window outlives it.
        if (g_motdWindow) g_motdWindow->DestroyWindow();
        PumpPending();
        delete g_motdList;
        g_motdList = nullptr;
    }
    // A complete MOTD, from start to end line. `first` is the line that decides whether the MOTD
    // is known; the second has a default because the tests vary just the first.
    void ReceiveMotd(const char* first, const char* second = "- Be kind")
    {
        Receive(":irc.kestrin.test 375 kestrin :- irc.kestrin.test Message of the day - ");
        Receive((std::string(":irc.kestrin.test 372 kestrin :") + first).c_str());
        Receive((std::string(":irc.kestrin.test 372 kestrin :") + second).c_str());
        Receive(":irc.kestrin.test 376 kestrin :End of MOTD command");
        PumpPending();
    }
    static std::string PaneText()
    {
        char buffer[4096];
        // GetText returns the length, and the string is built from that count instead of a
        // terminating zero.
        const int n = g_motdWindow->GetPane()->GetText(buffer, sizeof buffer);
        std::string text(buffer, std::size_t(n));
        // Takes out the carriage returns, so that expected texts can be written with plain line
        // feeds.
        std::erase(text, '\r');
        return text;
    }
};

TEST_F(MotdTest, ANewMotdOpensItsWindowWithEveryLineTheFirstIncluded)
{
    ReceiveMotd("- Welcome to the test net");
    ASSERT_NE(g_motdWindow, nullptr);
    const std::string text = PaneText();
    // `rfind(x, 0) == 0` asks whether the text starts with x. The first line is the critical one:
    // it is also what causes the window to open, and must still end up in it.
    EXPECT_EQ(text.rfind("Welcome to the test net\nBe kind\n", 0), 0u) << text;
    EXPECT_NE(text.find("feel free to close it"), std::string::npos);
    // The lines went to the window, not to the general pane.
    for (const std::string& note : PlainNotes()) EXPECT_EQ(note.find("Be kind"), std::string::npos) << note;
}

TEST_F(MotdTest, TheSameMotdAgainOpensNoWindowAndAChangedOneReplacesTheOld)
{
    ReceiveMotd("- Welcome to the test net");
    ASSERT_NE(g_motdWindow, nullptr);
    // The handle is kept, not the window object, which may be gone by the time it is asked about;
    // IsWindow can be put to a handle whose window no longer exists.
    const HWND first = g_motdWindow->m_hWnd;
    // Seen before: the old window is closed and no new one opens.
    ReceiveMotd("- Welcome to the test net");
    EXPECT_FALSE(::IsWindow(first));
    EXPECT_EQ(g_motdWindow, nullptr);
    // Changed: a new window.
    ReceiveMotd("- Welcome back, the net has moved");
    ASSERT_NE(g_motdWindow, nullptr);
    EXPECT_EQ(PaneText().rfind("Welcome back, the net has moved\n", 0), 0u);
}

TEST_F(MotdTest, AMotdCutShortLeavesTheNextOneToANewWindow)
{
    // The connection ends before the end of the MOTD: its window never heard the end.
    Receive(":irc.kestrin.test 375 kestrin :- irc.kestrin.test Message of the day - ");
    Receive(":irc.kestrin.test 372 kestrin :- Welcome to the test net");
    // The window is there right after the first line, without the loop having run, so the next
    // MOTD meets an old window that is still waiting for its end.
    ASSERT_NE(g_motdWindow, nullptr);
    const HWND first = g_motdWindow->m_hWnd;
    ReceiveMotd("- Welcome back, the net has moved");
    EXPECT_FALSE(::IsWindow(first));
    ASSERT_NE(g_motdWindow, nullptr);
    EXPECT_EQ(PaneText().rfind("Welcome back, the net has moved\nBe kind\n", 0), 0u) << PaneText();
    // The store learnt the new first line: the same MOTD again opens nothing.
    ReceiveMotd("- Welcome back, the net has moved");
    EXPECT_EQ(g_motdWindow, nullptr);
}

// The second MOTD arrives with hiding switched off and still opens nothing, which shows that the
// hidden one was stored.
TEST_F(MotdTest, HiddenMotdsOpenNoWindowButAreStillRemembered)
{
    g_state.userPrefs->m_HideMOTDs = 1;
    ReceiveMotd("- Welcome to the test net");
    EXPECT_EQ(g_motdWindow, nullptr);
    g_state.userPrefs->m_HideMOTDs = 0;
    ReceiveMotd("- Welcome to the test net");
    EXPECT_EQ(g_motdWindow, nullptr);
}

// The lookup goes over the server: a PWUSERINFO query makes the client send a WHOIS for the asker,
// and the 311 reply tells host and port to send our information to. That is why these tests are
// connected and registered, with the CTCP tip already dealt with.
class UserInfoLookupTest : public MainFrameHandlerTest {
protected:
    void SetUp() override
    {
        MainFrameHandlerTest::SetUp();
        ConnectToServer();
        g_state.connected = 1;
        Dismiss(61237);
    }

    // The query shows as any CTCP does; the notes start after it.
    void AskedBy(const char* nick)
    {
        Receive((std::string(":") + nick + "!x@" + nick + ".example PRIVMSG kestrin :\x01PWUSERINFO\x01").c_str());
        notes.clear();
    }
    // Counts the lines that begin with WHOIS, whoever they ask about, so that a lookup sent for
    // the wrong nick shows up too.
    int WhoisSent() const
    {
        const auto lines = server.Lines();
        return int(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("WHOIS ", 0) == 0; }));
    }
};

TEST_F(UserInfoLookupTest, AnotherClientOfOursGetsOurInformation)
{
    g_state.userPrefs->m_Age = "33";
    g_state.userPrefs->m_Description = "Flies kites";
    g_state.userPrefs->m_Email = "ann@example.org";
    g_state.userPrefs->m_RealName = "Ann Example";
    g_state.userPrefs->m_Location = "Hull";
    g_state.userPrefs->m_Sex = "f";
    // Plays the asking client. It picks its port itself, and the WHOIS reply below has to announce
    // that port.
    CInterClientListener theirs;
    ASSERT_TRUE(theirs.Listen("127.0.0.1"));
    RecordingUserInfoPage page;
    g_userInfoRequestTime = GetTickCount64();

    AskedBy("bob");
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("WHOIS bob"); }));
    char whois[128];
    // The port is announced as four hex digits: 6699 would stand as [IS1A2B]. The reply says "Bob"
    // where the query came from "bob", so the match must not depend on case; the note shows the
    // reply's spelling.
    std::snprintf(whois, sizeof whois, ":irc.kestrin.test 311 kestrin Bob ~x 127.0.0.1 * :[IS%04X] Bob's client", theirs.GetPort());
    Receive(whois);
    ASSERT_TRUE(PumpUntil([&] { return !page.received.empty(); }));
    EXPECT_EQ(page.received, (std::vector<CString>{"33", "Flies kites", "ann@example.org", "Ann Example", "Hull", "f"}));
    EXPECT_EQ(PlainNotes(), (std::vector<std::string>{"- Bob is being sent the \"Your Info\" text"}));
    // The rest of the WHOIS is ours, not the user's; its end drops the subscription.
    Receive(":irc.kestrin.test 312 kestrin bob irc.kestrin.test :Kestrin test server");
    Receive(":irc.kestrin.test 318 kestrin bob :End of WHOIS list");
    // Still the one note: the 312 and 318 lines belonged to the lookup and were kept from the
    // pane.
    EXPECT_EQ(notes.size(), 1u);
    EXPECT_EQ(frame->GetIrcHandler().GetInfoWhoisRequest(), 0);
    EXPECT_EQ(FrameRequests(C_imServerNumeric::Type, 20000), 0);
}

// Without an [IS....] tag in the real name there is no port to send to. The reply is swallowed all
// the same, as the user did not ask for it, and the end of the WHOIS clears the subscription.
TEST_F(UserInfoLookupTest, AClientThatAnnouncesNoPortGetsNothing)
{
    AskedBy("bob");
    Receive(":irc.kestrin.test 311 kestrin bob ~b 127.0.0.1 * :Just a user");
    Receive(":irc.kestrin.test 318 kestrin bob :End of WHOIS list");
    EXPECT_TRUE(notes.empty());
    EXPECT_EQ(FrameRequests(C_imServerNumeric::Type, 20000), 0);
}

// Queries from others make the client send lines, so they are limited by time, whoever asks. Bob
// is looked up; eve, bob again and carl, one millisecond short of the interval, are dropped; dan
// arrives exactly at the interval and is served.
TEST_F(UserInfoLookupTest, RequestsFasterThanTheIntervalAreNotLookedUp)
{
    ClockForTests::Freeze(1000000);
    AskedBy("bob");
    AskedBy("eve");
    AskedBy("bob");
    ClockForTests::Advance(CMainFrameHandler::InfoLookupInterval - 1);
    AskedBy("carl");
    EXPECT_EQ(FrameRequests(C_imServerNumeric::Type, 20000), 1);
    ClockForTests::Advance(1);
    AskedBy("dan");
    // The new lookup replaces the old one's subscription: never more than one.
    EXPECT_EQ(FrameRequests(C_imServerNumeric::Type, 20000), 1);
    ClockForTests::Release();
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("WHOIS dan"); }));
    // The lines reach the server in order, so with dan's in, bob's and any wrongly sent between
    // them would be counted as well: two in all.
    EXPECT_EQ(WhoisSent(), 2);
    EXPECT_TRUE(server.HasLine("WHOIS bob"));
}

// The end of the WHOIS cannot come once the connection is gone, so the disconnection has to clear
// the subscription. Left behind, it would hide replies on the next connection.
TEST_F(UserInfoLookupTest, ADisconnectionDropsThePendingLookup)
{
    AskedBy("bob");
    ASSERT_NE(frame->GetIrcHandler().GetInfoWhoisRequest(), 0);
    Window().SendMessage(UM_ResetSocket);  // registered: the Disconnect message goes round
    EXPECT_EQ(frame->GetIrcHandler().GetInfoWhoisRequest(), 0);
    EXPECT_EQ(FrameRequests(C_imServerNumeric::Type, 20000), 0);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{SoundName(kDisconnectSound)}));
}

// The frame follows one WHOIS of its own at a time. When eve's takes over, bob's late replies are
// shown like those to the user's own WHOIS, while eve's stay hidden until her 318 ends the
// request.
TEST_F(MainFrameHandlerTest, ASecondInterClientWhoisReplacesTheFirst)
{
    ConnectToServer();
    frame->RequestWhois("bob");
    frame->RequestWhois("eve");
    EXPECT_EQ(FrameRequests(C_imServerNumeric::Type, 20000), 1);
    EXPECT_EQ(SentAfterRegistration(2), (std::vector<std::string>{"WHOIS bob", "WHOIS eve"}));
    // Replies about the first nick are the user's now; the second's are the frame's.
    Receive(":irc.kestrin.test 312 kestrin bob irc.kestrin.test :Kestrin test server");
    Receive(":irc.kestrin.test 312 kestrin eve irc.kestrin.test :Kestrin test server");
    EXPECT_EQ(PlainNotes(), (std::vector<std::string>{"- bob using server irc.kestrin.test (Kestrin test server)"}));
    Receive(":irc.kestrin.test 318 kestrin eve :End of WHOIS list");
    EXPECT_EQ(FrameRequests(C_imServerNumeric::Type, 20000), 0);
}

TEST_F(MainFrameHandlerTest, APingReplyGivesTheRoundTrip)
{
    // The reply carries the time the ping was sent: 1700000100 less 1700000093 gives the 7
    // seconds. "soon" is no number, so it is shown as an ordinary CTCP reply.
    ClockForTests::SetWallTime(1700000100);
    Receive(":bob!b@host NOTICE kestrin :\x01PING 1700000093\x01");
    Receive(":bob!b@host NOTICE kestrin :\x01PING soon\x01");
    ClockForTests::Release();
    EXPECT_EQ(PlainNotes(), (std::vector<std::string>{"- bob : round-trip distance 7 second(s)", "- bob PING reply: soon"}));
}

// The private chat windows among the frame's document windows.
std::vector<CMessageWnd*> ChatWindows(const CMainFrame& frame)
{
    std::vector<CMessageWnd*> found;
    // Walks the children of the MDI client area from the top of the z-order. Windows of other
    // kinds fail the cast and are left out.
    for (HWND child = GetWindow(frame.m_hWndMDIClient, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT))
        if (auto* chat = dynamic_cast<CMessageWnd*>(CWnd::FromHandle(child))) found.push_back(chat);
    return found;
}

// A private message from someone without a chat window opens one for the sender, out of the way
// in the switch bar, and is shown there; the sender's next message finds that window.
TEST_F(MainFrameHandlerTest, APrivateMessageOpensTheSendersChatWindowOnce)
{
    ConnectToServer();
    g_state.connected = 1;
    g_state.currentNick = "kestrin";
    dialogs.ExpectDialog("For your information...", [](DialogDriver& d) { d.Click(IDOK); });
    Audio().Clear();
    Receive(":bob!b@host.example PRIVMSG kestrin :hello there");
    // Checked before the loop has run: the window is made during the delivery, and just the tip
    // waits.
    ASSERT_EQ(ChatWindows(*frame).size(), 1u);
    CMessageWnd* window = ChatWindows(*frame).front();
    EXPECT_EQ(window->GetPartner().nick, "bob");
    // The tip comes after the delivery, as every box a server line asks for.
    ASSERT_TRUE(PumpUntil([&] { return !TipsShown().empty(); }));
    EXPECT_EQ(TipsShown(), std::vector<std::string>{Tip(61221).str()});
    EXPECT_EQ(Sounds(), std::vector<std::string>{SoundName(kMessageSound)});
    // The window must not push itself in front of what the user is doing; it exists, hidden, with
    // its title already giving nick and address.
    EXPECT_FALSE(window->IsWindowVisible());
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, "bob (b@host.example)");
    EXPECT_TRUE(PlainNotes().empty());

    Receive(":bob!b@host.example PRIVMSG kestrin :\x01" "ACTION waves\x01");
    // Compares the pointer, not just the count, so closing the first window and opening another
    // would fail too.
    EXPECT_EQ(ChatWindows(*frame), std::vector<CMessageWnd*>{window});
    PumpPending();
    EXPECT_EQ(TipsShown().size(), 1u);
    char text[512];
    const int n = window->GetPane()->GetText(text, sizeof text);
    // The first message is in the text, although it arrived before there was a window to show it.
    EXPECT_EQ(std::string(text, std::size_t(n)), "<bob> hello there\r\n* bob waves\r\n");
    EXPECT_TRUE(PlainNotes().empty());
    window->DestroyWindow();
}

}  // namespace
