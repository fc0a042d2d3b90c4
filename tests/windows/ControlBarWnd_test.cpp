// The main window's control bar in a frame of the test's own: docked along the top, 45 pixels
// high, its pane the general output pane, the five buttons with their regions, looks, sounds
// and actions (the connect dialog, the scripting window, the help chooser), the hover timer, the "Background Menu" on
// a right click, and the schemes made for it.
#include "windows/ControlBarWnd.h"

#include "Framework.h"
#include "core/CurrentOutput.h"
#include "core/GlobalState.h"
#include "core/UserPrefs.h"
#include "display/headless/HeadlessDisplay.h"
#include "gfx/Surface.h"
#include "schemes/Scheme.h"
#include "schemes/SchemeManager.h"
#include "script/ScriptWindow.h"
#include "script/UserMenu.h"
#include "support/ButtonBarProbe.h"
#include "support/HeadlessBoxes.h"
#include "support/HeadlessDialogs.h"
#include "support/Pump.h"
#include "support/TempConfig.h"
#include "support/TempDir.h"
#include "windows/CellText.h"
#include "windows/CommandLineWindow.h"
#include "windows/InputWnd.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Runs the control bar in a frame window on the headless display, feeds it mouse input and
// compares pixels, sounds, dialogs and opened windows with what is expected. Each test calls
// MakeBar first, since the helpers that take bar coordinates go through g_controlBar. Step then
// delivers an input and pumps the messages it caused before anything is checked, and Tick does the
// same for timer time. The current output, the preferences and the bar itself are globals shared
// with the code under test, so TearDown has to put them back for the next test.
constexpr const char* kOver = ButtonSounds::Over;
constexpr const char* kDown = ButtonSounds::Down;
constexpr const char* kUp = ButtonSounds::Up;
// Left edges of the buttons, 41 pixels apart, in the order connect, join, preferences, scripting,
// help.
constexpr int kButtonX[] = {1, 42, 83, 124, 165};

HeadlessDisplay& Screen()
{
    return *HeadlessDisplay::Active();
}

