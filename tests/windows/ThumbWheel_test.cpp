// The thumb wheel: dragging the drum turns it and the position always stays within the strip,
// however far it is dragged; a click on its button part sends the parent a command.
#include "Framework.h"
#include "windows/ThumbWheel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr UINT kWheelId = 77;

class Parent : public CWnd {
public:
    std::vector<WPARAM> commands;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_COMMAND) {
            commands.push_back(wParam);
            return 0;
        }
        return CWnd::WindowProc(message, wParam, lParam);
    }
};

class ThumbWheelTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 200}, nullptr, 0));
        ASSERT_TRUE(m_wheel.Create(nullptr, "wheel", WS_CHILD | WS_VISIBLE, RECT{10, 10, 50, 42}, &m_parent, kWheelId));
        m_wheel.SetStrip(RawBitmap(20, 100, FALSE));
    }
    void Drag(int fromY, int toY, int x = 5)
    {
        m_wheel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, fromY));
        m_wheel.SendMessage(WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(x, toY));
        m_wheel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(x, toY));
    }
    Parent m_parent;
    CThumbWheel m_wheel;
};

TEST_F(ThumbWheelTest, DraggingTurnsTheDrumAndWrapsAroundTheStrip)
{
    struct Case {
        int start, fromY, toY, position;
    };
    const Case cases[] = {
        {0, 20, 10, 10},     // upward turns it forward
        {10, 10, 15, 5},     // downward back
        {0, 10, 13, 97},     // down past 0 wraps to the end of the strip
        {0, 0, 250, 50},     // a drag larger than the strip still lands inside it
        {90, 300, 0, 90},    // three whole turns forward
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.start) + ": " + std::to_string(c.fromY) + " to " + std::to_string(c.toY));
        m_wheel.SetPosition(c.start);
        Drag(c.fromY, c.toY);
        EXPECT_EQ(m_wheel.GetPosition(), c.position);
    }
    EXPECT_TRUE(m_parent.commands.empty()) << "the drum sends no command";
}

TEST_F(ThumbWheelTest, AClickOnTheButtonPartSendsACommandButNotWhenReleasedOffIt)
{
    Drag(10, 10, 30);
    EXPECT_EQ(m_parent.commands, (std::vector<WPARAM>{MAKEWPARAM(kWheelId, 0)}));
    m_parent.commands.clear();
    Drag(10, 10, 30);
    m_wheel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 10));
    m_wheel.SendMessage(WM_LBUTTONUP, 0, MAKELPARAM(5, 10));  // released over the drum
    m_wheel.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(30, 10));
    m_wheel.SendMessage(WM_CANCELMODE, 0, 0);
    EXPECT_EQ(m_parent.commands.size(), 1u) << "only the first click counts";
    EXPECT_EQ(m_wheel.GetPosition(), 0);
}

}  // namespace
