// Mouse and keyboard input from the display becomes window messages: which window gets them,
// in which co-ordinates and order, and what focus, activation and capture do with them.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/MessageRecorder.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

namespace {

// Feeds mouse and keyboard events into the headless display and checks which windows get which
// messages, in what order and with what parameters. Events wait until PumpPending dispatches them,
// whereas calls such as SetFocus and SetCapture tell the windows before they return. The
// RecordingWnd windows of a test write into one shared MessageLog, and a handler set on a window
// can watch a message or answer it by returning true. Tests clear the log after their
// preparations, so that the lists they compare hold only what the tested step caused.
HeadlessDisplay& Screen()
{
    HeadlessDisplay* display = HeadlessDisplay::Active();
    // A function that returns a reference cannot report a missing display, so it throws, and gtest
    // turns that into a failure of the running test.
    if (!display)
        throw std::runtime_error("input tests need the headless display");
    return *display;
}

CPoint At(LPARAM lParam)
{
    return CPoint::FromLParam(lParam);
}

// A framed top-level window with two children side by side.
class InputTest : public ::testing::Test {
protected:
    // Only the messages named here are logged; others, such as WM_SETCURSOR, pass unrecorded.
    // Adding one can change the lists that tests compare whole.
    MessageLog log{{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_MOUSEMOVE, WM_PARENTNOTIFY,
                    WM_KEYDOWN, WM_KEYUP, WM_CHAR, WM_SYSKEYDOWN, WM_SYSKEYUP, WM_SETFOCUS, WM_KILLFOCUS,
                    WM_CAPTURECHANGED, WM_ACTIVATE, WM_NCACTIVATE, WM_ACTIVATEAPP, WM_MOUSEACTIVATE, WM_VSCROLL}};
    // The windows come after the log they write to: members are destroyed in reverse order, so the
    // log outlives them.
    RecordingWnd top{log, "top"};
    RecordingWnd a{log, "a"};
    RecordingWnd b{log, "b"};

    void SetUp() override
    {
        // Takes out what an earlier test may have left in the thread's queue; the second pump does
        // the same for the messages of creation.
        PumpPending();
        ASSERT_TRUE(top.CreateTop(RECT{100, 100, 500, 400}));
        ASSERT_TRUE(a.CreateChild(&top, RECT{0, 0, 100, 100}, 1));
        // b begins 150 pixels to the right of a and at the same height, which the capture test
        // relies on to convert points.
        ASSERT_TRUE(b.CreateChild(&top, RECT{150, 0, 250, 100}, 2));
        PumpPending();
        log.Clear();
    }

    void TearDown() override
    {
        // A test may have closed the window already, as Alt+F4 does. The children go with their
        // parent.
        if (top.m_hWnd)
            top.DestroyWindow();
        PumpPending();
    }
};

TEST_F(InputTest, ClickInAChildGivesItsClientPointAndTellsTheParentFirst)
{
    // A click reaches the window as move, press, move, release, which is why the list below has
    // two moves.
    Screen().Click(a.Screen(5, 6));
    PumpPending();

    EXPECT_EQ(log.Names(), (std::vector<std::string>{"a WM_MOUSEMOVE", "top WM_PARENTNOTIFY", "a WM_LBUTTONDOWN",
                                                     "a WM_MOUSEMOVE", "a WM_LBUTTONUP"}));
    const auto down = log.Of(WM_LBUTTONDOWN).at(0);
    EXPECT_EQ(At(down.lParam), CPoint(5, 6));
    // wParam tells which buttons are down once the event has happened: the left one at the press,
    // none after the release.
    EXPECT_EQ(down.wParam, WPARAM(MK_LBUTTON));
    EXPECT_EQ(log.Of(WM_LBUTTONUP).at(0).wParam, WPARAM(0));
    // The parent hears of the press at the point in its own client area.
    const auto notify = log.Of(WM_PARENTNOTIFY).at(0);
    EXPECT_EQ(LOWORD(notify.wParam), WM_LBUTTONDOWN);
    // a sits at the origin of the parent's client area, so the point has the same numbers for
    // both.
    EXPECT_EQ(At(notify.lParam), CPoint(5, 6));
}

TEST_F(InputTest, SecondQuickClickIsADoubleClickAndAThirdStartsAgain)
{
    // Nothing is pumped in between, so the clicks are close in time and at the same point, as a
    // double click requires.
    for (int i = 0; i < 3; ++i)
        Screen().Click(b.Screen(10, 10));
    PumpPending();

    std::vector<UINT> presses;
    // Any recorded message to b other than a move or a release is kept, so an unexpected kind of
    // press would show up in the comparison.
    for (const auto& e : log.Entries()) {
        if (e.window == "b" && e.message != WM_MOUSEMOVE && e.message != WM_LBUTTONUP)
            presses.push_back(e.message);
    }
    EXPECT_EQ(presses, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN}));
}

