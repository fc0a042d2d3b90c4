// The private chat window: what the partner sends, as the window shows it; nick changes it
// follows; what the user types, as it reaches the server and the window.
#include "windows/MessageWnd.h"

#include "commands/BuiltInCommands.h"
#include "commands/ChatWindowOpener.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "script/SystemVariables.h"
#include "core/MainFrameTestBed.h"
#include "core/MessageLines.h"
#include "core/UserPrefs.h"
#include "irc/imConnect.h"
#include "irc/imDisconnect.h"
#include "support/PaneLines.h"
#include "support/ScriptCommands.h"
#include "support/TempDir.h"
#include "support/WaveImage.h"
#include "windows/ChanWnd.h"
#include "windows/InputWnd.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Each test starts with the frame open, the server connected and one window open for bob, whose
// pane the incoming lines and the typed lines both end up in. The helpers read that window back as
// plain strings, so a test compares whole lines.
class MessageWndTest : public MainFrameTestBed {
protected:
    void SetUp() override
    {
        OpenFrame();
        ConnectToServer();
        g_state.connected = 1;
        // The expected lines rest on this nick: typed text is shown as "<kestrin> hello bob", and
        // the partner's lines are addressed to it.
        g_state.currentNick = "kestrin";
        g_state.userName = "kuser";
        const std::vector<unsigned char> wave = MakeWave(1, 8000, 8, 100);
        // The wave is binary, so the string is built from a pair of iterators; built from a bare
        // char pointer it would end at the first zero byte.
        sounds.Write("ding.wav", std::string(wave.begin(), wave.end()));
        g_soundSystem->SetFolder(sounds.Path().c_str());
        g_soundSystem->SetUserEnabled(1);
        IRCAddress bob;
        bob.Parse("bob!b@host.example");
        window = new CMessageWnd(bob);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on to use a
        // window that was not created.
        ASSERT_TRUE(window->Create());
        window->ShowWindow(SW_SHOW);
        // Comes last, so that a sound made while connecting or opening the window is not counted
        // as one the test caused.
        Audio().Clear();
    }

    // The lines of the window's pane, as plain text.
    std::vector<std::string> Pane() const { return PaneLines(*window->GetPane()); }
    // An empty pane gives an empty string, so a missing line shows up as a failed comparison
    // instead of a call to back() on an empty vector.
    std::string LastLine() const
    {
        const std::vector<std::string> lines = Pane();
        return lines.empty() ? std::string() : lines.back();
    }
    std::string Title() const
    {
        CString title;
        window->GetWindowText(title);
        return title.str();
    }
    // SetWindowText replaces whatever the input held, and the return character submits it.
    // SendMessage returns only when the input has handled the character, but the server reads its
    // side later, which is why Sent is told how many lines to wait for.
    void Type(const char* text)
    {
        window->GetInput()->SetWindowText(text);
        window->GetInput()->SendMessage(WM_CHAR, '\r', 1);
    }
    // The lines sent to the server since the registration, once there are count of them.
    std::vector<std::string> Sent(std::size_t count) { return SentAfterRegistration(count); }
    // The sounds since the last Clear, in the order they were played.
    std::vector<std::string> Played()
    {
        std::vector<std::string> names;
        for (const PlayedSound& s : Audio().Played()) names.push_back(s.name);
        return names;
    }

    // Typed lines go through the command processor, as start-up makes it.
    ScriptCommands commands;
    TempDir sounds;
    CMessageWnd* window = nullptr;
};

struct IncomingCase {
    const char* name;
    const char* line;
    const char* shown;   // the window's new last line
    const char* played;  // the sound file played, "" for none
    // The default lets a case leave the note out; it then also claims that the main frame showed
    // nothing.
    const char* note = "";  // the note in the current output pane, "" for none
};

// The value-parameterized form of the fixture: every case gets a fresh window from SetUp, so no
// case sees the lines of another.
class MessageWndIncoming : public MessageWndTest, public ::testing::WithParamInterface<IncomingCase> {};

