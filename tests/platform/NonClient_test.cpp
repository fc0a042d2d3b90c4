// Window frames: the client area they leave, the parts a point is on, and what pressing and
// dragging them with the mouse does.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/MessageRecorder.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

namespace {

// The display must already be active, since the pointer is dereferenced unchecked.
HeadlessDisplay& Screen()
{
    return *HeadlessDisplay::Active();
}

// RECT has no equality operator; a vector can be compared by the test macros and is printed when
// they fail.
std::vector<LONG> Corners(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

struct ClientCase {
    const char* name;
    DWORD style;
    DWORD exStyle;
    RECT client;  // in window co-ordinates, for a 400 x 300 window
};

class ClientAreaTest : public ::testing::TestWithParam<ClientCase> {};

TEST_P(ClientAreaTest, TheFrameLeavesTheClientArea)
{
    const ClientCase& c = GetParam();
    CWnd w;
    ASSERT_TRUE(w.CreateEx(c.exStyle, nullptr, "w", c.style, RECT{100, 50, 500, 350}, nullptr, 0));
    RECT client;
    w.GetClientRect(&client);
    POINT origin{0, 0};
    w.ClientToScreen(&origin);
    // GetClientRect always starts at 0,0, so the position comes from ClientToScreen, less the
    // window's own corner at 100,50. For "Overlapped" the origin is 104,73 and the size 392 x 273,
    // which gives 4, 23, 396, 296.
    EXPECT_EQ(Corners(RECT{origin.x - 100, origin.y - 50, origin.x - 100 + client.right, origin.y - 50 + client.bottom}),
              Corners(c.client));
    RECT window;
    w.GetWindowRect(&window);
    EXPECT_EQ(Corners(window), Corners(RECT{100, 50, 500, 350}));
    w.DestroyWindow();
}

// The insets add up. A sizing frame takes 4, a dialog frame 3, a thin border 1, a client edge 2, a
// caption 19 or 16 for a tool window, and a scroll bar 16. "Everything" has 4 + 2 = 6 on the left,
// 4 + 19 + 2 = 25 on top and 400 - 6 - 16 = 378 on the right.
INSTANTIATE_TEST_SUITE_P(
    Styles, ClientAreaTest,
    ::testing::Values(ClientCase{"Popup", WS_POPUP, 0, {0, 0, 400, 300}},
                      ClientCase{"ThinBorder", WS_POPUP | WS_BORDER, 0, {1, 1, 399, 299}},
                      ClientCase{"Overlapped", WS_OVERLAPPEDWINDOW, 0, {4, 23, 396, 296}},
                      ClientCase{"Dialog", WS_POPUP | WS_CAPTION | WS_SYSMENU, 0, {3, 22, 397, 297}},
                      ClientCase{"ToolWindow", WS_POPUP | WS_CAPTION, WS_EX_TOOLWINDOW, {3, 19, 397, 297}},
                      ClientCase{"ClientEdge", WS_POPUP, WS_EX_CLIENTEDGE, {2, 2, 398, 298}},
                      ClientCase{"ScrollBars", WS_POPUP | WS_VSCROLL | WS_HSCROLL, 0, {0, 0, 384, 284}},
                      ClientCase{"Everything", WS_OVERLAPPEDWINDOW | WS_VSCROLL, WS_EX_CLIENTEDGE, {6, 25, 378, 294}}),
    [](const auto& info) { return std::string(info.param.name); });

struct HitCase {
    POINT at;  // window co-ordinates
    int hit;
};

TEST(HitTestTest, EveryPartOfTheFrameAnswersForItself)
{
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW | WS_VSCROLL | WS_HSCROLL, RECT{100, 100, 500, 400}, nullptr, 0));
    // The corner zones reach further along the edges than the border is thick, so 10,1 still
    // counts as top left. The square where the scroll bars meet sizes like the bottom right
    // corner, and x = 400 is the first column outside.
    const HitCase cases[] = {
        {{200, 10}, HTCAPTION},     {{10, 12}, HTSYSMENU},     {{385, 12}, HTCLOSE},      {{365, 12}, HTMAXBUTTON},
        {{350, 12}, HTMINBUTTON},   {{1, 150}, HTLEFT},        {{398, 150}, HTRIGHT},     {{200, 1}, HTTOP},
        {{200, 298}, HTBOTTOM},     {{1, 1}, HTTOPLEFT},       {{10, 1}, HTTOPLEFT},      {{398, 1}, HTTOPRIGHT},
        {{1, 298}, HTBOTTOMLEFT},   {{398, 298}, HTBOTTOMRIGHT}, {{388, 100}, HTVSCROLL}, {{100, 288}, HTHSCROLL},
        {{388, 288}, HTBOTTOMRIGHT}, {{100, 100}, HTCLIENT},   {{400, 100}, HTNOWHERE},   {{-1, 100}, HTNOWHERE},
    };
    for (const HitCase& c : cases) {
        // WM_NCHITTEST takes screen co-ordinates, hence the window's corner at 100,100 is added.
        const LRESULT hit = w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(c.at.x + 100, c.at.y + 100));
        EXPECT_EQ(hit, c.hit) << "at " << c.at.x << "," << c.at.y;
    }
    w.DestroyWindow();
}

