// The document-window base: menu commands that become system commands, erasing, keeping a
// window within reach inside the main frame, and the activity flash reaching the screen and
// leaving no trace.
#include "windows/PlumWnd.h"

#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/HeadlessBoxes.h"
#include "support/Pump.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WindowDC.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

namespace {

// A document window that can be opened without a document, with a tap on its system commands.
class TestChild : public CPlumWnd {
public:
    std::vector<UINT>* systemCommands = nullptr;  // when set, system commands are recorded and not carried out

    // Each document window has a Create of its own that opens the MDI child.
    BOOL CreateIn(CMDIFrameWnd* frame)
    {
        // With rectDefault the starting position is left to the framework, so tests that depend on
        // the position move the child first.
        return CMDIChildWnd::Create(nullptr, "#kestrin", PLUMWND_VISIBLE, rectDefault, frame);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND && systemCommands) {
            // wParam is kept whole, without masking its low four bits, so the test compares the
            // exact command numbers.
            systemCommands->push_back(UINT(wParam));
            // Returning here keeps the command from the base class. Otherwise a recorded SC_CLOSE
            // would close the child in the middle of the list.
            return 0;
        }
        return CPlumWnd::WindowProc(message, wParam, lParam);
    }
};

// Gives each test a visible main frame with one MDI child in it, and pumps so that the messages of
// creation are dealt with before the test begins.
class PlumWndTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        PumpPending();
        frame = new CMDIFrameWnd;
        ASSERT_TRUE(frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(100, 80, 900, 680)));
        child = new TestChild;
        ASSERT_TRUE(child->CreateIn(frame));
        PumpPending();
    }
    void TearDown() override
    {
        // frameHandle() is null when SetUp stopped before the frame had a window, and IsWindow
        // then says no, so a failed SetUp can still be torn down.
        if (::IsWindow(frameHandle()))
            frame->DestroyWindow();
        // Handles what the destruction left in the queue, so that the next test does not start
        // with it.
        PumpPending();
    }
    HWND frameHandle() const { return frame ? frame->m_hWnd : nullptr; }

    // Places the child with its window's top-left corner at a screen position.
    void PlaceAtScreen(int left, int top)
    {
        CRect r;
        child->GetWindowRect(&r);
        // MoveWindow takes a child's position relative to its parent, here the MDI client area, so
        // the screen position of that area's corner is subtracted. If the corner is at 104 and the
        // wanted left edge at 300, the child is moved to 196.
        POINT origin{0, 0};
        ::ClientToScreen(frame->m_hWndMDIClient, &origin);
        child->MoveWindow(left - origin.x, top - origin.y, r.Width(), r.Height());
    }

    HeadlessBoxes boxes;
    CMDIFrameWnd* frame = nullptr;
    TestChild* child = nullptr;
};

TEST_F(PlumWndTest, MenuCommandsWithSystemNumbersArePostedAsSystemCommands)
{
    std::vector<UINT> seen;
    child->systemCommands = &seen;
    const std::vector<UINT> ids{SC_CLOSE, SC_MOVE, SC_SIZE, SC_NEXTWINDOW, SC_PREVWINDOW, SC_MINIMIZE, SC_RESTORE};
    // Nothing is pumped inside the loop, so a posted command stays in the queue and the record
    // must remain empty. A command that was sent directly would show up at once.
    for (UINT id : ids) {
        child->SendMessage(WM_COMMAND, id);
        EXPECT_TRUE(seen.empty()) << "posted, not sent";
    }
    child->SendMessage(WM_COMMAND, SC_MAXIMIZE);  // not one of them
    PumpPending();
    // The queue keeps the order of posting, so the record equals the list. An entry for
    // SC_MAXIMIZE would make it one longer and fail the comparison.
    EXPECT_EQ(seen, ids);
}

TEST_F(PlumWndTest, TheCloseCommandClosesTheWindow)
{
    // The handle is copied first because the wait must not go through the child object once its
    // window has closed.
    const HWND handle = child->m_hWnd;
    child->SendMessage(WM_COMMAND, SC_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(handle); }));
    EXPECT_TRUE(::IsWindow(frameHandle()));
}