TEST_P(MessageWndIncoming, ShowsTheLineInTheWindowOnly)
{
    const IncomingCase& c = GetParam();
    Receive(c.line);
    EXPECT_EQ(LastLine(), c.shown);
    // Looks at the first character, so "" counts as no note; the same test on the played name
    // below tells silence from a sound.
    if (*c.note)
        EXPECT_EQ(PlainNotes(), std::vector<std::string>{c.note});
    else
        EXPECT_TRUE(PlainNotes().empty()) << "the main frame showed it too";
    const std::vector<std::string> played = Played();
    if (*c.played) {
        // Fatal, because the next line indexes the first element.
        ASSERT_EQ(played.size(), 1u);
        // A search and not an equality: the recorded name may carry the folder in front of the
        // file name.
        EXPECT_NE(played[0].find(c.played), std::string::npos) << played[0];
    } else {
        // The text after << is evaluated only when the check fails, so front() is not called on an
        // empty vector.
        EXPECT_TRUE(played.empty()) << played.front();
    }
}

// "\x01" stands apart from "ACTION" because a hex escape takes in every hex digit after it, and A
// and C are hex digits; the S of SOUND is not, so those literals need no break. An action's text
// keeps its space after the nick unless it begins with an apostrophe or a comma: "waves" gives "*
// bob waves", "'s back" gives "* bob's back". Words after a sound's file name replace the "plays"
// line. A path is refused with a note, while an event name or another kind of file is passed over
// in silence.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageWndIncoming,
    ::testing::Values(
        IncomingCase{"message", ":bob!b@host.example PRIVMSG kestrin :hi there", "<bob> hi there", ""},
        IncomingCase{"message_from_the_nick_in_other_case", ":BOB!b@host.example PRIVMSG kestrin :hi", "<BOB> hi", ""},
        IncomingCase{"notice_keeps_a_leading_comma_and_digits", ":bob!b@host.example NOTICE kestrin :,5 apples",
                     "-bob- ,5 apples", ""},
        IncomingCase{"notice_keeps_leading_digits", ":bob!b@host.example NOTICE kestrin :42 apples", "-bob- 42 apples", ""},
        IncomingCase{"action", ":bob!b@host.example PRIVMSG kestrin :\x01" "ACTION waves\x01", "* bob waves", ""},
        IncomingCase{"action_on_the_nick", ":bob!b@host.example PRIVMSG kestrin :\x01" "ACTION 's back\x01", "* bob's back", ""},
        IncomingCase{"action_with_a_comma_and_digits", ":bob!b@host.example PRIVMSG kestrin :\x01" "ACTION ,5 stars\x01",
                     "* bob,5 stars", ""},
        IncomingCase{"empty_action", ":bob!b@host.example PRIVMSG kestrin :\x01" "ACTION\x01", "* bob", ""},
        IncomingCase{"quit", ":bob!b@host.example QUIT :gone home", "# Quits: bob (gone home)", ""},
        IncomingCase{"sound", ":bob!b@host.example PRIVMSG kestrin :\x01SOUND ding.wav\x01", "- bob plays ding.wav", "ding.wav"},
        IncomingCase{"sound_with_words", ":bob!b@host.example PRIVMSG kestrin :\x01SOUND ding.wav listen\x01", "* bob listen",
                     "ding.wav"},
        IncomingCase{"sound_outside_the_folder", ":bob!b@host.example PRIVMSG kestrin :\x01SOUND ..\\ding.wav\x01",
                     "- bob plays ..\\ding.wav", "", "- ..\\ding.wav is not a file name in the sound folder."},
        IncomingCase{"sound_by_path", ":bob!b@host.example PRIVMSG kestrin :\x01SOUND /etc/ding.wav\x01",
                     "- bob plays /etc/ding.wav", "", "- /etc/ding.wav is not a file name in the sound folder."},
        IncomingCase{"sound_of_an_event", ":bob!b@host.example PRIVMSG kestrin :\x01SOUND Disconnect\x01",
                     "- bob plays Disconnect", ""},
        IncomingCase{"sound_of_another_kind_of_file", ":bob!b@host.example PRIVMSG kestrin :\x01SOUND ding.exe\x01",
                     "- bob plays ding.exe", ""},
        IncomingCase{"away", ":irc.test 301 kestrin bob :gone fishing", "- bob is away: gone fishing", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// A channel's sounds come from anyone in it: the same rule as a partner's, in the channel window.
TEST_F(MessageWndTest, AChannelSoundPlaysOnlyAFileOfTheSoundFolder)
{
    auto* channel = new CChanWnd("#kestrin");
    ASSERT_TRUE(channel->Create());
    // The sound folder is a subfolder, so that a name climbing out of it names a file that is there.
    sounds.Write("snd/ding.wav", sounds.Read("ding.wav"));
    g_soundSystem->SetFolder((sounds.Path() + "\\snd").c_str());
    // The full path of the copy that stays one level above the sound folder. The file exists, so
    // silence in that case comes from the rule and not from a missing file.
    const std::string outside = sounds.Path() + "\\ding.wav";
    const struct {
        std::string argument;
        const char* played;  // "" for none
    } cases[] = {
        {"ding.wav", "ding.wav"},
        {outside, ""},
        {"..\\ding.wav", ""},
        {"../ding.wav hear", ""},
        {"/etc/ding.wav", ""},
        {"\\\\host\\share\\ding.wav", ""},
        {"c:ding.wav", ""},
        {"Disconnect", ""},
    };
    int sender = 0;
    for (const auto& c : cases) {
        // Without this the sound of the first case would still be in the list when the later,
        // silent cases are checked.
        Audio().Clear();
        // Each from someone else: one sender's run of sounds is a flood, ignored before it is seen.
        const std::string nick = "op" + std::to_string(++sender);
        Receive((":" + nick + "!o@" + nick + ".example.org PRIVMSG #kestrin :\x01SOUND " + c.argument + "\x01").c_str());
        const std::vector<std::string> played = Played();
        const std::vector<std::string> shown = PaneLines(*channel->GetPane());
        ASSERT_FALSE(shown.empty());
        // Both forms must stand at the start of the line: "- op1 plays ding.wav" for a bare name,
        // and "* op4 hear" for the fourth case, which has a word after the file name. A refused
        // sound is still told in the pane.
        EXPECT_EQ(shown.back().find("- " + nick + " plays ") == 0 || shown.back().find("* " + nick) == 0, true) << shown.back();
        if (*c.played) {
            ASSERT_EQ(played.size(), 1u) << c.argument;
            // Checks the folder too, since the ding.wav one level up would pass a check on the
            // name alone.
            EXPECT_NE(played[0].find(sounds.Path() + "\\snd\\ding.wav"), std::string::npos) << played[0];
        } else {
            EXPECT_TRUE(played.empty()) << c.argument << " played " << played.front();
        }
    }
    channel->DestroyWindow();
}

// The window starts with the nick alone in its title, although it was made from a whole address. A
// message from the same nick at another host still belongs to it and brings the newer address into
// the title; the window name stays the bare nick.
TEST_F(MessageWndTest, AMessageTellsThePartnersAddressInTheTitle)
{
    EXPECT_EQ(Title(), "bob");
    EXPECT_EQ(window->GetClassWord(), "CMessageWnd");
    Receive(":bob!b2@new.example PRIVMSG kestrin :moved");
    EXPECT_EQ(Title(), "bob (b2@new.example)");
    EXPECT_EQ(window->GetWindowName(), "bob");
}

TEST_F(MessageWndTest, FollowsThePartnersNickChange)
{
    Receive(":bob!b@host.example NICK :robert");
    EXPECT_EQ(LastLine(), "# bob changes nick to robert");
    EXPECT_EQ(window->GetPartner().nick, "robert");
    // The NICK line carries an address in its prefix, so the title shows one although no message
    // has come yet.
    EXPECT_EQ(Title(), "robert (b@host.example)");
    Receive(":robert!b@host.example PRIVMSG kestrin :it is me");
    EXPECT_EQ(LastLine(), "<robert> it is me");
    // The old nick is someone else now: not this window's partner.
    dialogs.ExpectDialog("For your information...", [](DialogDriver& d) { d.Click(IDOK); });
    const std::size_t before = Pane().size();
    // Counted before the delivery, so that the wait below looks for a dialog this message caused.
    const std::size_t dialogsBefore = dialogs.Dialogs().size();
    Receive(":bob!x@other.example PRIVMSG kestrin :new bob here");
    EXPECT_EQ(Pane().size(), before);
    // The new bob's window brings its tip after the delivery.
    ASSERT_TRUE(PumpUntil([&] { return dialogs.Dialogs().size() > dialogsBefore; }));
    Type("hello robert");
    // The typed line must go to the new nick; sent to "bob" it would reach the stranger who has
    // taken the old one.
    EXPECT_EQ(Sent(1), std::vector<std::string>{"PRIVMSG robert :hello robert"});
}

// Three equal replies give one line in the pane. The repeats are not passed on to the main frame
// either, which the empty notes at the end show.
TEST_F(MessageWndTest, OnlyTheFirstAwayReplyIsShown)
{
    Receive(":irc.test 301 kestrin bob :gone fishing");
    Type("are you there?");
    Receive(":irc.test 301 kestrin bob :gone fishing");
    Type("hello?");
    Receive(":irc.test 301 kestrin bob :gone fishing");
    const std::vector<std::string> lines = Pane();
    EXPECT_EQ(lines, (std::vector<std::string>{"- bob is away: gone fishing", "<kestrin> are you there?", "<kestrin> hello?"}));
    EXPECT_TRUE(PlainNotes().empty());
}

TEST_F(MessageWndTest, SomeoneElsesAwayReplyIsLeftToTheMainFrame)
{
    Receive(":irc.test 301 kestrin carol :at lunch");
    EXPECT_TRUE(Pane().empty());
    EXPECT_EQ(PlainNotes(), std::vector<std::string>{"- carol is away: at lunch"});
}

TEST_F(MessageWndTest, TheInputLineIsOffWhileDisconnected)
{
    EXPECT_TRUE(window->GetInput()->IsWindowEnabled());
    Receive(":irc.test 301 kestrin bob :x");  // something to keep the order honest
    // The message is dispatched by hand, so the window's answer is tested without closing the real
    // connection.
    g_networkControl->Dispatch(new C_imDisconnect(0));
    EXPECT_EQ(LastLine(), "- Disconnected from server");
    EXPECT_FALSE(window->GetInput()->IsWindowEnabled());
    g_networkControl->Dispatch(new C_imConnect(0));
    EXPECT_TRUE(window->GetInput()->IsWindowEnabled());
}

// An empty sent list says that the line must stay away from the server; shown lists everything the
// pane gains from it.
struct TypedCase {
    const char* name;
    const char* typed;
    std::vector<std::string> sent;
    std::vector<std::string> shown;
};

class MessageWndTyped : public MessageWndTest, public ::testing::WithParamInterface<TypedCase> {};

TEST_P(MessageWndTyped, SendsAndShowsTheLine)
{
    const TypedCase& c = GetParam();
    // On for every case, though only ":grins" and the line with the leading quote mark depend on
    // it; the others show that it leaves plain lines and slash commands alone.
    g_state.userPrefs->m_MUCKSupport = 1;
    Type(c.typed);
    Type("end");  // every case is followed by a plain line, so "nothing sent" can be told
    std::vector<std::string> sent = c.sent;
    sent.push_back("PRIVMSG bob :end");
    // For "/meow" this waits for one line and expects "PRIVMSG bob :end". Had the command been
    // sent as text, it would stand first and the comparison would fail.
    EXPECT_EQ(Sent(sent.size()), sent);
    std::vector<std::string> shown = c.shown;
    shown.push_back("<kestrin> end");
    EXPECT_EQ(Pane(), shown);
    g_state.userPrefs->m_MUCKSupport = 0;
}

// "/me" makes an action before a space or an apostrophe, but "/meow" is looked up as a command of
// its own. The leading quote mark is dropped and the rest sent as it stands, so ":-) hi" follows
// the protocol's own colon and makes two in a row. A sound that is not in the folder is reported
// in the pane and not announced to the partner.
INSTANTIATE_TEST_SUITE_P(
    Cases, MessageWndTyped,
    ::testing::Values(
        TypedCase{"plain", "hello bob", {"PRIVMSG bob :hello bob"}, {"<kestrin> hello bob"}},
        TypedCase{"leading_digits_stay", "42 is the answer", {"PRIVMSG bob :42 is the answer"}, {"<kestrin> 42 is the answer"}},
        TypedCase{"action", "/me waves", {"PRIVMSG bob :\x01" "ACTION waves\x01"}, {"* kestrin waves"}},
        TypedCase{"action_in_capitals", "/ME waves", {"PRIVMSG bob :\x01" "ACTION waves\x01"}, {"* kestrin waves"}},
        TypedCase{"action_on_the_nick", "/me's back", {"PRIVMSG bob :\x01" "ACTION 's back\x01"}, {"* kestrin's back"}},
        TypedCase{"muck_action", ":grins", {"PRIVMSG bob :\x01" "ACTION grins\x01"}, {"* kestrin grins"}},
        TypedCase{"muck_quote", "\":-) hi", {"PRIVMSG bob ::-) hi"}, {"<kestrin> :-) hi"}},
        TypedCase{"a_command_is_not_an_action", "/meow", {}, {"! Couldn't find a meow command."}},
        TypedCase{"sound", "/sound ding.wav", {"PRIVMSG bob :\x01SOUND ding.wav\x01"}, {"- kestrin plays ding.wav"}},
        TypedCase{"sound_with_words", "/sound ding.wav hear this", {"PRIVMSG bob :\x01SOUND ding.wav hear this\x01"},
                  {"* kestrin hear this"}},
        TypedCase{"sound_we_do_not_have", "/sound nope.wav", {}, {"- You don't have nope.wav [or sound is off]."}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MessageWndTest, ALineTooLongForTheServerIsSentInPartsThatArriveWhole)
{
    std::string text;
    // Ten words of 6 characters and 55 of 7, spaces included, make 445; without the last space the
    // text is 444. The numbered words differ from each other, so a lost, doubled or swapped one
    // shows in the rejoined text.
    for (int i = 0; text.size() < 440; ++i)
        text += "word" + std::to_string(i) + " ";
    text.pop_back();
    Type(text.c_str());
    // The result is not looked at here; if lines are missing, the size check on sent fails.
    PumpUntil([&] { return server.Lines().size() >= 4; });
    const std::vector<std::string> sent = SentAfterRegistration(2);
    ASSERT_EQ(sent.size(), 2u);
    const std::vector<std::string> shown = Pane();
    ASSERT_EQ(shown.size(), 2u);
    std::string rejoined;
    for (std::size_t i = 0; i < 2; ++i) {
        ASSERT_EQ(sent[i].rfind("PRIVMSG bob :", 0), 0u);
        // 13 is the length of "PRIVMSG bob :", which the check above has just found at the start.
        const std::string part = sent[i].substr(13);
        EXPECT_EQ(shown[i], "<kestrin> " + part);
        // An IRC line holds 512 bytes with its CR and LF, which leaves 510. The prefix counts as
        // well, because the server puts it in front when it passes the line on, and a part that
        // fits only without it would arrive cut.
        EXPECT_LE(int(sent[i].size()) + OwnRelayPrefixLength(), 510);
        // The parts break at a space that is in neither of them, so one space is put back between
        // them.
        rejoined += (i ? " " : "") + part;
    }
    EXPECT_EQ(rejoined, text);
}

// A line typed with the command character runs through the command processor with the partner
// as its nick ("$"); /query opens a window of its own for a nick that has none.
TEST_F(MessageWndTest, SlashLinesRunAsCommandsWithThePartnerAsTheirNick)
{
    // /query opens its window through this global function pointer.
    g_openPrivateWindow = &CMessageWnd::Open;

    Type("/notice $ psst");
    Type("/query carol hello carol");
    EXPECT_EQ(Sent(2), (std::vector<std::string>{"NOTICE bob :psst", "PRIVMSG carol :hello carol"}));
    // The notice is echoed in bob's window, where it was typed, and is still the last line there:
    // the text of the /query that followed went to carol's window.
    EXPECT_EQ(LastLine(), "-> -bob- psst");
    // The new window is found as a sibling of bob's: GW_CHILD gives the child at the top of the
    // parent's Z order, so this also shows that /query brought it to the front. The cast gives
    // null for a window of another class.
    auto* carol = dynamic_cast<CMessageWnd*>(CWnd::FromHandle(::GetWindow(window->GetParent()->m_hWnd, GW_CHILD)));
    ASSERT_NE(carol, nullptr);
    EXPECT_EQ(carol->GetPartner().nick, "carol");
    EXPECT_TRUE(carol->IsWindowVisible());
    EXPECT_EQ(PaneLines(*carol->GetPane()).back(), "<kestrin> hello carol");

    g_openPrivateWindow = nullptr;
}

}  // namespace