TEST_F(InputTest, ClicksOnDifferentWindowsAreNoDoubleClick)
{
    // The two points are equal in client co-ordinates but lie 150 pixels apart on the screen.
    Screen().Click(a.Screen(10, 10));
    Screen().Click(b.Screen(10, 10));
    PumpPending();
    EXPECT_TRUE(log.Of(WM_LBUTTONDBLCLK).empty());
    EXPECT_EQ(log.Of(WM_LBUTTONDOWN).size(), 2u);
}

TEST_F(InputTest, CaptureKeepsTheMouseAndReleaseTellsTheWindow)
{
    // Takes the capture on the press and gives it up on the release. Returning false lets the
    // message go on to its usual handling.
    a.handler = [&](UINT message, WPARAM, LPARAM, LRESULT&) {
        if (message == WM_LBUTTONDOWN)
            a.SetCapture();
        if (message == WM_LBUTTONUP)
            ReleaseCapture();
        return false;
    };
    Screen().MouseDown(a.Screen(10, 10));
    PumpPending();
    EXPECT_EQ(CWnd::GetCapture(), &a);
    log.Clear();

    // Over b, the moves and the release still go to a, in a's co-ordinates.
    Screen().MouseMove(b.Screen(20, 30));
    Screen().MouseUp(b.Screen(20, 30));
    PumpPending();

    // Moves queued back to back come as one, at the last point.
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"a WM_MOUSEMOVE", "a WM_LBUTTONUP", "a WM_CAPTURECHANGED"}));
    // 20 pixels into b is 150 + 20 = 170 from the left edge of a.
    EXPECT_EQ(At(log.Of(WM_LBUTTONUP).at(0).lParam), CPoint(170, 30));
    EXPECT_EQ(GetCapture(), nullptr);

    log.Clear();
    Screen().MouseMove(b.Screen(21, 30));
    PumpPending();
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"b WM_MOUSEMOVE"}));
}

