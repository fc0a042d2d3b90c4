// The channel window through real deliveries of the network window: the line it shows for each
// kind of channel traffic (remote text never losing its leading digits to a colour code, server
// times out of range shown as they came), the split summary, the kick box that comes once after
// the delivery however many kicks arrive, the log that grows and matches the pane, saving a
// history larger than any fixed buffer, and the lines the user's typing sends.
#include "windows/ChanWnd.h"

#include "commands/BuiltInCommands.h"
#include "commands/CommandGroup.h"
#include "commands/CommandProcessor.h"
#include "core/UserPrefs.h"
#include "dialogs/Favourites.h"
#include "core/NetworkTestBed.h"
#include "irc/imConnect.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeCommand.h"
#include "script/SystemVariables.h"
#include "support/ButtonBarProbe.h"
#include "support/PaneLines.h"
#include "support/ScriptCommands.h"
#include "support/ScriptedServer.h"
#include "support/TempDir.h"
#include "ui/MDIFrameWnd.h"
#include "ui/MessageBox.h"
#include "commands/ChatWindowOpener.h"
#include "windows/InputWnd.h"
#include "windows/MessageWnd.h"
#include "windows/NamesList.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Fixture for the channel window: it puts a main frame, a nick and a temporary folder in place,
// then each test opens a window with Open and feeds it raw server lines through Receive. What the
// pane shows is read back with Lines or Last.
class ChanWndTest : public NetworkTestBed {
protected:
    ChanWndTest()
    {
        // Makes relative paths such as "logs/#kestrin.log" and "saved.txt" land in the temporary
        // folder, where Read looks for them.
        m_folder.MakeCurrent();
        // The test lines name this nick: a KICK of kestrin is the user's own, and typed lines come
        // back as "<kestrin>".
        g_state.currentNick = "kestrin";
        g_state.userName = "kuser";
        g_state.localAddress = "127.0.0.1";
        m_frame = new CMDIFrameWnd;
        m_frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700));
        // Has to be set before a test asks AfxGetMainWnd for the frame, as the double-click test
        // does to find the active child window.
        AfxGetApp()->m_pMainWnd = m_frame;
    }
    ~ChanWndTest() override
    {
        // Cleared before the frame goes, so that windows destroyed with it go down as not
        // connected; closing one while connected leaves the channel with a PART.
        g_state.connected = 0;
        // An MFC frame window deletes itself once its window is destroyed, so there is no delete
        // here and m_frame must not be used after this line.
        m_frame->DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        PumpPending();
    }

    // Creates the window and keeps its handle for IsOpen. A second call replaces the handle, so
    // IsOpen answers for the window opened last.
    CChanWnd* Open(const char* channel = "#kestrin")
    {
        auto* window = new CChanWnd(channel);
        EXPECT_TRUE(window->Create());
        m_window = window->m_hWnd;
        return window;
    }
    // Asks about the handle and not the object, so it may still be called when the window has
    // closed itself, as it does after a kick.
    bool IsOpen() const { return ::IsWindow(m_window); }

    static std::vector<std::string> Lines(const CChanWnd& window) { return PaneLines(*window.GetPane()); }
    // Gives an empty string for an empty pane, because back() on an empty vector is undefined; a
    // comparison with the expected line then simply fails.
    static std::string Last(const CChanWnd& window)
    {
        const auto lines = Lines(window);
        return lines.empty() ? std::string() : lines.back();
    }
    // Fills the names list with one message per entry, the status sign included (":@op NAME
    // #kestrin"), and ends it with the 366 reply. Tests on QUIT and NICK need it, since those
    // lines name no channel and show here just for nicks in the list.
    void Names(const std::vector<std::string>& names)
    {
        for (const std::string& name : names) Receive((":" + name + " NAME #kestrin").c_str());
        Receive(":irc.test 366 kestrin #kestrin :End of /NAMES list.");
    }
    std::string Read(const std::string& name) const { return m_folder.Read(name); }

    TempDir m_folder;
    // Null until Open has run, for which IsWindow answers FALSE.
    HWND m_window = nullptr;
    // Typed lines go through the command processor, as start-up makes it.
    ScriptCommands m_commands;