TEST(HitTestTest, AMaximisedWindowHasNoBorderToSize)
{
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{100, 100, 500, 400}, nullptr, 0));
    w.ShowWindow(SW_MAXIMIZE);
    RECT r;
    w.GetWindowRect(&r);
    EXPECT_EQ(Corners(r), Corners(HeadlessDisplay::Active()->ScreenRect()));
    // The leftmost column would be HTLEFT in a window of normal size; here the client area begins
    // at once.
    EXPECT_EQ(w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(0, 200)), HTCLIENT);
    EXPECT_EQ(w.SendMessage(WM_NCHITTEST, 0, MAKELPARAM(200, 5)), HTCAPTION);
    w.DestroyWindow();
}

// A framed window with limits on its size, as the chat windows have.
class FrameDragTest : public ::testing::Test {
protected:
    // Keeps only the listed messages. It is declared before w because w is constructed with a
    // reference to it.
    MessageLog log{{WM_MOVE, WM_SIZE, WM_SYSCOMMAND, WM_CLOSE, WM_GETMINMAXINFO}};
    RecordingWnd w{log, "w"};

    void SetUp() override
    {
        PumpPending();
        w.handler = [](UINT message, WPARAM, LPARAM lParam, LRESULT&) {
            // Sets the smallest size for dragging to 250 x 200, the limit that the sizing test
            // runs into.
            if (message == WM_GETMINMAXINFO)
                reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = POINT{250, 200};
            return false;
        };
        ASSERT_TRUE(w.CreateTop(RECT{100, 100, 500, 400}));
        PumpPending();
        // Drops what creation logged, so each test sees only the messages it causes.
        log.Clear();
    }

    void TearDown() override
    {
        // The close button test has already destroyed the window by this point.
        if (w.m_hWnd)
            w.DestroyWindow();
        PumpPending();
    }

    RECT Rect() const
    {
        RECT r;
        w.GetWindowRect(&r);
        return r;
    }

    void Drag(POINT from, POINT to)
    {
        Screen().MouseDown(from);
        // The stop half way splits the drag into two moves, so the end result has to reflect the
        // whole distance and not only the last step.
        Screen().MouseMove(POINT{(from.x + to.x) / 2, (from.y + to.y) / 2});
        Screen().MouseMove(to);
        Screen().MouseUp(to);
        PumpPending();
    }
};

TEST_F(FrameDragTest, DraggingTheCaptionMovesTheWindow)
{
    Drag(POINT{300, 110}, POINT{350, 140});
    EXPECT_EQ(Corners(Rect()), Corners(RECT{150, 130, 550, 430}));
    ASSERT_FALSE(log.Of(WM_MOVE).empty());
    // WM_MOVE carries the corner of the client area: 150 + 4 and 130 + 23.
    EXPECT_EQ(CPoint::FromLParam(log.Of(WM_MOVE).back().lParam), CPoint(154, 153));
    EXPECT_TRUE(log.Of(WM_SIZE).empty());
    EXPECT_EQ(GetCapture(), nullptr);
}

TEST_F(FrameDragTest, EscapePutsADraggedWindowBack)
{
    Screen().MouseDown(POINT{300, 110});
    Screen().MouseMove(POINT{400, 200});
    PumpPending();
    // The window follows the mouse during the drag, 100 to the right so far, so there is something
    // for Escape to undo.
    EXPECT_EQ(Rect().left, 200);
    Screen().Key(VK_ESCAPE);
    // The button is still down after Escape; letting it go must not move the window again.
    Screen().MouseUp(POINT{400, 200});
    PumpPending();
    EXPECT_EQ(Corners(Rect()), Corners(RECT{100, 100, 500, 400}));
}