// The child must have a parent window. The two corners are converted one after the other, as each
// pair of RECT fields has the layout of a POINT.
RECT InParent(HWND child)
{
    RECT r;
    ::GetWindowRect(child, &r);
    ::ScreenToClient(::GetParent(child), reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(::GetParent(child), reinterpret_cast<POINT*>(&r.right));
    return r;
}

std::string PaneText(const COutputWnd& pane)
{
    // Room for the few short lines the tests write. The count GetText returns, not a terminator,
    // sets the length of the string.
    std::vector<char> text(4096);
    return std::string(text.data(), std::size_t(pane.GetText(text.data(), int(text.size()))));
}

// Holds the application, the preferences and the frame around one control bar, which the test
// makes when it is ready for it.
class ControlBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Comes before the profile writes, because in MFC the registry key decides where they go.
        m_app.SetRegistryKey("Orvanne");
        // One menu entry, its keys prefixed with its index 0. The right-click test expects to find
        // just this one.
        m_app.WriteProfileInt("Background Menu", "Count", 1);
        m_app.WriteProfileString("Background Menu", "0Name", "Join #help");
        m_app.WriteProfileString("Background Menu", "0Function", "/join #help");
        m_prefs = std::make_unique<CUserPrefs>();
        // A borrowed pointer: m_prefs stays the owner, so TearDown clears this one before it frees
        // the object.
        g_state.userPrefs = m_prefs.get();
        m_sounds = std::make_unique<ButtonSounds>();
        m_timer = std::make_unique<TickedTimer>();

        m_frame = new CMDIFrameWnd;
        ASSERT_TRUE(m_frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{40, 30, 840, 630}));
        // Kept apart from m_frame because an MFC frame object deletes itself with its window. Some
        // tests destroy the frame themselves, and TearDown can still ask IsWindow about the
        // handle.
        m_frameHwnd = m_frame->m_hWnd;
        // A frame has to allow docking before a bar can be docked in it.
        m_frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    }
    void TearDown() override
    {
        // As the main frame goes: its window first, then the bar it kept.
        if (IsWindow(m_frameHwnd))
            DestroyWindow(m_frameHwnd);
        PumpPending();
        m_app.m_pMainWnd = nullptr;
        // The bar object outlives its window and is deleted by hand; its destructor clears
        // g_controlBar.
        delete g_controlBar;
        EXPECT_EQ(g_controlBar, nullptr);
        m_timer.reset();
        g_state.userPrefs = nullptr;
        m_prefs.reset();
        // A pane left here would keep the next test's bar from making its own pane current.
        g_state.currentOutput = nullptr;
    }

    // Makes the bar, which enters itself in g_controlBar on construction, and drops the sounds
    // recorded so far, so that a test sees those of its own input.
    CControlBarWnd& MakeBar()
    {
        auto* bar = new CControlBarWnd;
        EXPECT_EQ(g_controlBar, bar);
        EXPECT_TRUE(bar->Create(m_frame));
        PumpPending();
        m_sounds->Clear();
        return *bar;
    }

    // From bar to screen coordinates; needs MakeBar to have run.
    POINT At(int x, int y) const
    {
        POINT p{x, y};
        g_controlBar->ClientToScreen(&p);
        return p;
    }
    // The pixel at a point of the bar, as the screen shows it.
    COLORREF Shown(int x, int y) const
    {
        // The snapshot covers the whole frame window with its borders, so the point goes to screen
        // coordinates and then back by the window's corner. With the frame at 40,30, screen point
        // 60,100 is snapshot pixel 20,70.
        RECT frame;
        ::GetWindowRect(m_frameHwnd, &frame);
        const POINT p = At(x, y);
        return Screen().Snapshot(m_frameHwnd).GetPixel(p.x - frame.left, p.y - frame.top);
    }
    // The expected colours are read from the bar's own button pictures at the same coordinates as
    // on the bar, so the tests hold no colour values of the artwork.
    COLORREF Normal(int x, int y) const { return PictureColour(g_controlBar->GetButtonBar().Normal(), x, y); }
    COLORREF Pressed(int x, int y) const { return PictureColour(g_controlBar->GetButtonBar().Pressed(), x, y); }
    COLORREF Hovered(int x, int y) const { return PictureColour(g_controlBar->GetButtonBar().Hovered(), x, y); }
    void ExpectLook(int x, int y, COLORREF expected, const char* what) const
    {
        EXPECT_EQ(Shown(x, y), expected) << what << " at " << x << "," << y;
    }
    std::vector<std::string> Sounds() const { return m_sounds->Played(); }
    void Tick(int ms)
    {
        m_timer->Run(ms);
        PumpPending();
    }
    void Step(const std::function<void()>& input)
    {
        input();
        PumpPending();
    }

    // Declared first, so it is in place before the application object is built and is destroyed
    // after it.
    TempConfig m_config;
    CWinApp m_app{"Kestrin"};
    HeadlessBoxes m_boxes;
    std::unique_ptr<CUserPrefs> m_prefs;
    std::unique_ptr<ButtonSounds> m_sounds;
    std::unique_ptr<TickedTimer> m_timer;
    CMDIFrameWnd* m_frame = nullptr;
    HWND m_frameHwnd = nullptr;
};

