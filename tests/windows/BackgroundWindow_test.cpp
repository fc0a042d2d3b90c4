// The plain window filled by a text pane.
#include "windows/BackgroundWindow.h"

#include "Framework.h"
#include "support/Pump.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

namespace {

TEST(BackgroundWindow, ItsPaneFillsTheClientAtEverySize)
{
    PumpPending();
    CBackgroundWindow window;
    ASSERT_TRUE(window.CreateEx(0, nullptr, "", WS_POPUP | WS_VISIBLE, RECT{0, 0, 320, 240}, nullptr, 0));
    COutputWnd* pane = window.GetPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(pane->GetDlgCtrlID(), 16385);
    EXPECT_EQ(pane->GetParent(), &window);

    // The first size repeats the one at creation; the others are wide and low, then narrow and
    // tall. The pane is compared with the client area read back, not with the numbers asked for.
    for (const SIZE size : {SIZE{320, 240}, SIZE{500, 90}, SIZE{40, 400}}) {
        window.MoveWindow(0, 0, size.cx, size.cy);
        CRect client, paneRect;
        window.GetClientRect(&client);
        pane->GetWindowRect(&paneRect);
        // GetWindowRect answers in screen co-ordinates; in the window's own, a pane that fills it
        // starts at 0, 0.
        window.ScreenToClient(&paneRect);
        EXPECT_EQ(paneRect.left, 0);
        EXPECT_EQ(paneRect.top, 0);
        EXPECT_EQ(paneRect.Width(), client.Width());
        EXPECT_EQ(paneRect.Height(), client.Height());
    }
    window.DestroyWindow();
    PumpPending();
}

}  // namespace
