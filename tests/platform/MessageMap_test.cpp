// Message maps: lookup through the class and its bases, parameter unpacking, commands.
#include "Framework.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const UINT UM_Test = WM_USER + 0x100;
// The number is known only at run time, so the map takes it through ON_REGISTERED_MESSAGE, which
// refers to the variable, and not through ON_MESSAGE.
const UINT g_registered = RegisterWindowMessage("Kestrin.MessageMapTest");

class BaseWnd : public CWnd {
public:
    std::vector<std::string> log;

protected:
    int OnCreate(LPCREATESTRUCT cs)
    {
        log.push_back(std::string("base create ") + cs->lpszName);
        // The base result is passed on because -1 from OnCreate would cancel the creation.
        return CWnd::OnCreate(cs);
    }
    void OnSize(UINT type, int cx, int cy) { log.push_back("base size " + std::to_string(type) + " " + std::to_string(cx) + "x" + std::to_string(cy)); }
    LRESULT OnTest(WPARAM wParam, LPARAM lParam) { return LRESULT(wParam + lParam); }
    void OnHelp() { log.push_back("base help"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(BaseWnd, CWnd)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_MESSAGE(UM_Test, OnTest)
    ON_COMMAND(100, OnHelp)
END_MESSAGE_MAP()

class DerivedWnd : public BaseWnd {
protected:
    // Logs before calling the base, which puts its entry ahead of the base's. Without that call
    // BaseWnd::OnCreate would not run, since the lookup stops at the first class with an entry.
    int OnCreate(LPCREATESTRUCT cs)
    {
        log.push_back("derived create");
        return BaseWnd::OnCreate(cs);
    }
    void OnLButtonDown(UINT flags, CPoint point)
    {
        log.push_back("click " + std::to_string(flags) + " " + std::to_string(point.x) + "," + std::to_string(point.y));
    }
    void OnKeyDown(UINT ch, UINT repeat, UINT flags)
    {
        log.push_back("key " + std::to_string(ch) + " " + std::to_string(repeat) + " " + std::to_string(flags));
    }
    // Turns the command id into a key number. The mapped range 32772 to 32782 gives F2 to F12.
    void OnKeyFunction(UINT id) { log.push_back("F" + std::to_string(id - 32770)); }
    LRESULT OnRegistered(WPARAM, LPARAM) { return 77; }
    // Does not call CWnd::OnClose, and that is what keeps the window alive.
    void OnClose() { log.push_back("close refused"); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(DerivedWnd, BaseWnd)
    ON_WM_CREATE()
    ON_WM_LBUTTONDOWN()
    ON_WM_KEYDOWN()
    ON_WM_CLOSE()
    ON_COMMAND_RANGE(32772, 32782, OnKeyFunction)
    ON_REGISTERED_MESSAGE(g_registered, OnRegistered)
END_MESSAGE_MAP()

class MessageMapTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Creation already fills the log through OnCreate and OnSize, so tests of later messages
        // clear it first.
        ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, RECT{0, 0, 40, 30}, nullptr, 0));
    }
    // Destroys the window directly, because DerivedWnd would refuse a WM_CLOSE.
    void TearDown() override { DestroyWindow(w.m_hWnd); }
    DerivedWnd w;
};

TEST_F(MessageMapTest, DerivedHandlersComeFirstAndReachTheBaseThroughTheirCall)
{
    ASSERT_GE(w.log.size(), 3u);
    EXPECT_EQ(w.log[0], "derived create");
    EXPECT_EQ(w.log[1], "base create w");
    EXPECT_EQ(w.log[2], "base size 0 40x30");  // the base class's entry serves the derived class
}

TEST_F(MessageMapTest, ParametersAreUnpackedForEachSignature)
{
    w.log.clear();
    // The flags are 1 | 4 = 5. The negative x checks sign extension: the low word 0xFFFD must
    // arrive as -3 and not as 65533.
    w.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MAKELPARAM(-3, 12));
    // 0x41 is 65; the low word of lParam is the repeat count 2 and the high word the flags, 0x1e =
    // 30.
    w.SendMessage(WM_KEYDOWN, 0x41, MAKELPARAM(2, 0x1e));
    const std::vector<std::string> expected = {"click 5 -3,12", "key 65 2 30"};
    EXPECT_EQ(w.log, expected);
    EXPECT_EQ(w.SendMessage(UM_Test, 40, 2), 42);
    EXPECT_EQ(w.SendMessage(g_registered), 77);
}

TEST_F(MessageMapTest, CommandsFindTheirEntriesByIdAndRange)
{
    w.log.clear();
    // The 1 in the high word marks an accelerator and must not spoil the match on the id: 32777 -
    // 32770 gives F7.
    w.SendMessage(WM_COMMAND, MAKEWPARAM(32777, 1));  // an accelerator
    w.SendMessage(WM_COMMAND, MAKEWPARAM(100, 0));     // a menu item, handled by the base
    // One past the end of the range, so it falls through both maps, returns 0 and logs nothing.
    EXPECT_EQ(w.SendMessage(WM_COMMAND, MAKEWPARAM(32783, 0)), 0);  // outside every range
    EXPECT_EQ(w.log, (std::vector<std::string>{"F7", "base help"}));
}

TEST_F(MessageMapTest, UnhandledMessagesGetTheDefaultHandling)
{
    w.SendMessage(WM_CLOSE);  // handled: the window stays
    EXPECT_TRUE(IsWindow(w.m_hWnd));
    CWnd plain;
    ASSERT_TRUE(plain.CreateEx(0, nullptr, "plain", WS_POPUP, RECT{0, 0, 1, 1}, nullptr, 0));
    plain.SendMessage(WM_CLOSE);  // not handled: the default destroys it
    // Destruction clears the handle in the object, so no DestroyWindow call is needed here.
    EXPECT_EQ(plain.m_hWnd, nullptr);
}

}  // namespace
