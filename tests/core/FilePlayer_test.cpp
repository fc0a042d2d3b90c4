#include "script/FilePlayer.h"

#include "base/Clock.h"
#include "core/CurrentOutput.h"
#include "core/NetworkControl.h"
#include "core/Timer.h"
#include "support/ConnectionGlobals.h"
#include "support/TempDir.h"
#include "ui/MDIFrameWnd.h"
#include "windows/OutputWnd.h"
#include "windows/PlumWnd.h"
#include "windows/SwitchBarWnd.h"

#include "FakeNetworkWindow.h"
#include "NetworkTestBed.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

class FilePlayerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClockForTests::Freeze(5000);
        // The global points at a member of the fixture, so TearDown has to clear it before that
        // member is destroyed.
        g_timer = &m_timer;
        g_state.currentNick = "kestrin";
        g_state.userName = "kuser";
        g_state.localAddress = "127.0.0.1";
        // The observer captures this fixture and must be removed in TearDown, or later output
        // would reach a destroyed object.
        SetCurrentOutputObserver([this](const CString& text) { m_pane.push_back(text.str()); });
    }
    void TearDown() override
    {
        SetCurrentOutputObserver(nullptr);
        ResetConnectionGlobals();
        g_timer = nullptr;
        ClockForTests::Release();
    }

    // Runs the clock for ms, ticking the timer manager as the main frame does.
    void Run(ULONGLONG ms)
    {
        // Run(1050) makes 21 ticks. A time that is no multiple of 50 is rounded up: Run(60) moves
        // the clock by 100 ms.
        for (ULONGLONG t = 0; t < ms; t += 50) {
            ClockForTests::Advance(50);
            m_timer.Tick();
        }
    }

    Timer m_timer;
    // Received lines go through the control; sent ones reach the stand-in made after it.
    CNetworkControl m_control;
    // Being declared after m_control, it is destroyed first and puts back the window handle it
    // found.
    FakeNetworkWindow m_network;
    TempDir m_dir;
    std::vector<std::string> m_pane;
};

TEST_F(FilePlayerTest, SendsOneLineNowAndOneMorePerPeriod)
{
    // CRLF and plain LF endings are mixed on purpose; neither may show up in the lines sent.
    m_dir.Write("song.txt", "first line\r\nsecond\nthird\r\n");
    FilePlayer player;
    ASSERT_TRUE(player.Start("#kestrin", 2, CString(m_dir / "song.txt")));
    EXPECT_EQ(m_network.lines, (std::vector<std::string>{"PRIVMSG #kestrin :first line"}));
    EXPECT_NE(player.m_active, 0);

    Run(2000);
    EXPECT_EQ(m_network.lines.size(), 1u);  // due, but not yet past
    // The timer fires once the period is exceeded, not when it is reached: nothing at 2000 ms, the
    // second line at 2050.
    Run(50);
    EXPECT_EQ(m_network.lines.back(), "PRIVMSG #kestrin :second");
    // This reaches 4050 ms, only 2000 after the second line was sent. The third still goes out,
    // because the next period counts from when the last was due (4000) and not from the late tick.
    Run(2000);
    EXPECT_EQ(m_network.lines.back(), "PRIVMSG #kestrin :third");
    // Sending the last line does not end the playing. The end of the file is noticed one period
    // later, at the next attempt to read.
    EXPECT_NE(player.m_active, 0);
    Run(2000);  // the end of the file stops it
    EXPECT_EQ(player.m_active, 0);
    Run(10000);
    EXPECT_EQ(m_network.lines.size(), 3u);
}

TEST_F(FilePlayerTest, ACarriageReturnInsideALineIsDroppedNotCutAt)
{
    // Carriage returns are removed wherever they stand, so "one\rtwo" stays a single line and the
    // doubled one after "three" leaves nothing behind.
    m_dir.Write("song.txt", "one\rtwo\r\nthree\r\r\n");
    FilePlayer player;
    ASSERT_TRUE(player.Start("#kestrin", 1, CString(m_dir / "song.txt")));
    Run(1050);
    EXPECT_EQ(m_network.lines, (std::vector<std::string>{"PRIVMSG #kestrin :onetwo", "PRIVMSG #kestrin :three"}));
}

TEST_F(FilePlayerTest, ALineToAChannelComesBackAsTheUsersOwnThroughTheIncomingRoad)
{
    // The subscriber has to exist before Start, since the first line comes back while Start is
    // still running.
    RecordingSubscriber seen;
    seen.textOf = [](const CIRCMessage& m) { return m.m_raw.str(); };
    m_dir.Write("song.txt", "la la\n");
    FilePlayer player;
    ASSERT_TRUE(player.Start("#kestrin", 1, CString(m_dir / "song.txt")));
    ASSERT_EQ(seen.messages.size(), 1u);
    EXPECT_EQ(seen.messages[0].type, 0x20101);  // a channel message
    EXPECT_EQ(seen.messages[0].raw, ":kestrin!kuser@127.0.0.1 PRIVMSG #kestrin :la la");
    // The incoming message is what displays a channel line; writing it to the pane as well would
    // show it twice.
    EXPECT_TRUE(m_pane.empty());
}