TEST_F(InputTest, TakingTheCaptureFromAnotherWindowTellsTheLoser)
{
    a.SetCapture();
    log.Clear();
    b.SetCapture();
    // No pump is needed, since the loser is told during SetCapture; lParam names the window that
    // took over.
    ASSERT_EQ(log.Of(WM_CAPTURECHANGED).size(), 1u);
    EXPECT_EQ(log.Of(WM_CAPTURECHANGED)[0].window, "a");
    EXPECT_EQ(reinterpret_cast<HWND>(log.Of(WM_CAPTURECHANGED)[0].lParam), b.m_hWnd);
    // A window that goes takes the capture with it.
    b.DestroyWindow();
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(InputTest, KeysGoToTheFocusWindowWithTheirCharacters)
{
    b.SetFocus();
    log.Clear();
    Screen().KeyDown(VK_SHIFT);
    Screen().KeyDown('A');
    // The display sends characters apart from keys: pressing a letter alone gives no WM_CHAR, as
    // the LetterAlone case below shows, so the text is typed separately.
    Screen().Type("A");
    Screen().KeyUp('A');
    Screen().KeyUp(VK_SHIFT);
    PumpPending();

    EXPECT_EQ(log.Names(), (std::vector<std::string>{"b WM_KEYDOWN", "b WM_KEYDOWN", "b WM_CHAR", "b WM_KEYUP", "b WM_KEYUP"}));
    const auto keys = log.Of(WM_KEYDOWN);
    EXPECT_EQ(keys[0].wParam, WPARAM(VK_SHIFT));
    EXPECT_EQ(keys[1].wParam, WPARAM('A'));
    EXPECT_EQ(log.Of(WM_CHAR)[0].wParam, WPARAM('A'));
    // A key up says the key was down before and is going up.
    const DWORD up = DWORD(log.Of(WM_KEYUP)[0].lParam);
    EXPECT_TRUE(up & (1u << 30));
    EXPECT_TRUE(up & (1u << 31));
    EXPECT_FALSE(DWORD(keys[1].lParam) & (1u << 31));
}

TEST_F(InputTest, KeyStateFollowsTheMessagesTheThreadHandles)
{
    b.SetFocus();
    short shiftSeen = 0;
    // The state is read inside the handler, because by the end of the pump the shift key is up
    // again.
    b.handler = [&](UINT message, WPARAM wParam, LPARAM, LRESULT&) {
        if (message == WM_KEYDOWN && wParam == 'X')
            shiftSeen = GetKeyState(VK_SHIFT);
        return false;
    };
    Screen().KeyDown(VK_SHIFT);
    Screen().KeyDown('X');
    Screen().KeyUp('X');
    Screen().KeyUp(VK_SHIFT);
    // Before the thread has taken the input, only the asynchronous state knows of it.
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    // When X is handled, the press of shift has been taken from the queue and its release has not,
    // so GetKeyState has its top bit set and shiftSeen is negative.
    PumpPending();
    EXPECT_LT(shiftSeen, 0);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    EXPECT_GE(GetAsyncKeyState(VK_SHIFT), 0);
}

TEST_F(InputTest, PauseIsSeenDownAsItHappens)
{
    Screen().KeyDown(VK_PAUSE);
    // Read without pumping: the asynchronous state changes with the event itself, so a program
    // busy elsewhere can still notice the key.
    EXPECT_LT(GetAsyncKeyState(VK_PAUSE), 0);
    Screen().KeyUp(VK_PAUSE);
    EXPECT_GE(GetAsyncKeyState(VK_PAUSE), 0);
    PumpPending();
}

// The held keys go down in the order listed before key is pressed, and stay down until it is
// released.
struct TypedKey {
    const char* name;
    std::vector<UINT> held;
    UINT key;
    int character;  // the WM_CHAR it types, -1 for none
};

// Takes the windows and the log from InputTest and adds the table of keys as a parameter.
class ControlCharacterTest : public InputTest, public ::testing::WithParamInterface<TypedKey> {};

TEST_P(ControlCharacterTest, KeysThatTypeControlCharactersGiveTheirCharacter)
{
    const TypedKey& k = GetParam();
    b.SetFocus();
    log.Clear();
    for (UINT held : k.held)
        Screen().KeyDown(held);
    Screen().Key(k.key);
    // Released in the opposite order, so for CtrlAltB Alt comes up first and Ctrl last.
    for (auto it = k.held.rbegin(); it != k.held.rend(); ++it)
        Screen().KeyUp(*it);
    PumpPending();
    const auto chars = log.Of(WM_CHAR);
    if (k.character < 0) {
        EXPECT_TRUE(chars.empty());
    } else {
        ASSERT_EQ(chars.size(), 1u);
        EXPECT_EQ(chars[0].wParam, WPARAM(k.character));
    }
}

// Ctrl with a letter types the letter's place in the alphabet: B is 66 - 64 = 2 and S is 83 - 64 =
// 19. Holding Alt as well types nothing, and neither do keys without a character.
INSTANTIATE_TEST_SUITE_P(Keys, ControlCharacterTest,
                         ::testing::Values(TypedKey{"Enter", {}, VK_RETURN, 13}, TypedKey{"Tab", {}, VK_TAB, 9},
                                           TypedKey{"Backspace", {}, VK_BACK, 8}, TypedKey{"Escape", {}, VK_ESCAPE, 27},
                                           TypedKey{"CtrlB", {VK_CONTROL}, 'B', 2}, TypedKey{"CtrlK", {VK_CONTROL}, 'K', 11},
                                           TypedKey{"CtrlR", {VK_CONTROL}, 'R', 18}, TypedKey{"CtrlS", {VK_CONTROL}, 'S', 19},
                                           TypedKey{"LetterAlone", {}, 'B', -1}, TypedKey{"F1", {}, VK_F1, -1},
                                           TypedKey{"PageUp", {}, VK_PRIOR, -1},
                                           TypedKey{"CtrlAltB", {VK_CONTROL, VK_MENU}, 'B', -1}),
                         [](const ::testing::TestParamInfo<TypedKey>& info) { return std::string(info.param.name); });

TEST_F(InputTest, AltKeysAndKeysWithoutAFocusAreSystemKeys)
{
    b.SetFocus();
    log.Clear();
    // The Alt key is itself reported as a system key, so each list entry for F5 is paired with one
    // for Alt.
    Screen().KeyDown(VK_MENU);
    Screen().Key(VK_F5);
    Screen().KeyUp(VK_MENU);
    PumpPending();
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"b WM_SYSKEYDOWN", "b WM_SYSKEYDOWN", "b WM_SYSKEYUP", "b WM_SYSKEYUP"}));

    // With no focus the active window, top, gets the keys, and as system keys although Alt is up.
    SetFocus(nullptr);
    log.Clear();
    Screen().Key(VK_F5);
    PumpPending();
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"top WM_SYSKEYDOWN", "top WM_SYSKEYUP"}));
}

