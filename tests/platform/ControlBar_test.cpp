// Dialog bars docked in a frame: their size from the template or their own layout, the top and
// bottom edges they take, the client window over the rest, and their controls' commands
// reaching the frame.
#include "Framework.h"
#include "support/Pump.h"
#include "ui/DialogTemplate.h"

#include <gtest/gtest.h>

namespace {

// The button's id, 4101, is the number the command test looks up in the bar and expects to find
// recorded by the frame.
const DialogItemTemplate kItems[] = {
    {"Button", 4101, 2, 2, 40, 12, "Go", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON},
};
const DialogTemplate kBar{WS_CHILD, 0, 0, 0, 200, 20, "", "MS Sans Serif", 8, kItems};
const ResourceEntry kEntries[] = {DialogResource("TestBar", kBar)};
// Built before main runs, so the template can be found by the name "TestBar" when a test creates a
// bar. It has to follow the two arrays it is made from.
const ResourceRegistration kRegistration(kEntries);

// A bar of a fixed height of its own, as the client's bars are.
class FixedBar : public CDialogBar {
public:
    explicit FixedBar(int height) : m_height(height) {}
    // Takes the base class's answer and replaces the height alone, so the width still follows the
    // stretch and horizontal arguments.
    CSize CalcFixedLayout(BOOL stretch, BOOL horizontal) override
    {
        CSize size = CDialogBar::CalcFixedLayout(stretch, horizontal);
        size.cy = m_height;
        return size;
    }

private:
    int m_height;
};

class Frame : public CMDIFrameWnd {
public:
    std::vector<UINT> commands;

protected:
    // The id is noted before the base class sees the command, so it is recorded whether or not
    // anything handles it.
    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.push_back(LOWORD(wParam));
        return CMDIFrameWnd::OnCommand(wParam, lParam);
    }
};

// A RECT is two POINTs in a row, left/top and right/bottom, so each corner can be converted in
// place from screen to parent client coordinates.
RECT InParent(HWND child)
{
    RECT r;
    ::GetWindowRect(child, &r);
    ::ScreenToClient(::GetParent(child), reinterpret_cast<POINT*>(&r.left));
    ::ScreenToClient(::GetParent(child), reinterpret_cast<POINT*>(&r.right));
    return r;
}

class ControlBarTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        frame = new Frame;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 640, 480}));
        hwnd = frame->m_hWnd;
        frame->EnableDocking(CBRS_ALIGN_TOP | CBRS_ALIGN_BOTTOM);
    }
    // Works from the saved handle rather than the frame pointer, and then drains the queue so that
    // no message is left over for the next test.
    void TearDown() override
    {
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
        PumpPending();
    }

    Frame* frame = nullptr;
    HWND hwnd = nullptr;
};

TEST_F(ControlBarTest, BarsTakeTheTopAndBottomAndTheClientTheRest)
{
    // With a client area H pixels high, the bars take 0 to 45 and H - 20 to H, which leaves 45 to
    // H - 20 for the client window.
    FixedBar top(45), bottom(20);
    ASSERT_TRUE(top.Create(frame, "TestBar", CBRS_TOP, 9999));
    ASSERT_TRUE(bottom.Create(frame, "TestBar", CBRS_BOTTOM, 9998));
    RECT client;
    frame->GetClientRect(&client);
    const RECT t = InParent(top.m_hWnd), b = InParent(bottom.m_hWnd), c = InParent(frame->m_hWndMDIClient);
    EXPECT_EQ(t.top, 0);
    EXPECT_EQ(t.bottom, 45);
    EXPECT_EQ(t.right - t.left, client.right);
    EXPECT_EQ(b.bottom, client.bottom);
    EXPECT_EQ(b.top, client.bottom - 20);
    EXPECT_EQ(c.top, 45);
    EXPECT_EQ(c.bottom, client.bottom - 20);

    // Resizing the frame lays the bars out again along the new edges.
    ::SetWindowPos(hwnd, nullptr, 0, 0, 500, 400, SWP_NOZORDER | SWP_NOMOVE);
    // The old rectangle is out of date after the resize, so the expected edges are read afresh.
    frame->GetClientRect(&client);
    EXPECT_EQ(InParent(bottom.m_hWnd).bottom, client.bottom);
    EXPECT_EQ(InParent(top.m_hWnd).right, client.right);
    EXPECT_EQ(InParent(frame->m_hWndMDIClient).bottom, client.bottom - 20);
    // The bars are locals, so their windows are destroyed here, before the objects go out of scope
    // and ahead of the frame in TearDown.
    top.DestroyWindow();
    bottom.DestroyWindow();
}

TEST_F(ControlBarTest, ATemplateBarIsAsHighAsItsTemplateAndItsControlsCommandTheFrame)
{
    CDialogBar bar;
    ASSERT_TRUE(bar.Create(frame, "TestBar", CBRS_TOP, 9999));
    EXPECT_EQ(::GetDlgCtrlID(bar.m_hWnd), 9999);
    const RECT r = InParent(bar.m_hWnd);
    EXPECT_GT(r.bottom - r.top, 20);  // 20 dialog units are more than 20 pixels
    EXPECT_EQ(InParent(frame->m_hWndMDIClient).top, r.bottom);

    HWND button = ::GetDlgItem(bar.m_hWnd, 4101);
    // The click is sent to the bar and not to the frame, so it is recorded only if the bar passes
    // it on. Comparing the whole vector also catches a command delivered twice.
    ASSERT_TRUE(button);
    ::SendMessage(bar.m_hWnd, WM_COMMAND, MAKEWPARAM(4101, BN_CLICKED), reinterpret_cast<LPARAM>(button));
    EXPECT_EQ(frame->commands, std::vector<UINT>{4101});
    bar.DestroyWindow();
}

TEST_F(ControlBarTest, AMissingTemplateMakesNoBar)
{
    CDialogBar bar;
    // Failure has to show in both places: the return value, and a window handle that is still
    // null.
    EXPECT_FALSE(bar.Create(frame, "NoSuchBar", CBRS_TOP, 9999));
    EXPECT_FALSE(bar.m_hWnd);
}

}  // namespace