TEST_F(PlumWndTest, TheSystemMenuOffersMinimiseWhileShownAndRestoreWhileHidden)
{
    HMENU menu = ::GetSystemMenu(child->m_hWnd, FALSE);
    ASSERT_NE(menu, nullptr);
    // GetMenuState returns -1 for an item that does not exist, and that has the grayed bit set
    // too. The checks that expect false therefore also prove that the item is in the menu.
    auto grayed = [&](UINT id) { return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    // The high word 1 marks the popup as the system menu. The items are brought up to date in
    // answer to this message, so it is sent again after each change of the window's state.
    child->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 1));
    EXPECT_FALSE(grayed(SC_MINIMIZE));
    EXPECT_TRUE(grayed(SC_RESTORE));
    child->ShowWindow(SW_HIDE);
    child->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 1));
    EXPECT_TRUE(grayed(SC_MINIMIZE));
    EXPECT_FALSE(grayed(SC_RESTORE));
    // Without a switch bar a window minimises the framework's way: it can be restored.
    child->ShowWindow(SW_MINIMIZE);
    ASSERT_TRUE(child->IsIconic());
    child->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 1));
    EXPECT_TRUE(grayed(SC_MINIMIZE));
    EXPECT_FALSE(grayed(SC_RESTORE));
}

TEST_F(PlumWndTest, EraseBackgroundReportsDoneAndDrawsNothing)
{
    // A result of 1 tells the system that the background needs no more erasing. The message
    // carries a null device context, so the handler has to manage without one.
    EXPECT_EQ(child->SendMessage(WM_ERASEBKGND, 0), 1);
}

struct InsideCase {
    const char* name;
    // The child window's top-left corner relative to the frame's window rectangle: from its left
    // or right edge and from its top or bottom edge.
    bool fromRight;
    // Added to the chosen edge: with fromRight, -10 is 10 pixels inside the frame's right edge and
    // 50 is 50 pixels beyond it.
    int x;
    bool fromBottom;
    int y;
    // Where KeepInsideClient puts it, the same way.
    int expectedX;
    int expectedY;
};

std::ostream& operator<<(std::ostream& os, const InsideCase& c) { return os << c.name; }

// PlumWndTest is already a GoogleTest fixture, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class KeepInside : public PlumWndTest, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(KeepInside, MovesTheWindowBackWithinReach)
{
    const InsideCase& c = GetParam();
    CRect outer, window;
    frame->GetWindowRect(&outer);
    child->GetWindowRect(&window);
    // The same two conversions serve for the start and the expected position. This works because
    // the frame itself stays where it is during the call.
    auto screenX = [&](int x) { return c.fromRight ? outer.right + x : outer.left + x; };
    auto screenY = [&](int y) { return c.fromBottom ? outer.bottom + y : outer.top + y; };
    PlaceAtScreen(screenX(c.x), screenY(c.y));

    child->KeepInsideClient();
    child->GetWindowRect(&window);
    EXPECT_EQ(window.left, screenX(c.expectedX));
    EXPECT_EQ(window.top, screenY(c.expectedY));
}

// The window's left edge ends at least 42 pixels inside the frame's right edge, and its top
// between 60 pixels below the frame's top and 34 above its bottom. A frame whose right edge is at
// 900 thus pulls a child from 890 back to 858. The last case needs both corrections from one call.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeepInside,
    ::testing::Values(
        InsideCase{"inside_stays", false, 200, false, 150, 200, 150},
        InsideCase{"past_the_right", true, -10, false, 150, -42, 150},
        InsideCase{"above_the_top", false, 200, false, 20, 200, 60},
        InsideCase{"below_the_bottom", false, 200, true, -5, 200, -34},
        InsideCase{"off_two_sides", true, 50, true, 40, -42, -34}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PlumWndTest, KeepInsideMovesTheRightEdgeTo70PixelsFromTheFramesLeft)
{
    CRect outer, window;
    frame->GetWindowRect(&outer);
    child->GetWindowRect(&window);
    // Puts the child's right edge 10 pixels inside the frame's left edge, with most of the window
    // outside. A top of 100 is already within reach and has to stay.
    PlaceAtScreen(outer.left + 10 - window.Width(), outer.top + 100);
    child->KeepInsideClient();
    child->GetWindowRect(&window);
    EXPECT_EQ(window.right, outer.left + 70);
    EXPECT_EQ(window.top, outer.top + 100);
}

TEST_F(PlumWndTest, KeepInsideDoesNothingWhileTheFrameIsMinimised)
{
    CRect outer, before, after;
    frame->GetWindowRect(&outer);
    PlaceAtScreen(outer.right + 300, outer.top + 100);
    frame->ShowWindow(SW_MINIMIZE);
    // Read after minimising, because the frame takes its children along and their screen positions
    // change. The child was placed 300 pixels beyond the right edge, where an ordinary frame would
    // have pulled it back.
    child->GetWindowRect(&before);
    child->KeepInsideClient();
    child->GetWindowRect(&after);
    EXPECT_EQ(after.left, before.left);
}