TEST_F(InputTest, AltF4ClosesTheTopLevelWindow)
{
    // The handle is copied first, as the object no longer holds it once the window is destroyed.
    const HWND hwnd = top.m_hWnd;
    b.SetFocus();
    Screen().KeyDown(VK_MENU);
    Screen().Key(VK_F4);
    Screen().KeyUp(VK_MENU);
    PumpPending();
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(InputTest, WheelOverAWindowWithAScrollBarScrollsItThreeLinesANotch)
{
    ASSERT_TRUE(a.ModifyStyle(0, WS_VSCROLL));
    // A negative delta turns the wheel down, and one WHEEL_DELTA is one notch: three line steps,
    // followed by the code that ends a scroll.
    Screen().Wheel(a.Screen(10, 10), -WHEEL_DELTA);
    PumpPending();
    std::vector<WPARAM> codes;
    for (const auto& e : log.Of(WM_VSCROLL))
        codes.push_back(e.wParam);
    EXPECT_EQ(codes, (std::vector<WPARAM>{SB_LINEDOWN, SB_LINEDOWN, SB_LINEDOWN, SB_ENDSCROLL}));
}

TEST_F(InputTest, DisabledWindowsGetNoMouseInput)
{
    a.EnableWindow(FALSE);
    Screen().Click(a.Screen(10, 10));
    PumpPending();
    // A disabled child gives the press to its parent.
    EXPECT_EQ(log.Of(WM_LBUTTONDOWN).at(0).window, "top");

    log.Clear();
    // Disabling the top-level window also shuts out b, which is itself still enabled.
    top.EnableWindow(FALSE);
    Screen().Click(b.Screen(10, 10));
    PumpPending();
    EXPECT_TRUE(log.Of(WM_LBUTTONDOWN).empty());
}

TEST_F(InputTest, SetCursorAsksTheParentFirstThenShowsTheWindowsChoice)
{
    const HCURSOR beam = LoadCursor(nullptr, IDC_IBEAM);
    b.handler = [&](UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
        // Answers only for the pointer over b's own client area: wParam is the window under the
        // pointer and the low word of lParam the part that was hit. TRUE as the result stops the
        // default handling from setting another cursor.
        if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == b.m_hWnd) {
            SetCursor(beam);
            result = TRUE;
            return true;
        }
        return false;
    };
    Screen().MouseMove(b.Screen(10, 10));
    PumpPending();
    EXPECT_EQ(Screen().Cursor(), beam);

    Screen().MouseMove(a.Screen(10, 10));
    PumpPending();
    // a gives no answer of its own, so the default arrow replaces the beam. Comparing handles
    // works because loading a standard cursor again gives the same one.
    EXPECT_EQ(Screen().Cursor(), LoadCursor(nullptr, IDC_ARROW));

    // The right border of the frame shows the sizing cursor.
    RECT r;
    top.GetWindowRect(&r);
    // The right edge of a RECT lies outside the window, so 2 less is on the border; half the
    // height keeps clear of the corners, where the cursor differs.
    Screen().MouseMove(POINT{r.right - 2, (r.top + r.bottom) / 2});
    PumpPending();
    EXPECT_EQ(Screen().Cursor(), LoadCursor(nullptr, IDC_SIZEWE));
}