private:
    CMDIFrameWnd* m_frame = nullptr;
};

// The cases share one window and run in order, and some build on earlier ones: op becomes boss in
// the NICK case, so the QUIT after it must come from boss. A kick whose reason is just the
// kicker's nick, as in "KICK #kestrin dave :op", shows no reason.
TEST_F(ChanWndTest, EachKindOfChannelTrafficShowsItsLine)
{
    CChanWnd& window = *Open();
    Names({"@op", "+bob", "carol"});
    const struct {
        const char* received;
        const char* shown;  // null: no line
    } cases[] = {
        {":dave!d@example.org JOIN :#kestrin", "# Joins: dave (d@example.org)"},
        {":dave!d@example.org PART #kestrin :bye now", "# Parts: dave (d@example.org) (bye now)"},
        {":carol!c@example.org PART #kestrin", "# Parts: carol (c@example.org)"},
        {":op!o@example.org KICK #kestrin bob :be nice", "# Kicked: bob (by op: be nice)"},
        {":op!o@example.org KICK #kestrin dave :op", "# Kicked: dave (by op)"},
        {":op!o@example.org MODE #kestrin -k+o key kestrin", "# op changes mode: -k+o key kestrin"},
        {":op!o@example.org TOPIC #kestrin :42 apples", "# op sets topic to: 42 apples"},
        {":irc.test 332 kestrin #kestrin :,5 commas", "# Channel topic: ,5 commas"},
        {":irc.test 333 kestrin #kestrin op 99999999999999", "- Topic set by op at 99999999999999"},
        {":irc.test 329 kestrin #kestrin -5", "- Channel #kestrin opened at -5"},
        {":op!o@example.org PRIVMSG #kestrin :1 2 3", "<op> 1 2 3"},
        {":op!o@example.org PRIVMSG @#kestrin :ops only", "(@) <op> ops only"},
        {":op!o@example.org NOTICE #kestrin :,42 is the answer", "-op(#)- ,42 is the answer"},
        {":op!o@example.org PRIVMSG #kestrin :\x01" "ACTION waves\x01", "* op waves"},
        {":op!o@example.org PRIVMSG #kestrin :\x01" "ACTION 's back\x01", "* op's back"},
        {":op!o@example.org PRIVMSG #kestrin :\x01" "ACTION ,2 commas\x01", "* op,2 commas"},
        {":op!o@example.org PRIVMSG #kestrin :\x01" "ACTION\x01", "* op"},
        {":op!o@example.org PRIVMSG #kestrin :\x01" "SOUND ding.wav\x01", "- op plays ding.wav"},
        {":op!o@example.org PRIVMSG #kestrin :\x01" "SOUND ding.wav rings\x01", "* op rings"},
        {":op!o@example.org NICK :boss", "# op changes nick to boss"},
        {":boss!o@example.org QUIT :gone home", "# Quits: boss (gone home)"},
        // Nobody of this channel: nothing here.
        {":stranger!s@example.org QUIT :bye", nullptr},
        {":stranger!s@example.org NICK :other", nullptr},
    };
    for (const auto& c : cases) {
        // Taken before the delivery because a case without a line can't be told by the last line,
        // which would still be that of the case before; an unchanged count proves that nothing was
        // added.
        const std::size_t before = Lines(window).size();
        Receive(c.received);
        if (c.shown) {
            EXPECT_EQ(Last(window), c.shown) << c.received;
        } else {
            EXPECT_EQ(Lines(window).size(), before) << c.received;
        }
    }
    CString title;
    // The 332 reply comes after the TOPIC change in the table, so its text is the one held. Its
    // leading ",5" has to survive in the title as well as in the pane.
    window.GetWindowText(title);
    EXPECT_EQ(title, "#kestrin - ,5 commas");
    EXPECT_EQ(window.GetTopic(), ",5 commas");
    // A time in range is shown as a date.
    Receive(":irc.test 329 kestrin #kestrin 0");
    // Looks for the year alone, so the rest of the date's format is left open.
    EXPECT_NE(Last(window).find(" 1970"), std::string::npos) << Last(window);
}

