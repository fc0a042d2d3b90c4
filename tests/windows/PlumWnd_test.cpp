// The document-window base: menu commands that become system commands, erasing, keeping a
// window within reach inside the main frame, and the activity flash leaving no trace.
#include "windows/PlumWnd.h"

#include "Framework.h"
#include "support/HeadlessBoxes.h"
#include "support/Pump.h"
#include "ui/MDIFrameWnd.h"
#include "ui/WindowDC.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class TestChild : public CPlumWnd {
public:
    std::vector<UINT>* systemCommands = nullptr;  // when set, system commands are recorded and not carried out

    // Each document window has a Create of its own that opens the MDI child.
    BOOL CreateIn(CMDIFrameWnd* frame)
    {
        return CMDIChildWnd::Create(nullptr, "#kestrin", PLUMWND_VISIBLE, rectDefault, frame);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_SYSCOMMAND && systemCommands) {
            systemCommands->push_back(UINT(wParam));
            return 0;
        }
        return CPlumWnd::WindowProc(message, wParam, lParam);
    }
};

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
        if (::IsWindow(frameHandle()))
            frame->DestroyWindow();
        PumpPending();
    }
    HWND frameHandle() const { return frame ? frame->m_hWnd : nullptr; }

    // Places the child with its window's top-left corner at a screen position.
    void PlaceAtScreen(int left, int top)
    {
        CRect r;
        child->GetWindowRect(&r);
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
    for (UINT id : ids) {
        child->SendMessage(WM_COMMAND, id);
        EXPECT_TRUE(seen.empty()) << "posted, not sent";
    }
    child->SendMessage(WM_COMMAND, SC_MAXIMIZE);  // not one of them
    PumpPending();
    EXPECT_EQ(seen, ids);
}

TEST_F(PlumWndTest, TheCloseCommandClosesTheWindow)
{
    const HWND handle = child->m_hWnd;
    child->SendMessage(WM_COMMAND, SC_CLOSE);
    ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(handle); }));
    EXPECT_TRUE(::IsWindow(frameHandle()));
}

TEST_F(PlumWndTest, TheSystemMenuOffersMinimiseWhileShownAndRestoreWhileHidden)
{
    HMENU menu = ::GetSystemMenu(child->m_hWnd, FALSE);
    ASSERT_NE(menu, nullptr);
    auto grayed = [&](UINT id) { return (::GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    child->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 1));
    EXPECT_FALSE(grayed(SC_MINIMIZE));
    EXPECT_TRUE(grayed(SC_RESTORE));
    child->ShowWindow(SW_HIDE);
    child->SendMessage(WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(menu), MAKELPARAM(0, 1));
    EXPECT_TRUE(grayed(SC_MINIMIZE));
    EXPECT_FALSE(grayed(SC_RESTORE));
}

TEST_F(PlumWndTest, EraseBackgroundReportsDoneAndDrawsNothing)
{
    EXPECT_EQ(child->SendMessage(WM_ERASEBKGND, 0), 1);
}

struct InsideCase {
    const char* name;
    // The child window's top-left corner relative to the frame's window rectangle: from its left
    // or right edge and from its top or bottom edge.
    bool fromRight;
    int x;
    bool fromBottom;
    int y;
    // Where KeepInsideClient puts it, the same way.
    int expectedX;
    int expectedY;
};

std::ostream& operator<<(std::ostream& os, const InsideCase& c) { return os << c.name; }

class KeepInside : public PlumWndTest, public ::testing::WithParamInterface<InsideCase> {};

TEST_P(KeepInside, MovesTheWindowBackWithinReach)
{
    const InsideCase& c = GetParam();
    CRect outer, window;
    frame->GetWindowRect(&outer);
    child->GetWindowRect(&window);
    auto screenX = [&](int x) { return c.fromRight ? outer.right + x : outer.left + x; };
    auto screenY = [&](int y) { return c.fromBottom ? outer.bottom + y : outer.top + y; };
    PlaceAtScreen(screenX(c.x), screenY(c.y));

    child->KeepInsideClient();
    child->GetWindowRect(&window);
    EXPECT_EQ(window.left, screenX(c.expectedX));
    EXPECT_EQ(window.top, screenY(c.expectedY));
}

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
    child->GetWindowRect(&before);
    child->KeepInsideClient();
    child->GetWindowRect(&after);
    EXPECT_EQ(after.left, before.left);
}

TEST_F(PlumWndTest, AFlashLeavesTheBorderAsItWas)
{
    auto corner = [&] {
        CWindowDC dc(child);
        return std::vector<COLORREF>{dc.GetPixel(0, 0), dc.GetPixel(1, 5), dc.GetPixel(5, 1)};
    };
    // Another child takes the activation: only windows that are not active flash.
    auto* other = new TestChild;
    ASSERT_TRUE(other->CreateIn(frame));
    PumpPending();
    const auto before = corner();
    child->FlashActivity();
    child->FlashActivity();  // within 500 ms: no second flash
    EXPECT_EQ(corner(), before);
}

}  // namespace
