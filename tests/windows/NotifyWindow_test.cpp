// The "Notify people" window in the real main frame: it lists who the notify list's polls find
// online, opens at start-up when it was open at the last end, and only the user's closing it
// forgets that.
#include "windows/NotifyWindow.h"

#include "core/MainFrameTestBed.h"
#include "core/Notify.h"
#include "display/headless/HeadlessDisplay.h"
#include "irc/imDisconnect.h"
#include "script/UserMenu.h"
#include "support/NotifyWindowNicks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class NotifyWindowTest : public MainFrameTestBed {
protected:
    ~NotifyWindowTest() override { AfxGetApp()->m_pMainWnd = nullptr; }

    // The frame made the application's main window, as start-up makes it, before its one-shot
    // work: document windows open in the main window.
    void OpenFrame()
    {
        Dismiss(CMainFrame::LastWelcomeTip);
        BulletinAskedForLately();
        frame = new TestFrame;
        ASSERT_TRUE(frame->Create());
        frameWindow = frame->m_hWnd;
        AfxGetApp()->m_pMainWnd = frame;
        frame->ShowWindow(SW_SHOWNORMAL);
        g_startupDone = 1;
        ASSERT_TRUE(PumpUntil([&] { return frame->IsStartupDone(); }));
    }
    static CNotifyWindow* Open()
    {
        auto* window = new CNotifyWindow;
        EXPECT_TRUE(window->Create());
        return window;
    }
    // A poll answered with the nicks online.
    void Answer(const char* online)
    {
        g_notify->Poll();
        Receive((std::string(":irc.kestrin.test 303 kestrin :") + online).c_str());
    }
};

TEST_F(NotifyWindowTest, OpensAtStartUpOnlyWhenItWasOpenAtTheLastEnd)
{
    g_state.userPrefs->m_ShowNotifyPeople = 1;
    OpenFrame();
    ASSERT_NE(g_notifyWindow, nullptr);
    CString title;
    g_notifyWindow->GetWindowText(title);
    EXPECT_EQ(title, "Notify people");
    EXPECT_EQ(::GetParent(g_notifyWindow->m_hWnd), frame->m_hWndMDIClient);
}

TEST_F(NotifyWindowTest, StaysClosedAtStartUpWhenTheUserHadClosedIt)
{
    g_state.userPrefs->m_ShowNotifyPeople = 0;
    OpenFrame();
    EXPECT_EQ(g_notifyWindow, nullptr);
}

TEST_F(NotifyWindowTest, TheUsersCloseForgetsTheWindowTheProgramsEndKeepsIt)
{
    OpenFrame();
    g_state.userPrefs->m_ShowNotifyPeople = 1;
    Open()->SendMessage(WM_CLOSE);
    EXPECT_EQ(g_notifyWindow, nullptr);
    EXPECT_EQ(g_state.userPrefs->m_ShowNotifyPeople, 0);

    g_state.userPrefs->m_ShowNotifyPeople = 1;
    Open();
    frame->SendMessage(WM_CLOSE);
    EXPECT_FALSE(IsWindow(frameWindow));
    EXPECT_EQ(g_notifyWindow, nullptr);
    EXPECT_EQ(g_state.userPrefs->m_ShowNotifyPeople, 1);
}

TEST_F(NotifyWindowTest, ReopensWhereItWasLeft)
{
    OpenFrame();
    CNotifyWindow* window = Open();
    window->MoveWindow(20, 30, 150, 180);
    window->SendMessage(WM_CLOSE);
    window = Open();
    RECT place{};
    window->GetWindowRect(&place);
    ::ScreenToClient(frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&place));
    ::ScreenToClient(frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&place) + 1);
    EXPECT_EQ(place.left, 20);
    EXPECT_EQ(place.top, 30);
    EXPECT_EQ(place.right - place.left, 150);
    EXPECT_EQ(place.bottom - place.top, 180);
}

TEST_F(NotifyWindowTest, ListsWhoIsOnlineAsThePollsFindThem)
{
    OpenFrame();
    g_state.connected = 1;
    for (const char* nick : {"ann", "Bob", "carl"}) ASSERT_TRUE(g_notify->AddNick(nick));
    Answer("bob");
    // Opened now, it shows at once who is online already.
    Open();
    EXPECT_EQ(NotifyWindowNicks(), (std::vector<std::string>{"Bob"}));
    Answer("ANN bob");
    EXPECT_EQ(NotifyWindowNicks(), (std::vector<std::string>{"ann", "Bob"}));
    Answer("carl");
    EXPECT_EQ(NotifyWindowNicks(), (std::vector<std::string>{"carl"}));
    g_notify->RemoveNick("CARL");
    EXPECT_EQ(NotifyWindowNicks(), std::vector<std::string>{});
    Answer("ann");
    g_state.connected = 0;
    ::SendMessage(g_state.networkWnd, UM_DispatchMessage, reinterpret_cast<WPARAM>(new C_imDisconnect(1)), 0);
    EXPECT_EQ(NotifyWindowNicks(), std::vector<std::string>{});
}

TEST_F(NotifyWindowTest, ARightClickChoosesTheNickUnderThePointerAndOpensTheUserMenuForIt)
{
    // The menus are read when the preferences are made.
    delete g_state.userPrefs;
    App().WriteProfileInt("User Menu", "Count", 1);
    App().WriteProfileString("User Menu", "0Name", "Whois");
    App().WriteProfileString("User Menu", "0Function", "Whois");
    g_state.userPrefs = new CUserPrefs;
    OpenFrame();
    g_state.connected = 1;
    for (const char* nick : {"ann", "Bob", "carl"}) ASSERT_TRUE(g_notify->AddNick(nick));
    Open();
    Answer("ann bob carl");
    PumpPending();
    CNotifyList& list = g_notifyWindow->GetList();
    ASSERT_EQ(list.GetCount(), 3);
    list.SetCurSel(0);

    POINT at{20, list.GetLineHeight() + list.GetLineHeight() / 2};
    list.ClientToScreen(&at);
    dialogs.ExpectMenuDismissed();
    HeadlessDisplay::Active()->Click(at, 1);
    PumpPending();
    EXPECT_EQ(list.GetCurSel(), 1);
    ASSERT_EQ(dialogs.Menus().size(), 1u);
    EXPECT_EQ(dialogs.Menus()[0].items.at(0).text, "Whois");
    EXPECT_EQ(dialogs.Menus()[0].point.x, at.x);
    EXPECT_EQ(g_menuTargetNick, "Bob");

    // Below the last nick nobody is chosen, and no menu opens.
    list.SetCurSel(-1);
    POINT below{20, 10 * list.GetLineHeight()};
    list.ClientToScreen(&below);
    HeadlessDisplay::Active()->Click(below, 1);
    PumpPending();
    EXPECT_EQ(dialogs.Menus().size(), 1u);
}

}  // namespace