// Both the 332 reply and a TOPIC change reach the favourites, and the later one wins. Entries are
// numbered as added: 0 is "#other", which keeps its placeholder text, and 1 is "#KESTRIN", which
// matches the open "#kestrin" although the case differs.
TEST_F(ChanWndTest, AFavouriteChannelsListKeepsTheLastTopicSeen)
{
    CFavourites& favourites = *g_state.userPrefs->GetFavourites();
    favourites.Add("#other");
    favourites.Add("#KESTRIN");
    Open("#kestrin");
    Receive(":irc.test 332 kestrin #kestrin :First topic");
    Receive(":op!o@example.org TOPIC #kestrin :Second topic");
    EXPECT_EQ(favourites.GetTopic(1), "Second topic");
    EXPECT_EQ(favourites.GetTopic(0), "< not yet updated >");
}

// The cases ask for exactly two words with two dots in each. "x.y.z p.q" fails on its second word,
// "a.b.c d.e.f g" on a third word, and "Quit: a.b.c" on a first word without dots.
TEST_F(ChanWndTest, SplitQuitsAreRecognisedByTheirTwoServerNames)
{
    const struct {
        const char* text;
        BOOL split;
    } cases[] = {{"hub.eu.net node.us.net", TRUE}, {"a.b c.d", FALSE}, {"x.y.z p.q", FALSE},
                 {"a.b.c d.e.f g", FALSE},          {"hub.eu.net", FALSE}, {"Quit: a.b.c", FALSE}};
    for (const auto& c : cases) EXPECT_EQ(CChanWnd::IsSplitQuit(c.text), c.split) << c.text;
}

TEST_F(ChanWndTest, ASplitShowsOneAnnouncementAndOneSummaryOfEveryNick)
{
    TickedTimer timer;
    CChanWnd& window = *Open();
    Names({"alice", "bob", "carol", "dave"});
    const std::size_t before = Lines(window).size();
    Receive(":alice!a@x QUIT :hub.eu.net node.us.net");
    Receive(":bob!b@x QUIT :hub.eu.net node.us.net");
    // Carol quits 2000 ms after the first two and must still join their summary, not start one of
    // her own.
    timer.Run(2000);
    Receive(":carol!c@x QUIT :hub.eu.net node.us.net");
    timer.Run(3100);
    auto lines = Lines(window);
    // The exact count also proves that the three quits added no "# Quits:" lines: two new lines
    // stand for three people.
    ASSERT_EQ(lines.size(), before + 2);
    EXPECT_EQ(lines[before], "! Split between servers hub.eu.net and node.us.net");
    EXPECT_EQ(lines[before + 1], "# Split: alice bob carol");
    // The same split again within the minute is not announced again.
    Receive(":dave!d@x QUIT :hub.eu.net node.us.net");
    timer.Run(3100);
    lines = Lines(window);
    ASSERT_EQ(lines.size(), before + 3);
    EXPECT_EQ(lines.back(), "# Split: dave");
}

// However often the kick is repeated, the window may ask for one box, and it must wait until
// message handling is over. A modal box runs its own message loop, so opening it inside a delivery
// would let further messages in before the first was dealt with.
TEST_F(ChanWndTest, KicksOfTheUserBringOneBoxAfterTheDeliveryAndCloseTheWindow)
{
    CChanWnd& window = *Open();
    Names({"@op", "kestrin"});
    // Set up ahead of the kicks, because the box opens later, while PumpUntil is running.
    ExpectBox(IDOK);
    // A server repeating the kick gets one box, shown once the deliveries are over.
    for (int i = 0; i < 50; ++i) Receive(":op!o@example.org KICK #kestrin kestrin :out");
    EXPECT_TRUE(boxes.Shown().empty()) << "no box inside the delivery";
    // The last moment to read the window: the pumping that follows closes it, and from then on the
    // test asks about the handle through IsOpen.
    EXPECT_EQ(Last(window), "# Kicked: kestrin (by op: out)");
    ASSERT_TRUE(PumpUntil([&] { return !IsOpen(); }));
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].caption, "Kicked out of channel");
    EXPECT_EQ(boxes.Shown()[0].text,
              "You have been kicked out of channel #kestrin by op. (out)\n\nUnless you have also been banned, you can "
              "re-join the channel using the Join window or /join command in the normal way.");
}