TEST_F(ControlBarTest, DocksAlongTheTopFortyFivePixelsHighWithItsPaneBesideTheButtons)
{
    CControlBarWnd& bar = MakeBar();
    EXPECT_EQ(::GetDlgCtrlID(bar.m_hWnd), 9999);
    RECT client;
    m_frame->GetClientRect(&client);
    const RECT r = InParent(bar.m_hWnd);
    EXPECT_EQ(r.top, 0);
    EXPECT_EQ(r.bottom, 45);
    EXPECT_EQ(r.right - r.left, client.right);
    // The MDI client begins where the bar ends, so document windows are not covered by it.
    EXPECT_EQ(InParent(m_frame->m_hWndMDIClient).top, 45);

    COutputWnd* pane = bar.GetOutputPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(::GetDlgCtrlID(pane->m_hWnd), 0x4001);
    // Right of the last button, whose tab reaches 165 + 43 = 208.
    EXPECT_EQ(InParent(pane->m_hWnd).left, 211);
    EXPECT_EQ(InParent(pane->m_hWnd).top, 1);
    EXPECT_EQ(InParent(pane->m_hWnd).right, client.right - 1);
    EXPECT_EQ(InParent(pane->m_hWnd).bottom, 43);

    ::SetWindowPos(m_frameHwnd, nullptr, 0, 0, 500, 300, SWP_NOZORDER | SWP_NOMOVE);
    PumpPending();
    m_frame->GetClientRect(&client);
    // A smaller frame changes the widths of bar and pane, not the bar's height.
    EXPECT_EQ(InParent(bar.m_hWnd).bottom, 45);
    EXPECT_EQ(InParent(bar.m_hWnd).right, client.right);
    EXPECT_EQ(InParent(pane->m_hWnd).right, client.right - 1);

    // The picture on white: the buttons from the normal picture, white around the pane.
    ExpectLook(20, 10, Normal(20, 10), "connect button");
    ExpectLook(205, 40, Normal(205, 40), "right of the help button");
    // The pane ends at 43, so row 44 shows the bar's own background.
    EXPECT_EQ(Shown(300, 44), RGB(255, 255, 255));
}

TEST_F(ControlBarTest, ItsPaneIsTheGeneralOutputPaneWhileNoChatPaneIsCurrentAndTakesItBack)
{
    CControlBarWnd& bar = MakeBar();
    COutputWnd* pane = bar.GetOutputPane();
    EXPECT_EQ(g_state.currentOutput, pane);
    // The literal is split because a hex escape takes every hex digit after it: "\x0304" would be
    // one escape instead of the code 3 followed by "04". The colour code does not show up in the
    // pane's text.
    WriteToCurrentOutput("\x03" "04Connected to nothing yet");
    EXPECT_EQ(PaneText(*pane), "Connected to nothing yet\r\n");

    // A chat window's pane becomes current; when it closes, output comes back here.
    CWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, "chat", WS_POPUP, RECT{0, 0, 300, 200}, nullptr, 0));
    auto chatPane = std::make_unique<COutputWnd>(1);
    ASSERT_TRUE(chatPane->Create(RECT{0, 0, 300, 200}, &chat, 0x4001));
    g_state.currentOutput = chatPane.get();
    WriteToCurrentOutput("for the chat");
    EXPECT_EQ(PaneText(*chatPane), "for the chat\r\n");
    // Destroying the current pane hands the output back to the bar's pane.
    chatPane.reset();
    EXPECT_EQ(g_state.currentOutput, pane);
    WriteToCurrentOutput("back again");
    EXPECT_EQ(PaneText(*pane), "Connected to nothing yet\r\nback again\r\n");
    chat.DestroyWindow();

    DestroyWindow(m_frameHwnd);
    PumpPending();
    // With the frame the bar's pane is gone too, so there is nothing left to fall back to.
    EXPECT_EQ(g_state.currentOutput, nullptr);
    WriteToCurrentOutput("dropped: nothing to write to");
}

TEST_F(ControlBarTest, APaneThatIsCurrentAlreadyStaysCurrent)
{
    CWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, "chat", WS_POPUP, RECT{0, 0, 300, 200}, nullptr, 0));
    COutputWnd chatPane(1);
    ASSERT_TRUE(chatPane.Create(RECT{0, 0, 300, 200}, &chat, 0x4001));
    g_state.currentOutput = &chatPane;
    // The bar makes its pane current when there is no current one; here the chat pane came first.
    MakeBar();
    EXPECT_EQ(g_state.currentOutput, &chatPane);
}

