// Invalidation: WM_PAINT is made only when the queue holds nothing else, once per window, for
// the union of what was invalidated.
#include "Framework.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Notes what reaches the window before the normal handling runs. The message then goes on to CWnd,
// so painting and validation take place as usual.
class PaintCountingWnd : public CWnd {
public:
    // Creating and showing a window paints it too, so tests reset this after the first pump.
    int paints = 0;
    RECT lastUpdate{};
    std::vector<UINT> order;

    BOOL CreateVisible(CWnd* parent = nullptr)
    {
        if (parent)
            return Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 100, 50}, parent, 1);
        return CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0);
    }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        // The update rectangle has to be read before the base class is called, because the default
        // handling validates the window and leaves nothing to read.
        if (message == WM_PAINT) {
            ++paints;
            GetUpdateRect(&lastUpdate);
        }
        if (message == WM_PAINT || message == WM_USER)
            order.push_back(message);
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class PaintTest : public ::testing::Test {
protected:
    // The message queue belongs to the thread, not to a test, so leftovers from an earlier test
    // are drained first.
    void SetUp() override { PumpPending(); }
};

TEST_F(PaintTest, ABurstOfInvalidationsGivesOnePaintOfTheirUnion)
{
    PaintCountingWnd w;
    ASSERT_TRUE(w.CreateVisible());
    PumpPending();
    w.paints = 0;

    // The fifty strips unite to 0,0,10,50. With the rectangle below that becomes 0,0,300,60, and
    // the client width of 200 cuts it to 0,0,200,60.
    for (int i = 0; i < 50; ++i) {
        RECT line{0, i, 10, i + 1};
        w.InvalidateRect(&line);
    }
    RECT right{150, 40, 300, 60};  // reaches past the client area: cut to it
    w.InvalidateRect(&right);
    PumpPending();

    EXPECT_EQ(w.paints, 1);
    EXPECT_EQ((std::vector<LONG>{w.lastUpdate.left, w.lastUpdate.top, w.lastUpdate.right, w.lastUpdate.bottom}),
              (std::vector<LONG>{0, 0, 200, 60}));
    RECT after;
    EXPECT_FALSE(w.GetUpdateRect(&after));  // the default handling validated it
    w.DestroyWindow();
}

TEST_F(PaintTest, PaintWaitsUntilPostedMessagesAreHandled)
{
    PaintCountingWnd w;
    ASSERT_TRUE(w.CreateVisible());
    PumpPending();
    w.order.clear();

    w.Invalidate();
    w.PostMessage(WM_USER);
    // Invalidating again between the two posts must neither add a second paint nor move the first
    // one ahead of the second WM_USER.
    w.Invalidate();
    w.PostMessage(WM_USER);
    PumpPending();

    EXPECT_EQ(w.order, (std::vector<UINT>{WM_USER, WM_USER, WM_PAINT}));
    w.DestroyWindow();
}

TEST_F(PaintTest, HiddenWindowsArePaintedWhenShown)
{
    PaintCountingWnd w;
    // CreateVisible would add WS_VISIBLE, so the window is created directly here.
    ASSERT_TRUE(w.CreateEx(0, nullptr, "", WS_POPUP, RECT{0, 0, 20, 20}, nullptr, 0));
    w.Invalidate();
    PumpPending();
    EXPECT_EQ(w.paints, 0);
    w.ShowWindow(SW_SHOW);
    PumpPending();
    EXPECT_EQ(w.paints, 1);
    w.DestroyWindow();
}

TEST_F(PaintTest, EachInvalidWindowIsPaintedOnce)
{
    PaintCountingWnd top, child;
    ASSERT_TRUE(top.CreateVisible());
    ASSERT_TRUE(child.CreateVisible(&top));
    PumpPending();
    top.paints = child.paints = 0;
    for (int i = 0; i < 3; ++i) {
        top.Invalidate();
        child.Invalidate();
    }
    PumpPending();
    EXPECT_EQ(top.paints, 1);
    EXPECT_EQ(child.paints, 1);
    // Destroying the parent destroys the child window with it.
    top.DestroyWindow();
}

TEST_F(PaintTest, UpdateWindowPaintsAtOnceAndOnlyWhenInvalid)
{
    PaintCountingWnd w;
    ASSERT_TRUE(w.CreateVisible());
    PumpPending();
    w.paints = 0;
    // Nothing is invalid after the pump, so this call must not paint.
    w.UpdateWindow();
    EXPECT_EQ(w.paints, 0);
    w.Invalidate();
    w.UpdateWindow();
    EXPECT_EQ(w.paints, 1);
    // The paint made by UpdateWindow validated the window, so the queue has none left to give.
    PumpPending();
    EXPECT_EQ(w.paints, 1);
    w.DestroyWindow();
}

TEST_F(PaintTest, InvalidatingADestroyedWindowFails)
{
    PaintCountingWnd w;
    ASSERT_TRUE(w.CreateVisible());
    const HWND hwnd = w.m_hWnd;
    // Leaves a paint pending when the window goes. The PeekMessage below shows that it was dropped
    // with the window.
    InvalidateRect(hwnd, nullptr, TRUE);
    w.DestroyWindow();
    EXPECT_FALSE(InvalidateRect(hwnd, nullptr, TRUE));
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, nullptr, WM_PAINT, WM_PAINT, PM_REMOVE));
}

}  // namespace
