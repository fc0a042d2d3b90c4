// The command-line window and the script text windows: where they open, how they are laid out,
// what they take as input and how they are known.
#include "windows/ChildPlacement.h"
#include "windows/CommandLineWindow.h"
#include "windows/TextWindow.h"

#include "core/NetworkTestBed.h"
#include "schemes/SchemeTarget.h"
#include "Framework.h"
#include "ui/MDIFrameWnd.h"
#include "windows/InputWnd.h"
#include "windows/OutputWnd.h"

#include <gtest/gtest.h>

#include <string>

// Found by the test macros for the global RECT.
static bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Lets a failed EXPECT_EQ on two RECTs print their edges instead of the raw bytes of the struct.
static std::ostream& operator<<(std::ostream& os, const RECT& r)
{
    return os << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

namespace {

// A saved place and the rectangle FitSavedRect must make of it.
struct FitCase {
    RECT saved;
    RECT fitted;
};

// In an 800 x 600 client.
class SavedRectFit : public ::testing::TestWithParam<FitCase> {};

TEST_P(SavedRectFit, KeepsTheWindowWithinReach)
{
    EXPECT_EQ(FitSavedRect(GetParam().saved, 800, 600), GetParam().fitted);
}

// A left edge past 750 goes back to 700 and a top edge past 550 to 500; then right and bottom are
// cut at 800 and 600. So {760, 20, 1060, 220} becomes {700, 20, 800, 220}: the window gets
// narrower, it is not shifted to keep its 300 pixels of width. A left edge of 600 is within reach
// and stays, and just the right edge is cut.
INSTANTIATE_TEST_SUITE_P(Cases, SavedRectFit,
                         ::testing::Values(FitCase{{10, 20, 310, 220}, {10, 20, 310, 220}},
                                           FitCase{{760, 20, 1060, 220}, {700, 20, 800, 220}},      // left beyond W - 50
                                           FitCase{{600, 20, 900, 220}, {600, 20, 800, 220}},       // only too wide
                                           FitCase{{10, 580, 310, 680}, {10, 500, 310, 600}},       // top beyond H - 50
                                           FitCase{{2000, 2000, 2300, 2100}, {700, 500, 800, 600}}));

// Gives every test an MDI frame for its child windows to open in.
class ChildWindowTest : public NetworkTestBed {
protected:
    ChildWindowTest()
    {
        frame = new CMDIFrameWnd;
        frame->Create(nullptr, "Kestrin", WS_OVERLAPPEDWINDOW | WS_VISIBLE, CRect(0, 0, 900, 700));
        // The child windows are given no parent when they are made, so the frame has to be
        // reachable as the application's main window before a test body runs.
        AfxGetApp()->m_pMainWnd = frame;
    }
    ~ChildWindowTest() override
    {
        // Cleared first, so that the application does not point at a frame that is being
        // destroyed. The frame is not deleted here: an MFC frame window deletes itself once its
        // window is gone.
        AfxGetApp()->m_pMainWnd = nullptr;
        frame->DestroyWindow();
        PumpPending();
    }
    // A client rectangle starts at 0,0, so it can be compared directly with RectInParent of a
    // child that should fill the window.
    static RECT ClientOf(const CWnd& window)
    {
        RECT r{};
        window.GetClientRect(&r);
        return r;
    }

    CMDIFrameWnd* frame = nullptr;
};

TEST_F(ChildWindowTest, TheCommandLineReturnsToItsPlaceAndRemembersTheNewOne)
{
    // One line high, as the window saves itself.
    g_state.userPrefs->SetChannelPosition(CCommandLineWindow::PlaceName, RECT{30, 40, 430, 92});
    auto* window = new CCommandLineWindow;
    ASSERT_TRUE(window->Create());
    EXPECT_EQ(g_commandLineWindow, window);
    EXPECT_EQ(RectInParent(*window), (RECT{30, 40, 430, 92}));
    EXPECT_TRUE(window->IsWindowVisible());
    CString title;
    window->GetWindowText(title);
    EXPECT_EQ(title, "Command line");
    // The input line fills it.
    EXPECT_EQ(RectInParent(*window->GetInput()), ClientOf(*window));

    // MoveWindow takes a width and a height, so the place saved on closing is 50 + 300 = 350 and
    // 60 + 50 = 110 for right and bottom.
    window->MoveWindow(50, 60, 300, 50);
    window->DestroyWindow();
    EXPECT_EQ(g_commandLineWindow, nullptr);
    EXPECT_EQ(g_state.userPrefs->GetChannelPosition(CCommandLineWindow::PlaceName), (RECT{50, 60, 350, 110}));
}

TEST_F(ChildWindowTest, TheCommandLineOpensOneLineHighWhateverHeightItsPlaceHas)
{
    // No place saved yet (a document window's default), and a place saved too tall.
    for (const bool saved : {false, true}) {
        // The pass without a saved place has to come first: closing a command line saves its
        // place, so from then on there is one.
        if (saved)
            g_state.userPrefs->SetChannelPosition(CCommandLineWindow::PlaceName, RECT{30, 40, 430, 400});
        auto* window = new CCommandLineWindow;
        ASSERT_TRUE(window->Create());
        EXPECT_EQ(ClientOf(*window).bottom, 25) << saved;
        EXPECT_EQ(RectInParent(*window->GetInput()), ClientOf(*window)) << saved;
        if (saved) {
            const RECT at = RectInParent(*window);
            // The bottom edge is set to 0 on both sides to leave the height out of the comparison.
            EXPECT_EQ((RECT{at.left, at.top, at.right, 0}), (RECT{30, 40, 430, 0})) << "its corner and width stay";
        }
        window->DestroyWindow();
    }
}

TEST_F(ChildWindowTest, TheCommandLineIsOneLineHigh)
{
    auto* window = new CCommandLineWindow;
    ASSERT_TRUE(window->Create());
    // Zeroed, so that the sizes checked below are the ones the window filled in.
    MINMAXINFO info{};
    window->SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    RECT outer{};
    window->GetWindowRect(&outer);
    // What the frame adds around the client, plus 25 for the line. The 52 pixels of the place in
    // the first test are 27 of frame and 25 of line. Equal minimum and maximum heights keep the
    // user from changing the height, while the width just has a lower limit.
    const LONG height = (outer.bottom - outer.top) - ClientOf(*window).bottom + 25;
    EXPECT_EQ(info.ptMinTrackSize.y, height);
    EXPECT_EQ(info.ptMaxTrackSize.y, height);
    EXPECT_EQ(info.ptMinTrackSize.x, 150);
    window->DestroyWindow();
}

TEST_F(ChildWindowTest, TheCommandLineTakesOnlySlashCommands)
{
    auto* window = new CCommandLineWindow;
    ASSERT_TRUE(window->Create());
    // The answer has to be waiting before Enter is sent, because SendMessage returns after the box
    // has been shown and closed.
    boxes.ExpectBox(IDOK);
    window->GetInput()->SetWindowText("hello everyone");
    window->GetInput()->SendMessage(WM_CHAR, '\r', 1);
    ASSERT_EQ(boxes.Shown().size(), 1u);
    EXPECT_EQ(boxes.Shown()[0].text, "You can only type / commands in this command-line box.");
    EXPECT_EQ(boxes.Shown()[0].caption, "Invalid command");
    // The mask keeps the icon bits of the box type and drops the button bits.
    EXPECT_EQ(boxes.Shown()[0].type & 0xF0, UINT(MB_ICONWARNING));

    window->GetInput()->SetWindowText("/join #kestrin");
    window->GetInput()->SendMessage(WM_CHAR, '\r', 1);
    // Still the one box from before: the slash line was accepted.
    EXPECT_EQ(boxes.Shown().size(), 1u);
    window->DestroyWindow();
}

TEST_F(ChildWindowTest, ATextWindowWithoutInputCommandIsAllPane)
{
    // The empty last argument means no input line. The constructor makes the window itself, so
    // there is no Create call to check.
    auto* window = new CTextWindow("status", "Script status", "", "");
    ASSERT_TRUE(window->m_hWnd);
    EXPECT_EQ(window->GetInput(), nullptr);
    EXPECT_EQ(RectInParent(*window->GetPane()), ClientOf(*window));
    EXPECT_EQ(window->GetWindowName(), "status");
    const SchemeTarget target = SchemeTargetOf(window);
    EXPECT_EQ(target.kind, SchemeTarget::BuiltIn);
    EXPECT_EQ(target.name, "CTextWindow:status");
    window->DestroyWindow();
}

TEST_F(ChildWindowTest, ATextWindowWithInputHasItsLineBelowThePane)
{
    auto* window = new CTextWindow("chat", "Script chat", "ChatClosed", "ChatLine");
    ASSERT_NE(window->GetInput(), nullptr);
    const RECT client = ClientOf(*window);
    EXPECT_EQ(RectInParent(*window->GetPane()), (RECT{0, 0, client.right, client.bottom - 25}));
    EXPECT_EQ(RectInParent(*window->GetInput()), (RECT{0, client.bottom - 25, client.right, client.bottom}));
    // Focus given to the window is passed on to its input line, and its pane becomes the current
    // output.
    window->SetFocus();
    EXPECT_EQ(g_state.currentOutput, window->GetPane());
    EXPECT_EQ(::GetFocus(), window->GetInput()->m_hWnd);
    window->DestroyWindow();
    EXPECT_EQ(g_state.currentOutput, nullptr);  // no control bar here to fall back to
}

TEST_F(ChildWindowTest, ATextWindowWithoutNameIsKnownByItsHandle)
{
    auto* window = new CTextWindow("", "Untitled", "", "");
    CString hex;
    // Lower-case hex without leading zeros: a handle of 0x1A2B gives the name "1a2b".
    hex.Format("%x", unsigned(reinterpret_cast<uintptr_t>(window->m_hWnd)));
    EXPECT_EQ(window->GetWindowName(), hex);
    EXPECT_FALSE(hex.IsEmpty());
    window->DestroyWindow();
}

}  // namespace