// Two top-level windows that do not overlap. The one created last, second, is active when a test
// starts.
class ActivationTest : public ::testing::Test {
protected:
    MessageLog log{{WM_ACTIVATE, WM_NCACTIVATE, WM_ACTIVATEAPP, WM_SETFOCUS, WM_KILLFOCUS, WM_MOUSEACTIVATE}};
    RecordingWnd first{log, "first"};
    RecordingWnd second{log, "second"};

    void SetUp() override
    {
        PumpPending();
        ASSERT_TRUE(first.CreateTop(RECT{0, 0, 300, 200}));
        ASSERT_TRUE(second.CreateTop(RECT{400, 0, 700, 200}));
        PumpPending();
        log.Clear();
    }

    void TearDown() override
    {
        first.DestroyWindow();
        second.DestroyWindow();
        PumpPending();
    }
};

TEST_F(ActivationTest, ShowingAWindowActivatesIt)
{
    EXPECT_EQ(CWnd::GetActiveWindow(), &second);
    EXPECT_EQ(CWnd::GetForegroundWindow(), &second);
    EXPECT_EQ(CWnd::GetFocus(), &second);
}

TEST_F(ActivationTest, ClickOnAnInactiveWindowMovesActivationAndFocusInOrder)
{
    // The middle of first, which spans 300 by 200 pixels from the screen's origin.
    Screen().Click(POINT{150, 100});
    PumpPending();
    // The clicked window is asked before anything changes. Then the loser is told before the
    // winner, and focus moves only after activation is complete.
    const std::vector<std::string> expected = {
        "first WM_MOUSEACTIVATE", "second WM_NCACTIVATE", "second WM_ACTIVATE", "first WM_NCACTIVATE",
        "first WM_ACTIVATE",      "second WM_KILLFOCUS",  "first WM_SETFOCUS",
    };
    EXPECT_EQ(log.Names(), expected);
    // The first entry went to second and names the window taking over in lParam; the next went to
    // first and says that a click was the cause.
    EXPECT_EQ(LOWORD(log.Of(WM_ACTIVATE)[0].wParam), WA_INACTIVE);
    EXPECT_EQ(reinterpret_cast<HWND>(log.Of(WM_ACTIVATE)[0].lParam), first.m_hWnd);
    EXPECT_EQ(LOWORD(log.Of(WM_ACTIVATE)[1].wParam), WA_CLICKACTIVE);
    EXPECT_EQ(log.Of(WM_NCACTIVATE)[1].wParam, WPARAM(TRUE));
    EXPECT_EQ(CWnd::GetActiveWindow(), &first);
    // The activated window comes to the front.
    EXPECT_EQ(GetWindow(first.m_hWnd, GW_HWNDFIRST), first.m_hWnd);
}

TEST_F(ActivationTest, AWindowThatAnswersNoActivateIsClickedWithoutActivation)
{
    // MA_NOACTIVATE declines the activation, so second remains the active window after the click.
    first.handler = [](UINT message, WPARAM, LPARAM, LRESULT& result) {
        if (message == WM_MOUSEACTIVATE) {
            result = MA_NOACTIVATE;
            return true;
        }
        return false;
    };
    Screen().Click(POINT{150, 100});
    PumpPending();
    EXPECT_EQ(CWnd::GetActiveWindow(), &second);
}