TEST_F(FilePlayerTest, ALineToANickIsShownInTheCurrentPane)
{
    RecordingSubscriber seen;
    m_dir.Write("song.txt", "la la\n");
    FilePlayer player;
    ASSERT_TRUE(player.Start("bob", 1, CString(m_dir / "song.txt")));
    EXPECT_EQ(m_network.lines, (std::vector<std::string>{"PRIVMSG bob :la la"}));
    // The literal is in pieces because a hex escape takes in all hex digits after it: written
    // together, \x03 and 00 would become one escape.
    EXPECT_EQ(m_pane, (std::vector<std::string>{"\x03" "00-> \b\x03" "00bob\x03" "00\b: la la"}));
    EXPECT_TRUE(seen.messages.empty());
}

// A private chat with the nick, as the switch bar finds it: its text pane has the child id 0x4001.
class ChatWindow : public CPlumWnd {
public:
    // The pane is made only once the chat window exists, as it is its child. FALSE means that one
    // of the two could not be created.
    BOOL Open(CMDIFrameWnd* frame, const char* nick)
    {
        if (!CMDIChildWnd::Create(nullptr, nick, PLUMWND_VISIBLE, rectDefault, frame)) return FALSE;
        return pane.Create(RECT{0, 0, 200, 100}, this, 0x4001);
    }
    CString GetClassWord() const override { return "CMessageWnd"; }
    std::string PaneText() const
    {
        char text[1000];
        // The length returned by GetText decides how much of the buffer is used.
        return std::string(text, std::size_t(pane.GetText(text, sizeof text)));
    }
    COutputWnd pane{1};
};

TEST_F(FilePlayerTest, ALineToANickWithAnOpenChatIsShownInTheChatAsTheUsersOwn)
{
    auto* frame = new CMDIFrameWnd;
    ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 800, 600)));
    frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    CSwitchBarWnd bar;
    ASSERT_TRUE(bar.Create(frame));
    auto* chat = new ChatWindow;
    // The chat is opened as "Bob" and the file played to "bob", so the nick must be matched
    // without regard to case.
    ASSERT_TRUE(chat->Open(frame, "Bob"));

    m_dir.Write("song.txt", "la la\n");
    FilePlayer player;
    ASSERT_TRUE(player.Start("bob", 1, CString(m_dir / "song.txt")));
    EXPECT_EQ(m_network.lines, (std::vector<std::string>{"PRIVMSG bob :la la"}));
    EXPECT_EQ(chat->PaneText(), "<kestrin> la la\r\n");
    EXPECT_TRUE(m_pane.empty());

    // Another nick has no chat open: the current pane shows it.
    ASSERT_TRUE(player.Start("carol", 1, CString(m_dir / "song.txt")));
    EXPECT_EQ(chat->PaneText(), "<kestrin> la la\r\n");
    EXPECT_EQ(m_pane.size(), 1u);
    // Destroying the frame also destroys the chat window inside it.
    frame->DestroyWindow();
}

TEST_F(FilePlayerTest, StartWithoutAPeriodStopsPlayback)
{
    m_dir.Write("song.txt", "one\ntwo\nthree\n");
    FilePlayer player;
    ASSERT_TRUE(player.Start("#kestrin", 1, CString(m_dir / "song.txt")));
    // A period of 0 is a request to stop and counts as success. It sends no line, so "one" from
    // the first Start remains the only one.
    EXPECT_TRUE(player.Start("#kestrin", 0, CString(m_dir / "song.txt")));
    EXPECT_EQ(player.m_active, 0);
    Run(5000);
    EXPECT_EQ(m_network.lines, (std::vector<std::string>{"PRIVMSG #kestrin :one"}));
}

TEST_F(FilePlayerTest, MissingFileStartsNothing)
{
    FilePlayer player;
    EXPECT_FALSE(player.Start("bob", 1, CString(m_dir / "missing.txt")));
    EXPECT_EQ(player.m_active, 0);
    Run(3000);
    EXPECT_TRUE(m_network.lines.empty());
}

TEST_F(FilePlayerTest, EmptyFileEndsAtOnce)
{
    m_dir.Write("empty.txt", "");
    FilePlayer player;
    // Unlike a missing file, an empty one is no error: Start succeeds, but nothing is sent and
    // nothing stays active.
    EXPECT_TRUE(player.Start("bob", 1, CString(m_dir / "empty.txt")));
    EXPECT_EQ(player.m_active, 0);
    Run(3000);
    EXPECT_TRUE(m_network.lines.empty());
}

TEST_F(FilePlayerTest, StopAndDestructionEndThePlaying)
{
    // Five lines are more than the test plays, so silence after Stop cannot come from reaching the
    // end of the file.
    m_dir.Write("long.txt", "1\n2\n3\n4\n5\n");
    auto player = std::make_unique<FilePlayer>();
    ASSERT_TRUE(player->Start("#a", 1, CString(m_dir / "long.txt")));
    Run(1050);
    EXPECT_EQ(m_network.lines.size(), 2u);
    player->Stop();
    EXPECT_EQ(player->m_active, 0);
    Run(3000);
    EXPECT_EQ(m_network.lines.size(), 2u);

    ASSERT_TRUE(player->Start("#b", 1, CString(m_dir / "long.txt")));
    // A new Start reads the file from its beginning and does not go on where Stop left off.
    EXPECT_EQ(m_network.lines.back(), "PRIVMSG #b :1");
    player.reset();  // its timer must not call into the freed player
    Run(3000);
    // Two lines to #a and one to #b; the destroyed player adds none.
    EXPECT_EQ(m_network.lines.size(), 3u);
}

}  // namespace