// Checks that logging appends to an existing file and that the file then equals the pane line by
// line, without formatting codes.
TEST_F(ChanWndTest, TheLogGrowsAtItsEndAndHoldsThePaneLinesAsPlainText)
{
    const std::filesystem::path logs = std::filesystem::path(m_folder.Path()) / "logs";
    std::filesystem::create_directory(logs);
    {
        // Binary mode keeps "\r\n" as written, and the inner block closes the stream before the
        // window opens the same file.
        std::ofstream old(logs / "#kestrin.log", std::ios::binary);
        old << "earlier session\r\n";
    }
    // A slash can't stand in a file name, so it is dropped: "#kest/rin" logs to "#kestrin.log",
    // the very file prepared above.
    CChanWnd& window = *Open("#kest/rin");
    // Opened before any traffic, since the log is later compared with the whole pane; a line shown
    // earlier would be in the pane but not in the file.
    window.OpenLog();
    ASSERT_TRUE(window.IsLogging());
    Receive(":op!o@example.org JOIN :#kest/rin");
    // The literals are split because a hex escape swallows every hex digit after it: "\x02bold"
    // would take the b, and "\x0304red" the colour number. The log must show "bold and red", so
    // the colour's "04" goes together with its control code.
    Receive(":op!o@example.org PRIVMSG #kest/rin :\x02" "bold\x02 and \x03" "04red");
    // A line longer than any server line would carry, as a topic of the most a server allows.
    const std::string topic(600, 't');
    Receive((":op!o@example.org TOPIC #kest/rin :" + topic).c_str());
    // Closed before reading, so that nothing still waits in a buffer when the file is compared.
    window.CloseLog();
    const std::string log = Read("logs/#kestrin.log");
    ASSERT_EQ(log.rfind("earlier session\r\n", 0), 0u) << "the old log is kept";
    std::string fromPane;
    for (const std::string& line : Lines(window)) fromPane += line + "\r\n";
    EXPECT_EQ(log, "earlier session\r\n" + fromPane);
    EXPECT_NE(log.find("<op> bold and red\r\n"), std::string::npos);
    EXPECT_NE(log.find(topic + "\r\n"), std::string::npos) << "the topic line is whole";
}

// The log must hold the bytes as they came: valid UTF-8 and bytes that are not, with no long line
// cut in two.
TEST_F(ChanWndTest, TheLogKeepsTheBytesReceivedWholeLinesAndCharacters)
{
    std::filesystem::create_directory(std::filesystem::path(m_folder.Path()) / "logs");
    CChanWnd& window = *Open();
    window.OpenLog();
    const std::string euro = "\xE2\x82\xAC";
    Receive((":op!o@example.org PRIVMSG #kestrin :caf\xC3\xA9 " + euro).c_str());
    // A lone E9 byte is no valid UTF-8, so a log that converted its text would change or lose it.
    Receive(":op!o@example.org PRIVMSG #kestrin :caf\xE9");
    // "<op> " and 505 letters make 510 bytes: a cut there would split the euro sign.
    Receive((":op!o@example.org PRIVMSG #kestrin :" + std::string(505, 'a') + euro + "tail").c_str());
    window.CloseLog();
    const std::string log = Read("logs/#kestrin.log");
    // The "\r\n" on both sides pins a whole line: nothing before "<op>" and nothing missing at the
    // end. It also means that another line must precede the first message in the log.
    EXPECT_NE(log.find("\r\n<op> caf\xC3\xA9 " + euro + "\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\n<op> caf\xE9\r\n"), std::string::npos);
    EXPECT_NE(log.find("\r\n<op> " + std::string(505, 'a') + euro + "tail\r\n"), std::string::npos);
}