TEST_F(ControlBarTest, EachButtonIsItsBodyAndItsTab)
{
    CControlBarWnd& bar = MakeBar();
    const char codes[] = {CControlBarWnd::Connect, CControlBarWnd::Join, CControlBarWnd::Preferences,
                          CControlBarWnd::Scripting, CControlBarWnd::Help};
    for (int i = 0; i < 5; ++i) {
        const int x = kButtonX[i];
        // The body covers x to x + 37 and rows 1 to 32, the tab below it x + 8 to x + 43 and rows
        // 33 to 43. For connect at x = 1 that is 1 to 38 and 9 to 44, so its tab reaches under the
        // join button, which starts at 42. The points lie on the last pixel inside or the first
        // one outside; code 0 means no button.
        const struct {
            POINT at;
            char code;
        } cases[] = {
            {{x, 1}, codes[i]},        {{x + 37, 32}, codes[i]}, {{x + 38, 5}, 0},  {{x, 0}, 0},
            {{x + 8, 33}, codes[i]},   {{x + 43, 43}, codes[i]}, {{x + 7, 40}, 0},  {{x + 44, 40}, 0},
            {{x + 20, 44}, 0},         {{x - 1, 20}, 0},
        };
        for (const auto& c : cases)
            EXPECT_EQ(bar.HitTest(c.at), c.code) << c.at.x << "," << c.at.y;
    }
    EXPECT_EQ(bar.HitTest(POINT{300, 20}), 0);
}

TEST_F(ControlBarTest, HoverPressAndReleaseShowTheirLooksPlayTheirSoundsAndConnectOpensTheDialog)
{
    MakeBar();
    HeadlessDialogs dialogs;
    // Set up before the click, since the dialog runs while the release is being handled.
    dialogs.ExpectDialog("Connect", [](DialogDriver& d) { d.Click(IDCANCEL); });
    // If the pictures had the same colour at this point, the look checks below would pass without
    // proving anything.
    ASSERT_NE(Hovered(4, 20), Normal(4, 20));
    ASSERT_NE(Pressed(4, 20), Normal(4, 20));
    Step([&] { Screen().MouseMove(At(20, 20)); });
    EXPECT_EQ(Sounds(), std::vector<std::string>{kOver});
    ExpectLook(4, 20, Hovered(4, 20), "hovered");
    ExpectLook(45, 20, Normal(45, 20), "the join button beside it");
    Step([&] { Screen().MouseDown(At(20, 20)); });
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kOver, kDown}));
    ExpectLook(4, 20, Pressed(4, 20), "pressed");
    // The action belongs to the release, not to the press.
    EXPECT_TRUE(dialogs.Dialogs().empty());
    Step([&] { Screen().MouseUp(At(20, 20)); });
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kOver, kDown, kUp}));
    ASSERT_EQ(dialogs.Dialogs().size(), 1u);
    EXPECT_EQ(dialogs.Dialogs()[0].caption, "Connect");
}

TEST_F(ControlBarTest, ConnectAndHelpOpenTheirDialogsScriptingItsWindowAndTheWindowsNotYetMadeOpenNothing)
{
    MakeBar();
    // The scripting window opens as a document window, and the frame has to be known as the main
    // window for that.
    m_app.m_pMainWnd = m_frame;
    HeadlessDialogs dialogs;
    dialogs.ExpectDialog("Connect", [](DialogDriver& d) { d.Click(IDCANCEL); });
    dialogs.ExpectDialog("Help", [](DialogDriver& d) { d.Click(IDCANCEL); });
    for (const int x : kButtonX) {
        Step([&] { Screen().Click(At(x + 20, 20)); });
        ClockForTests::Advance(1000);
    }
    // Five clicks, two dialogs: scripting opens a window, join and preferences open nothing.
    ASSERT_EQ(dialogs.Dialogs().size(), 2u);
    EXPECT_EQ(dialogs.Dialogs()[1].caption, "Help");
    EXPECT_EQ(Sounds().size(), 15u) << "over, down and up for each button";
    CScriptWindow* scripting = g_scriptWindow;
    ASSERT_NE(scripting, nullptr);
    // Pressed again, the button brings the same window forward.
    Step([&] { Screen().Click(At(kButtonX[3] + 20, 20)); });
    EXPECT_EQ(g_scriptWindow, scripting);
    EXPECT_EQ(m_frame->MDIGetActive(), scripting);
}

