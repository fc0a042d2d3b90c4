// The MOTD window: server lines delivered through the network window, collected into its pane
// until the end of the MOTD, after which it hears nothing more.
#include "windows/MOTDWindow.h"

#include "core/NetworkTestBed.h"
#include "irc/imServerNumeric.h"
#include "schemes/SchemeTarget.h"
#include "ui/MDIFrameWnd.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const char* const kClosing =
    "This window gives information about the current server. It is not used for anything else, so feel free to "
    "close it.";

class MOTDWindowTest : public NetworkTestBed {
protected:
    MOTDWindowTest()
    {
        m_frame = new CMDIFrameWnd;
        m_frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700));
        AfxGetApp()->m_pMainWnd = m_frame;
    }
    ~MOTDWindowTest() override
    {
        m_frame->DestroyWindow();
        AfxGetApp()->m_pMainWnd = nullptr;
        PumpPending();
    }

    // The window's subscriptions in the tree.
    int RequestsOf(HWND window)
    {
        const IRCNotifyList* node = g_networkControl->GetTree().FindNode(C_imServerNumeric::Type);
        int n = 0;
        for (int i = 0; i < node->GetRequestCount(); ++i)
            n += node->GetRequest(i).m_target == window;
        return n;
    }

    static std::string PaneText(const CMOTDWindow& window)
    {
        char buffer[4096];
        const int n = window.GetPane()->GetText(buffer, sizeof buffer);
        return std::string(buffer, std::size_t(n));
    }

private:
    CMDIFrameWnd* m_frame = nullptr;
};

TEST_F(MOTDWindowTest, CollectsTheLinesAndEndsWithTheClosingText)
{
    Subscriber();  // at the root, below the window: sees what the window lets through
    auto* window = new CMOTDWindow;
    ASSERT_TRUE(window->Create());
    EXPECT_EQ(g_motdWindow, window);
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, "Server information (MOTD)");
    EXPECT_TRUE(window->IsWindowVisible());
    EXPECT_EQ(RequestsOf(window->m_hWnd), 2);
    // Schemes name it by its class word.
    const SchemeTarget target = SchemeTargetOf(window);
    EXPECT_EQ(target.kind, SchemeTarget::BuiltIn);
    EXPECT_EQ(target.name, "CMOTDWindow");

    Receive(":irc.test 375 kestrin :- irc.test Message of the Day -");
    Receive(":irc.test 372 kestrin :- Welcome to \x02the\x02 test network");
    Receive(":irc.test 372 kestrin :-");  // shorter than the "- " every line starts with
    Receive(":irc.test 372 kestrin :");
    Receive(":irc.test 372 kestrin");
    Receive(":irc.test 372 kestrin :- Be nice");
    Receive(":irc.test 376 kestrin :End of /MOTD command.");
    EXPECT_EQ(PaneText(*window),
              std::string("Welcome to the test network\r\n\r\n\r\n\r\nBe nice\r\n\r\n") + kClosing + "\r\n");
    // The window kept its lines: only the start of the MOTD went on.
    ASSERT_EQ(Subscriber().messages.size(), 1u);
    EXPECT_EQ(Subscriber().messages[0].raw, ":irc.test 375 kestrin :- irc.test Message of the Day -");

    // After the end it has unsubscribed: a later MOTD passes it by.
    EXPECT_EQ(RequestsOf(window->m_hWnd), 0);
    Receive(":irc.test 372 kestrin :- Second MOTD");
    Receive(":irc.test 376 kestrin :End of /MOTD command.");
    EXPECT_EQ(Subscriber().messages.size(), 3u);
    EXPECT_EQ(PaneText(*window).find("Second"), std::string::npos);

    window->DestroyWindow();
    PumpPending();
    EXPECT_EQ(g_motdWindow, nullptr);
}

TEST_F(MOTDWindowTest, ClosingTheWindowRemovesItsSubscriptions)
{
    auto* window = new CMOTDWindow;
    ASSERT_TRUE(window->Create());
    const HWND handle = window->m_hWnd;
    Receive(":irc.test 372 kestrin :- First line");
    window->DestroyWindow();
    PumpPending();
    EXPECT_EQ(RequestsOf(handle), 0);
    EXPECT_EQ(g_motdWindow, nullptr);

    Subscriber();
    Receive(":irc.test 372 kestrin :- Second line");
    EXPECT_EQ(Subscriber().Count(C_imServerNumeric::Type), 1);
}

}  // namespace
