// Keyboard accelerators: a frame loaded from a resource id takes that id's table, and key
// presses in any of its windows that match an entry become the entry's command at the frame
// before the focused window sees them.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/MessageRecorder.h"

#include <gtest/gtest.h>

namespace {

constexpr UINT kFrameId = 4711;
constexpr UINT kPlainFrameId = 4712;

const ACCEL kKeys[] = {
    {FVIRTKEY | FCONTROL, 'C', 100},
    {FVIRTKEY | FCONTROL, VK_F6, 101},
    {FVIRTKEY | FCONTROL | FSHIFT, VK_F6, 102},
    {FVIRTKEY, VK_F7, 107},
    {FVIRTKEY | FSHIFT, VK_INSERT, 103},
    {FCONTROL, 'Q', 999},  // not a virtual key: never translated
};
const ResourceEntry kResources[] = {AcceleratorResource(kFrameId, kKeys)};
const ResourceRegistration kRegistration(kResources);

// The loop as the application runs it: every message is offered for translation first.
void RunLoop()
{
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!AfxPreTranslateMessage(&msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
}

class Frame : public CFrameWnd {
public:
    std::vector<std::pair<UINT, int>> commands;  // id and notification code

    BOOL OnCommand(WPARAM wParam, LPARAM lParam) override
    {
        commands.emplace_back(LOWORD(wParam), HIWORD(wParam));
        return CFrameWnd::OnCommand(wParam, lParam);
    }
};

class AcceleratorTest : public ::testing::Test {
protected:
    MessageLog log{{WM_KEYDOWN, WM_CHAR}};
    RecordingWnd typing{log, "typing"};
    Frame* frame = nullptr;

    void Open(UINT id)
    {
        frame = new Frame;
        ASSERT_TRUE(frame->LoadFrame(id, WS_OVERLAPPEDWINDOW | WS_VISIBLE));
        ASSERT_TRUE(typing.CreateChild(frame, RECT{0, 0, 100, 20}, 1));
        typing.SetFocus();
        RunLoop();
        log.Clear();
    }

    void Press(UINT vk, std::initializer_list<UINT> held = {})
    {
        HeadlessDisplay& screen = *HeadlessDisplay::Active();
        for (UINT key : held) screen.KeyDown(key);
        screen.Key(vk);
        for (UINT key : held) screen.KeyUp(key);
        RunLoop();
    }

    void TearDown() override
    {
        if (frame && ::IsWindow(frame->m_hWnd)) frame->DestroyWindow();
        RunLoop();
    }
};

TEST_F(AcceleratorTest, MatchingKeysBecomeCommandsAndGoNoFurther)
{
    Open(kFrameId);
    ASSERT_NE(frame->m_hAccelTable, nullptr);
    Press('C', {VK_CONTROL});
    Press(VK_F6, {VK_CONTROL});
    Press(VK_F6, {VK_CONTROL, VK_SHIFT});
    Press(VK_F7);
    Press(VK_INSERT, {VK_SHIFT});
    EXPECT_EQ(frame->commands, (std::vector<std::pair<UINT, int>>{{100, 1}, {101, 1}, {102, 1}, {107, 1}, {103, 1}}));
    for (const LoggedMessage& m : log.Of(WM_KEYDOWN))
        EXPECT_TRUE(m.wParam == VK_CONTROL || m.wParam == VK_SHIFT) << "key " << m.wParam << " reached the window";
    EXPECT_TRUE(log.Of(WM_CHAR).empty());
}

TEST_F(AcceleratorTest, OtherCombinationsReachTheFocusedWindow)
{
    Open(kFrameId);
    Press('C');                         // without Ctrl
    Press(VK_F7, {VK_SHIFT});           // an extra modifier
    Press(VK_INSERT, {VK_CONTROL});     // another modifier
    Press('Q', {VK_CONTROL});           // a character entry
    EXPECT_TRUE(frame->commands.empty());
    std::vector<WPARAM> keys;
    for (const LoggedMessage& m : log.Of(WM_KEYDOWN))
        if (m.wParam != VK_CONTROL && m.wParam != VK_SHIFT) keys.push_back(m.wParam);
    EXPECT_EQ(keys, (std::vector<WPARAM>{'C', VK_F7, VK_INSERT, 'Q'}));
    // The character entry is no accelerator: Ctrl+Q types its control character.
    ASSERT_FALSE(log.Of(WM_CHAR).empty());
    EXPECT_EQ(log.Of(WM_CHAR).back().wParam, WPARAM(17));
}

TEST_F(AcceleratorTest, AFrameWithoutATableTranslatesNothing)
{
    Open(kPlainFrameId);
    EXPECT_EQ(frame->m_hAccelTable, nullptr);
    Press(VK_F7);
    EXPECT_TRUE(frame->commands.empty());
    ASSERT_EQ(log.Of(WM_KEYDOWN).size(), 1u);
}

TEST(Accelerators, TablesLoadByIdOnceAndKeyUpsAreLeftAlone)
{
    HACCEL table = LoadAccelerators(nullptr, MAKEINTRESOURCE(kFrameId));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCE(kFrameId)), table);
    EXPECT_EQ(LoadAccelerators(nullptr, MAKEINTRESOURCE(kPlainFrameId)), nullptr);
    CWnd target;
    ASSERT_TRUE(target.CreateEx(0, nullptr, "target", WS_POPUP, 0, 0, 10, 10, nullptr, 0));
    MSG up{target.m_hWnd, WM_KEYUP, VK_F7, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(target.m_hWnd, table, &up), 0);
    MSG down{target.m_hWnd, WM_KEYDOWN, VK_F7, 0, 0, {0, 0}};
    EXPECT_EQ(TranslateAccelerator(target.m_hWnd, table, &down), 1);
    EXPECT_EQ(TranslateAccelerator(nullptr, table, &down), 0);
}

}  // namespace