TEST_F(ControlBarTest, AClickOnItsPaneOpensTheCommandLineOnceAndAgainAfterItClosed)
{
    CControlBarWnd& bar = MakeBar();
    m_app.m_pMainWnd = m_frame;
    // Takes a point of the pane, not of the bar, to the screen.
    auto inPane = [&](int x, int y) {
        POINT p{x, y};
        bar.GetOutputPane()->ClientToScreen(&p);
        return p;
    };
    // Counts the document windows by walking the MDI client's children, so a second command line
    // would be noticed even if the global still pointed at the first.
    auto children = [&] {
        int n = 0;
        for (HWND w = ::GetWindow(m_frame->m_hWndMDIClient, GW_CHILD); w; w = ::GetWindow(w, GW_HWNDNEXT)) ++n;
        return n;
    };
    ASSERT_EQ(g_commandLineWindow, nullptr);
    Step([&] { Screen().Click(inPane(300, 20)); });
    CCommandLineWindow* first = g_commandLineWindow;
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(m_frame->MDIGetActive(), first);
    EXPECT_TRUE(first->IsWindowVisible());
    // Typing goes to its input line.
    EXPECT_EQ(::GetFocus(), first->GetInput()->m_hWnd);

    // One at a time: a second click makes no second window.
    Step([&] { Screen().Click(inPane(200, 12)); });
    EXPECT_EQ(g_commandLineWindow, first);
    EXPECT_EQ(children(), 1);

    // Closed, the next click opens it again.
    first->DestroyWindow();
    PumpPending();
    ASSERT_EQ(g_commandLineWindow, nullptr);
    Step([&] { Screen().Click(inPane(300, 20)); });
    ASSERT_NE(g_commandLineWindow, nullptr);
    EXPECT_EQ(children(), 1);
    g_commandLineWindow->DestroyWindow();
    PumpPending();
}

TEST_F(ControlBarTest, AClickOnALinkInItsPaneOpensTheLinkAndNoCommandLine)
{
    CControlBarWnd& bar = MakeBar();
    m_app.m_pMainWnd = m_frame;
    // Lands in the bar's pane, which is the current output here.
    WriteToCurrentOutput("http://kestrin.example/a-long-enough-address-to-click-on");
    PumpPending();
    // Leaves just what the click itself opens in the record.
    Screen().ResetRecords();
    POINT link{40, 12};  // the first line's text starts 8 pixels in
    bar.GetOutputPane()->ClientToScreen(&link);
    Step([&] { Screen().Click(link); });
    EXPECT_EQ(Screen().OpenedDocuments(), (std::vector<CString>{"http://kestrin.example/a-long-enough-address-to-click-on"}));
    EXPECT_EQ(g_commandLineWindow, nullptr);
}

TEST_F(ControlBarTest, AClickOnAChatWindowsPaneOpensNoCommandLine)
{
    MakeBar();
    m_app.m_pMainWnd = m_frame;
    CWnd chat;
    ASSERT_TRUE(chat.CreateEx(0, nullptr, "chat", WS_POPUP | WS_VISIBLE, RECT{300, 300, 600, 500}, nullptr, 0));
    COutputWnd chatPane(1);
    ASSERT_TRUE(chatPane.Create(RECT{0, 0, 300, 200}, &chat, 0x4001));
    PumpPending();
    // A screen point: 450 - 300 = 150 and 400 - 300 = 100, the middle of the chat window and its
    // pane.
    Step([&] { Screen().Click(POINT{450, 400}); });
    EXPECT_EQ(g_commandLineWindow, nullptr);
    chatPane.DestroyWindow();
    chat.DestroyWindow();
}