// Counts the loop's turns: a timer every 10 ms.
class LoopCounter : public CWnd {
public:
    int ticks = 0;
    LoopCounter()
    {
        // Created without WS_VISIBLE, so it gets timer messages without appearing on the screen.
        CreateEx(0, nullptr, "counter", WS_POPUP, 0, 0, 1, 1, nullptr, 0);
        SetTimer(1, 10);
    }

protected:
    void OnTimer(UINT_PTR) { ++ticks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(LoopCounter, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

class FlashTest : public PlumWndTest {
protected:
    void SetUp() override
    {
        PlumWndTest::SetUp();
        // Another child takes the activation: only windows that are not active flash.
        auto* other = new TestChild;
        ASSERT_TRUE(other->CreateIn(frame));
        other->MoveWindow(620, 460, 150, 90);
        PumpPending();
        const CRect edges = Edges();
        // Five samples on the four edges. On the left both the first and the second column are
        // taken. The right and bottom of a rectangle lie just outside it, so right - 1 is the last
        // column and bottom - 2 the last row but one.
        points = {{edges.left + 1, edges.top + 40}, {edges.left + 60, edges.top},      {edges.right - 1, edges.top + 40},
                  {edges.left + 60, edges.bottom - 2}, {edges.left, edges.bottom - 10}};
        // Taken after the pump, when the other child's activation has been painted. The later
        // comparisons all rest on this picture of the frame at rest.
        before = Colours(Shot());
    }

    // The child's window rectangle in the frame's image.
    CRect Edges() const
    {
        CRect outer, r;
        frame->GetWindowRect(&outer);
        child->GetWindowRect(&r);
        // The snapshot starts at the frame's own corner, so the frame's screen position is
        // subtracted: a child at 140 in a frame at 100 is at 40 in the image.
        r.OffsetRect(-outer.left, -outer.top);
        return r;
    }
    Surface Shot() const { return HeadlessDisplay::Active()->Snapshot(frame->m_hWnd); }
    std::vector<COLORREF> Colours(const Surface& image) const
    {
        std::vector<COLORREF> out;
        for (const POINT& p : points)
            out.push_back(image.GetPixel(p.x, p.y));
        return out;
    }
    // The outline counts as shown when all the samples are the inverse of their earlier colours,
    // such as (0, 0, 128) turned into (255, 255, 127). As 255 is odd, no channel is its own
    // inverse, so an unchanged pixel cannot pass.
    bool OutlineShown(const Surface& image) const
    {
        const std::vector<COLORREF> now = Colours(image);
        for (std::size_t i = 0; i < now.size(); ++i) {
            const COLORREF c = before[i];
            if (now[i] != RGB(255 - GetRValue(c), 255 - GetGValue(c), 255 - GetBValue(c)))
                return false;
        }
        return true;
    }

    std::vector<POINT> points;
    std::vector<COLORREF> before;
};

TEST_F(FlashTest, TheOutlineReachesTheScreenAndTheLoopTakesItAwayLater)
{
    LoopCounter counter;
    // Started before the flash, so the measured time covers the whole life of the outline.
    const auto start = std::chrono::steady_clock::now();
    child->FlashActivity();
    PumpPending();
    ASSERT_TRUE(OutlineShown(Shot())) << "the outline never showed in the composed image";

    // While it shows, the loop goes on dispatching; then the screen is as it was.
    int ticksWhileShown = 0;
    const int ticksBefore = counter.ticks;
    // The tick count is refreshed for as long as the outline is found and keeps its last value
    // when it has gone. At least one tick then proves that the flash did not hold up the message
    // loop.
    ASSERT_TRUE(PumpUntil([&] {
        if (!OutlineShown(Shot()))
            return true;
        ticksWhileShown = counter.ticks - ticksBefore;
        return false;
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(50));
    EXPECT_GE(ticksWhileShown, 1);
    PumpPending();
    EXPECT_EQ(Colours(Shot()), before);
}

TEST_F(FlashTest, AFrameRepaintedWhileTheOutlineShowsIsLeftClean)
{
    LoopCounter counter;
    child->FlashActivity();
    PumpPending();
    ASSERT_TRUE(OutlineShown(Shot()));
    // The frame is drawn afresh meanwhile (as on a change of activation).
    child->SetWindowPos(nullptr, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpPending();
    const auto start = std::chrono::steady_clock::now();
    // Goes on pumping for 120 ms so that the removal, which depends on the loop, gets its turn.
    ASSERT_TRUE(PumpUntil([&] { return std::chrono::steady_clock::now() - start > std::chrono::milliseconds(120); }));
    EXPECT_EQ(Colours(Shot()), before);
}

TEST_F(FlashTest, TheActiveWindowDoesNotFlash)
{
    frame->MDIActivate(child);
    PumpPending();
    // The activation changes how the frame is drawn, so the colours to compare with are taken
    // anew.
    before = Colours(Shot());
    child->FlashActivity();
    PumpPending();
    EXPECT_EQ(Colours(Shot()), before);
}

}  // namespace