TEST_F(ActivationTest, OtherProgramsTakingTheInputDeactivateTheApplication)
{
    Screen().SwitchAway();
    PumpPending();
    const std::vector<std::string> names = log.Names();
    // Two of the four are the WM_ACTIVATEAPP messages. Their order between the windows is left
    // open, so the check below is only that they went to different ones.
    ASSERT_EQ(names.size(), 4u);
    EXPECT_EQ(names[0], "second WM_NCACTIVATE");
    EXPECT_EQ(names[1], "second WM_ACTIVATE");
    // Every top-level window of the thread hears that the application lost the input.
    ASSERT_EQ(log.Of(WM_ACTIVATEAPP).size(), 2u);
    EXPECT_NE(log.Of(WM_ACTIVATEAPP)[0].window, log.Of(WM_ACTIVATEAPP)[1].window);
    EXPECT_EQ(log.Of(WM_ACTIVATEAPP)[0].wParam, WPARAM(FALSE));
    EXPECT_EQ(GetForegroundWindow(), nullptr);

    log.Clear();
    // The desktop picks the window that gets the input back, here first, although second was
    // active before.
    Screen().SwitchBack(first.m_hWnd);
    PumpPending();
    EXPECT_EQ(log.Of(WM_ACTIVATEAPP).size(), 2u);
    EXPECT_EQ(log.Of(WM_ACTIVATEAPP)[0].wParam, WPARAM(TRUE));
    EXPECT_EQ(log.Names().back(), "first WM_SETFOCUS");
    EXPECT_EQ(GetForegroundWindow(), first.m_hWnd);
}

TEST_F(ActivationTest, ThePopupThatIsNeverActiveStaysSoWhenTheDesktopFocusesIt)
{
    // A dropped list or a menu: the desktop may give its window the focus for a moment.
    CWnd popup;
    // A plain CWnd, so the log can show only what first and second hear; it must stay empty when
    // the popup is given the focus.
    ASSERT_TRUE(popup.CreateEx(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, nullptr, "", WS_POPUP, RECT{420, 50, 520, 150}, nullptr, 0));
    popup.ShowWindow(SW_SHOWNOACTIVATE);
    PumpPending();
    log.Clear();
    Screen().SwitchBack(popup.m_hWnd);
    PumpPending();
    EXPECT_TRUE(log.Names().empty());
    EXPECT_EQ(CWnd::GetActiveWindow(), &second);
    EXPECT_EQ(CWnd::GetFocus(), &second);
    popup.DestroyWindow();
}

TEST_F(ActivationTest, DestroyingTheActiveWindowActivatesTheNext)
{
    second.DestroyWindow();
    // Checked without a pump: the next window is already active when DestroyWindow returns.
    EXPECT_EQ(CWnd::GetActiveWindow(), &first);
    EXPECT_EQ(CWnd::GetFocus(), &first);
}

TEST_F(ActivationTest, SetFocusInAnInactiveWindowActivatesItFirst)
{
    RecordingWnd child(log, "child");
    ASSERT_TRUE(child.CreateChild(&first, RECT{10, 10, 50, 50}));
    log.Clear();
    child.SetFocus();
    // Focus goes straight to the child; first is activated but gets no WM_SETFOCUS on the way.
    EXPECT_EQ(log.Names(), (std::vector<std::string>{"second WM_NCACTIVATE", "second WM_ACTIVATE", "first WM_NCACTIVATE",
                                                     "first WM_ACTIVATE", "second WM_KILLFOCUS", "child WM_SETFOCUS"}));
}