TEST_F(ControlBarTest, DraggingOffAndReleasingOutsideRunsNothingAndButtonUpPlaysTwice)
{
    MakeBar();
    HeadlessDialogs dialogs;  // a dialog here would fail the test
    // Row 200 is well below the 45 pixels of the bar.
    const POINT help = At(185, 20), below = At(185, 200);
    Step([&] { Screen().MouseMove(help); });
    Step([&] { Screen().MouseDown(help); });
    // While the button is held, moves outside still reach the bar, so its look follows at once
    // without the timer.
    Step([&] { Screen().MouseMove(below); });
    ExpectLook(170, 20, Normal(170, 20), "left while pressed");
    Step([&] { Screen().MouseMove(help); });
    ExpectLook(170, 20, Pressed(170, 20), "back while pressed");
    Step([&] { Screen().MouseMove(below); });
    Step([&] { Screen().MouseUp(below); });
    // Over on entering, down on the press, up on leaving, down on coming back, up on leaving
    // again, and one more up for the release outside.
    EXPECT_EQ(Sounds(), (std::vector<std::string>{kOver, kDown, kUp, kDown, kUp, kUp}));
    EXPECT_TRUE(dialogs.Dialogs().empty());
    ExpectLook(170, 20, Normal(170, 20), "after the release");
}

TEST_F(ControlBarTest, TheTimerEndsTheHoverLookOnceTheCursorHasLeft)
{
    MakeBar();
    Step([&] { Screen().MouseMove(At(60, 20)); });
    ExpectLook(44, 20, Hovered(44, 20), "join hovered");
    // No button is held, so this move goes to whatever lies under the cursor and the bar hears
    // nothing of it.
    Step([&] { Screen().MouseMove(At(60, 300)); });
    ExpectLook(44, 20, Hovered(44, 20), "no move reached the bar");
    Tick(150);
    ExpectLook(44, 20, Normal(44, 20), "after the timer");
    // The end of the hover look makes no sound.
    EXPECT_EQ(Sounds(), std::vector<std::string>{kOver});
}

TEST_F(ControlBarTest, ARightClickShowsTheBackgroundMenuWithNoNickAndNoChannel)
{
    MakeBar();
    for (const POINT at : {At(100, 20), At(400, 20)}) {  // on a button, on the pane
        // Left over from some earlier menu, to show that the bar empties both before its own menu
        // opens.
        g_menuTargetNick = "someone";
        g_menuTargetChannel = "#somewhere";
        // Made anew in each pass, so that the record holds one menu.
        HeadlessDialogs dialogs;
        dialogs.ExpectMenuDismissed();
        // The second argument picks the right button.
        Step([&] { Screen().Click(at, 1); });
        ASSERT_EQ(dialogs.Menus().size(), 1u);
        const PopupMenuRequest& menu = dialogs.Menus()[0];
        ASSERT_EQ(menu.items.size(), 1u);
        EXPECT_EQ(menu.items[0].text, "Join #help");
        EXPECT_EQ(menu.items[0].id, 0x5000u);
        EXPECT_EQ(menu.point.x, at.x);
        EXPECT_EQ(menu.point.y, at.y);
        EXPECT_EQ(g_menuTargetNick, "");
        EXPECT_EQ(g_menuTargetChannel, "");
    }
}

TEST_F(ControlBarTest, ASchemeMadeForTheControlBarDrawsItsPane)
{
    TempDir home;
    CScheme green;
    // The scheme is tied to the bar by this class name.
    green.GetUsage().SetMode(CSchemeUsage::BuiltIns, "CControlBarWnd");
    green.SetBackgroundColour(RGB(0, 128, 0));
    green.Save((home / "green.KestrinScheme").c_str());
    // The scheme has to be installed before the bar is made, as nothing here tells an existing bar
    // to look again.
    g_schemeManager = new CSchemeManager;
    ASSERT_TRUE(g_schemeManager->Install((home / "green.KestrinScheme").c_str()));
    MakeBar();
    EXPECT_EQ(Shown(500, 20), RGB(0, 128, 0));
    // The windows go before the manager whose scheme they draw with. TearDown then finds the frame
    // gone and goes on to the bar.
    DestroyWindow(m_frameHwnd);
    PumpPending();
    delete g_schemeManager;
    g_schemeManager = nullptr;
}

}  // namespace