TEST_F(ChanWndTest, SavingTheContentsWritesTheWholeHistory)
{
    CChanWnd& window = *Open();
    const std::string filler(200, 'x');
    // Each line is 5 bytes of "<op> ", the number, 200 letters and a line end, together about
    // 189,000 bytes, well past a 64 KB buffer. The number makes each line different, so a lost or
    // doubled one shows.
    for (int i = 0; i < 900; ++i) Receive((":op!o@example.org PRIVMSG #kestrin :" + std::to_string(i) + filler).c_str());
    std::string all;
    // Collected before saving, because the save itself adds "- Window contents saved." to the
    // pane, a line the file doesn't hold.
    for (const std::string& line : Lines(window)) all += line + "\r\n";
    ASSERT_TRUE(window.SaveContentsTo("saved.txt"));
    EXPECT_EQ(Read("saved.txt"), all);
    EXPECT_NE(all.find("<op> 899" + filler + "\r\n"), std::string::npos);
    EXPECT_EQ(Last(window), "- Window contents saved.");
    // With the folder missing the save returns FALSE and reports it in the pane, without throwing
    // or asking.
    EXPECT_FALSE(window.SaveContentsTo("no/such/folder/saved.txt"));
    EXPECT_NE(Last(window).find("Failed to save window contents."), std::string::npos);
}

TEST_F(ChanWndTest, TypedLinesGoToTheChannelAndComeBackAsTheUsersOwn)
{
    ScriptedServer server;
    ASSERT_EQ(Connect("127.0.0.1", server.Port()), 0);
    ASSERT_TRUE(PumpUntil([&] { return Socket().IsConnected(); }));
    // The open socket isn't enough: this flag is what counts as being connected, so the test sets
    // it by hand before the connect message is delivered.
    g_state.connected = 1;
    CChanWnd& window = *Open();
    // Sent after Open, so that the window already exists to hear of the connection and answer it
    // with its JOIN.
    Window().SendMessage(UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imConnect(0)), 0);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("JOIN #kestrin"); }));
    EXPECT_TRUE(window.GetInput()->IsWindowEnabled());

    window.RunLine("hello 1 2 3");
    window.RunLine("/me waves");
    // "/me" needs no blank before an apostrophe, and the text then joins the nick directly.
    // "/meow" on the next line must not be taken for "/me" with "ow" as its text.
    window.RunLine("/me's back");
    window.RunLine("/meow");
    // 300 + 1 + 300 makes 601 characters, too long for one line to the server. The break falls on
    // the blank, which is dropped, so both words arrive whole.
    const std::string first(300, 'y'), second(300, 'z');
    window.RunLine((first + " " + second).c_str());
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG #kestrin :\x01" "ACTION 's back\x01"); }));
    EXPECT_TRUE(server.HasLine("PRIVMSG #kestrin :hello 1 2 3"));
    EXPECT_TRUE(server.HasLine("PRIVMSG #kestrin :\x01" "ACTION waves\x01"));
    // Waits for two exact lines, since the pieces may reach the server at different times.
    ASSERT_TRUE(PumpUntil([&] {
        int pieces = 0;
        for (const std::string& l : server.Lines()) pieces += l == "PRIVMSG #kestrin :" + first || l == "PRIVMSG #kestrin :" + second;
        return pieces == 2;
    }));
    for (const std::string& l : server.Lines()) {
        EXPECT_LE(l.size(), 512u);
        EXPECT_EQ(l.find("meow"), std::string::npos) << "a command is no message";
    }
    const auto lines = Lines(window);
    // Five typed lines give six pane lines, because the long one is shown in its two pieces.
    const std::vector<std::string> own(lines.end() - 6, lines.end());
    EXPECT_EQ(own[0], "<kestrin> hello 1 2 3");
    EXPECT_EQ(own[1], "* kestrin waves");
    EXPECT_EQ(own[2], "* kestrin's back");
    EXPECT_EQ(own[3], "! Couldn't find a meow command.");
    EXPECT_EQ(own[4], "<kestrin> " + first);
    EXPECT_EQ(own[5], "<kestrin> " + second);

    // Closed by hand while connected: the channel is left.
    window.SendMessage(WM_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PART #kestrin"); }));
}