TEST_F(ActivationTest, APressOnAWindowWaitingForItsBoxBringsTheBoxForward)
{
    RecordingWnd box(log, "box");
    // first is passed as the parent of a WS_POPUP window, which makes it the owner, so the box is
    // not clipped to it and can lie below it.
    ASSERT_TRUE(box.CreateEx(0, nullptr, "box", WS_POPUP | WS_CAPTION | WS_VISIBLE, RECT{50, 300, 250, 400}, &first, 0));
    // This is the state during a modal dialog: the owner is disabled and its box is the one to
    // use.
    first.EnableWindow(FALSE);
    // Makes second active beforehand, so the box can become active only through the click.
    second.SetActiveWindow();
    log.Clear();
    // The point is inside first and outside the box, which begins at y 300.
    Screen().Click(POINT{150, 100});
    PumpPending();
    EXPECT_EQ(CWnd::GetActiveWindow(), &box);
    EXPECT_TRUE(log.Of(WM_MOUSEACTIVATE).empty());
    // Enabled before the box goes, in the order modal dialogs use, because a window that is still
    // disabled cannot take the activation over.
    first.EnableWindow(TRUE);
    box.DestroyWindow();
}

// A window of another thread: activation moves between the threads' windows.
TEST(ActivationThreadsTest, ActivationMovingBetweenThreadsTellsBothApplications)
{
    PumpPending();
    MessageLog log{{WM_ACTIVATEAPP, WM_ACTIVATE}};
    RecordingWnd here(log, "here");
    ASSERT_TRUE(here.CreateTop(RECT{0, 0, 200, 200}));
    PumpPending();

    // Atomic because both threads use them: the other thread publishes its handle here, and this
    // one asks it to stop.
    std::atomic<HWND> there{nullptr};
    std::atomic<bool> stop{false};
    const DWORD self = GetCurrentThreadId();
    std::thread other([&] {
        CWnd wnd;
        MSG msg;
        // Looking without removing makes the system create this thread's message queue before
        // others send anything to it.
        PeekMessage(&msg, nullptr, 0, 0, PM_NOREMOVE);
        wnd.CreateEx(0, nullptr, "there", WS_OVERLAPPEDWINDOW, RECT{300, 0, 500, 200}, nullptr, 0);
        there = wnd.m_hWnd;
        // An empty message for the waiting thread, to make it look at its condition again now that
        // the handle is set.
        PostThreadMessage(self, WM_NULL, 0, 0);
        // The stop flag comes with no message of its own, so the loop polls with a short sleep
        // instead of blocking in a wait for messages.
        while (!stop) {
            while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE))
                DispatchMessage(&msg);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // Destroyed here because a window can be destroyed only by the thread that created it.
        wnd.DestroyWindow();
    });
    ASSERT_TRUE(PumpUntil([&] { return there.load() != nullptr; }));
    log.Clear();

    // The other thread's window is activated from here, and comes up on the desktop too; this
    // thread's window is told in turn.
    auto raised = [](HWND hwnd) { return HeadlessDisplay::Active()->Surfaces()[hwnd].raised; };
    // The count is taken beforehand, so that the check further down demands exactly one more
    // raise.
    const int before = raised(there.load());
    SetForegroundWindow(there.load());
    // The change passes between two threads, so the test waits for both the new foreground window
    // and the message that tells of it.
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == there.load() && !log.Of(WM_ACTIVATEAPP).empty(); }));
    EXPECT_EQ(log.Of(WM_ACTIVATEAPP)[0].wParam, WPARAM(FALSE));
    // For WM_ACTIVATEAPP, lParam is the id of the other thread involved, here the one gaining the
    // activation.
    EXPECT_EQ(LPARAM(log.Of(WM_ACTIVATEAPP)[0].lParam), LPARAM(GetWindowThreadProcessId(there.load(), nullptr)));
    EXPECT_EQ(raised(there.load()), before + 1);

    // When the desktop itself gives a window the input, the window is already in front there.
    const int hereBefore = raised(here.m_hWnd);
    Screen().SwitchBack(here.m_hWnd);
    ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == here.m_hWnd; }));
    EXPECT_EQ(raised(here.m_hWnd), hereBefore);
    // The thread uses this function's variables by reference, so it has to be stopped and joined
    // before they go.
    stop = true;
    other.join();
    here.DestroyWindow();
    PumpPending();
}

}  // namespace