TEST_F(FrameDragTest, DraggingABorderSizesTheWindowWithinItsLimits)
{
    // x = 499 is the last column of the window and so lies on its right border.
    Drag(POINT{499, 250}, POINT{549, 250});
    EXPECT_EQ(Corners(Rect()), Corners(RECT{100, 100, 550, 400}));
    ASSERT_FALSE(log.Of(WM_SIZE).empty());
    // WM_SIZE carries the client size: the width less two borders of 4, the height less 23 on top
    // and 4 below.
    EXPECT_EQ(CPoint::FromLParam(log.Of(WM_SIZE).back().lParam), CPoint(450 - 8, 300 - 27));

    // Far past the limit: the left edge stays and the width stops at the minimum.
    Drag(POINT{549, 250}, POINT{149, 250});
    // Following the mouse would leave a width of 50, so the right edge stops at 100 + 250 = 350.
    EXPECT_EQ(Corners(Rect()), Corners(RECT{100, 100, 350, 400}));
    // From the top-left corner the bottom-right corner stays where it is.
    Drag(POINT{100, 100}, POINT{300, 300});
    // The width is already at its minimum of 250, so the left edge cannot move. The height would
    // shrink to 100 but stops at 200, which puts the top at 400 - 200 = 200.
    EXPECT_EQ(Corners(Rect()), Corners(RECT{100, 200, 350, 400}));
}

TEST_F(FrameDragTest, TheCloseButtonClosesOnlyWhenReleasedOnIt)
{
    const POINT close{100 + 385, 100 + 12};
    // Pressed on the button but released 100 pixels to its left, on the caption, so no command is
    // sent.
    Drag(close, POINT{close.x - 100, close.y});
    EXPECT_TRUE(IsWindow(w.m_hWnd));
    EXPECT_TRUE(log.Of(WM_SYSCOMMAND).empty());

    const HWND hwnd = w.m_hWnd;
    Screen().Click(close);
    PumpPending();
    EXPECT_FALSE(IsWindow(hwnd));
    ASSERT_EQ(log.Of(WM_SYSCOMMAND).size(), 1u);
    // The system uses the low four bits of a WM_SYSCOMMAND wParam itself, so they are masked off
    // before comparing.
    EXPECT_EQ(log.Of(WM_SYSCOMMAND)[0].wParam & 0xFFF0, WPARAM(SC_CLOSE));
}

TEST_F(FrameDragTest, DoubleClickOnTheCaptionMaximisesAndRestores)
{
    // Two clicks at the same point in quick succession make the double click.
    Screen().Click(POINT{300, 110});
    Screen().Click(POINT{300, 110});
    PumpPending();
    EXPECT_TRUE(w.IsZoomed());
    // The maximised window starts at the top of the screen, so its caption is now at y = 10 and no
    // longer at 110.
    Screen().Click(POINT{300, 10});
    Screen().Click(POINT{300, 10});
    PumpPending();
    EXPECT_FALSE(w.IsZoomed());
    EXPECT_EQ(Corners(Rect()), Corners(RECT{100, 100, 500, 400}));
}

TEST_F(FrameDragTest, TheMinimiseButtonOfAChildLaysItAlongTheParentsBottom)
{
    RecordingWnd child(log, "child");
    ASSERT_TRUE(child.CreateChild(&w, RECT{10, 10, 210, 160}, 1, WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW));
    RECT client;
    w.GetClientRect(&client);
    // Counts in from the right edge of the 200 wide child, past the frame and the close and
    // maximise buttons of 16 each, to the middle of the next button: 200 - 46 = 154.
    POINT minimise{200 - 4 - 2 - 16 - 16 - 8, 12};  // the minimise button, in the child's window co-ordinates
    RECT r;
    child.GetWindowRect(&r);
    Screen().Click(POINT{r.left + minimise.x, r.top + minimise.y});
    PumpPending();
    ASSERT_TRUE(child.IsIconic());
    RECT icon;
    child.GetWindowRect(&icon);
    w.ScreenToClient(&icon);
    // The minimised child is 160 x 24 and sits in the bottom left corner of the parent's client
    // area.
    EXPECT_EQ(Corners(icon), Corners(RECT{0, client.bottom - 24, 160, client.bottom}));
    child.ShowWindow(SW_RESTORE);
    child.GetWindowRect(&r);
    w.ScreenToClient(&r);
    // Restoring brings back the old place in the parent's client co-ordinates, so it must have
    // been kept while the child was minimised.
    EXPECT_EQ(Corners(r), Corners(RECT{10, 10, 210, 160}));
}

}  // namespace