// A channel's name is never expanded on its way into a command line; what the user typed is.
TEST_F(ChanWndTest, AChannelNameWithPercentSignsReachesTheServerAsItIs)
{
    ScriptedServer server;
    ASSERT_EQ(Connect("127.0.0.1", server.Port()), 0);
    ASSERT_TRUE(PumpUntil([&] { return Socket().IsConnected(); }));
    g_state.connected = 1;
    CChanWnd& window = *Open("#50%%sN%");
    // Expanded once: "%%" becomes "%" and "%sC%" the channel's name. The name goes in untouched,
    // so its own "%%" and "%sN%" stay; a second pass over the finished line would change them.
    window.RunLine("up 100%% on %sC%");
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("PRIVMSG #50%%sN% :up 100% on #50%%sN%"); }));
    EXPECT_EQ(Last(window), "<kestrin> up 100% on #50%%sN%");
}

// A line typed with the command character runs through the command processor with this
// channel as its context ("#"); the names list's double-click runs the user's command with the
// chosen nick ("$").
TEST_F(ChanWndTest, SlashLinesAndTheDoubleClickRunAsCommandsInTheChannelsContext)
{

    ScriptedServer server;
    ASSERT_EQ(Connect("127.0.0.1", server.Port()), 0);
    ASSERT_TRUE(PumpUntil([&] { return Socket().IsConnected(); }));
    g_state.connected = 1;
    CChanWnd& window = *Open();
    // The "@" makes the user an operator of the channel before the operator commands are tried.
    Names({"@kestrin", "bob"});
    window.RunLine("/topic # Fresh news");
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("TOPIC #kestrin :Fresh news"); }));
    window.RunLine("/frobnicate");
    EXPECT_EQ(Last(window), "! Couldn't find a frobnicate command.");

    g_state.userPrefs->m_DoubleClickCommand = "/op # $";
    CNamesList& names = *window.GetNamesList();
    const int bob = names.FindNick("bob");
    ASSERT_GE(bob, 0);
    CRect item;
    names.GetItemRect(bob, &item);
    // Two pixels inside the item's corner, so that the click falls on bob's row and not on its
    // edge.
    names.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.left + 2, item.top + 2));
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("MODE #kestrin +o bob"); }));

    // The default command: a lone "%" stands for the nick, so the private window is bob's.
    g_state.userPrefs->m_DoubleClickCommand = "/query %";
    // Lets "/query" open a real private window; it is set back to null straight after the
    // double-click, so that later tests don't inherit it.
    g_openPrivateWindow = &CMessageWnd::Open;
    // With the selection cleared, the nick has to come from the row clicked and not from the
    // double-click before.
    names.SetCurSel(-1);
    names.SendMessage(WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(item.left + 2, item.top + 2));
    g_openPrivateWindow = nullptr;
    // The private window is expected to be the active child. The cast gives null if the channel
    // window is still in front, so the assertion catches that too.
    auto* query = dynamic_cast<CMessageWnd*>(static_cast<CMDIFrameWnd*>(AfxGetMainWnd())->MDIGetActive());
    ASSERT_NE(query, nullptr);
    EXPECT_EQ(query->GetPartner().nick, "bob");
    query->DestroyWindow();

    // A scheme's command hot spot in this pane: the channel, and the nick chosen in the list.
    CScheme scheme;
    auto* command = new CSchemeCommand("Voice", &scheme);
    scheme.AddItem(command);
    command->SetCommand("/deop # $");
    // Selected again because "$" now comes from the list's selection: a hot spot in the pane
    // brings no click on a nick.
    names.SetCurSel(bob);
    command->Run(window.GetPane());
    ASSERT_TRUE(PumpUntil([&] { return server.HasLine("MODE #kestrin -o bob"); }));

    window.DestroyWindow();
}

}  // namespace
