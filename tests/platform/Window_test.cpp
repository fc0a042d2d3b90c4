// Windows: handles, creation and destruction, focus, geometry and text.
#include "Framework.h"
#include "support/Pump.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Holds the window's name by value, so an entry can still be read after the window object has been
// deleted.
struct Event {
    std::string window;
    UINT message;
    bool operator==(const Event&) const = default;
};

// One log for all windows of a test, which is what lets the order between different windows be
// compared.
std::vector<Event> g_log;

// Records every message of interest with the window's name.
class LoggingWnd : public CWnd {
public:
    explicit LoggingWnd(std::string name) : m_name(std::move(name)) {}

    BOOL CreateChild(CWnd* parent, UINT id = 1, DWORD style = WS_CHILD | WS_VISIBLE)
    {
        return Create(nullptr, m_name.c_str(), style, RECT{0, 0, 50, 20}, parent, id);
    }
    BOOL CreateTop(DWORD style = WS_OVERLAPPEDWINDOW) { return CreateEx(0, nullptr, m_name.c_str(), style, RECT{10, 20, 310, 220}, nullptr, 0); }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        switch (message) {
        case WM_CREATE:
        case WM_DESTROY:
        case WM_NCDESTROY:
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
        case WM_USER:
            // Logged before the base class handles it, so a message that leads to others appears
            // ahead of them.
            g_log.push_back({m_name, message});
            break;
        default:
            break;
        }
        // Returning -1 from WM_CREATE makes the creation fail. The message is already in the log
        // by then.
        if (message == WM_CREATE && refuseCreate)
            return -1;
        return CWnd::WindowProc(message, wParam, lParam);
    }

    bool refuseCreate = false;
    std::string m_name;
};

// A frame-style window: it deletes its own object after its last message.
class SelfDeletingWnd : public LoggingWnd {
public:
    explicit SelfDeletingWnd(std::string name, int* deletions) : LoggingWnd(std::move(name)), m_deletions(deletions) {}
    // Counts through a pointer, so the test can see the deletion without touching the dead object;
    // the counter must outlive the window.
    ~SelfDeletingWnd() override { ++*m_deletions; }
    // Objects of this class must come from new, and nothing may use them once this has run.
    void PostNcDestroy() override { delete this; }

private:
    int* m_deletions;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override { g_log.clear(); }
    // Empties the queue so that messages left by one test do not reach the next.
    void TearDown() override { PumpPending(); }
};

TEST_F(WindowTest, ParentGetsDestroyBeforeChildrenAndNcDestroyAfterThem)
{
    LoggingWnd parent("parent"), child("child"), grandchild("grandchild");
    ASSERT_TRUE(parent.CreateTop());
    ASSERT_TRUE(child.CreateChild(&parent));
    ASSERT_TRUE(grandchild.CreateChild(&child));
    // Drops what creation logged, leaving just the messages of the destruction.
    g_log.clear();

    // WM_DESTROY travels down from parent to grandchild while all the windows still exist;
    // WM_NCDESTROY then comes back up, so a window gets its last message after its children have
    // had theirs.
    ASSERT_TRUE(parent.DestroyWindow());

    const std::vector<Event> expected = {
        {"parent", WM_DESTROY}, {"child", WM_DESTROY}, {"grandchild", WM_DESTROY},
        {"grandchild", WM_NCDESTROY}, {"child", WM_NCDESTROY}, {"parent", WM_NCDESTROY},
    };
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(parent.m_hWnd, nullptr);
    EXPECT_EQ(child.m_hWnd, nullptr);
    EXPECT_EQ(grandchild.m_hWnd, nullptr);
}

TEST_F(WindowTest, HandlesOfDestroyedWindowsAreNeverReusedAndFailSafely)
{
    LoggingWnd first("first");
    ASSERT_TRUE(first.CreateTop());
    const HWND old = first.m_hWnd;
    first.DestroyWindow();

    LoggingWnd second("second");
    ASSERT_TRUE(second.CreateTop());
    // A new window must not get the old handle, or a stale copy would silently act on the wrong
    // window.
    EXPECT_NE(second.m_hWnd, old);

    // The buffers are valid, so the failures below can come from the handle alone.
    RECT r{1, 2, 3, 4};
    char text[8] = "x";
    EXPECT_FALSE(IsWindow(old));
    EXPECT_EQ(SendMessage(old, WM_USER, 0, 0), 0);
    EXPECT_FALSE(PostMessage(old, WM_USER, 0, 0));
    EXPECT_FALSE(DestroyWindow(old));
    EXPECT_FALSE(ShowWindow(old, SW_SHOW));
    EXPECT_FALSE(GetClientRect(old, &r));
    EXPECT_EQ(GetWindowText(old, text, sizeof text), 0);
    EXPECT_EQ(SetTimer(old, 1, 100, nullptr), 0u);
    EXPECT_EQ(CWnd::FromHandle(old), nullptr);
    EXPECT_EQ(SetFocus(old), nullptr);
    // A value that was never handed out must be refused in the same way as a stale one.
    EXPECT_FALSE(IsWindow(reinterpret_cast<HWND>(uintptr_t(0x12345))));
    EXPECT_TRUE(IsWindow(second.m_hWnd));
    second.DestroyWindow();
}

TEST_F(WindowTest, FrameStyleWindowDeletesItsObjectAfterNcDestroy)
{
    int deletions = 0;
    auto* frame = new SelfDeletingWnd("frame", &deletions);
    ASSERT_TRUE(frame->CreateTop());
    const HWND hwnd = frame->m_hWnd;
    // Goes through the handle, because the object deletes itself during the call and the pointer
    // is dangling afterwards.
    DestroyWindow(hwnd);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(g_log.back(), (Event{"frame", WM_NCDESTROY}));
}

TEST_F(WindowTest, RefusedCreateDestroysTheWindowAndDeletesAFrameObject)
{
    int deletions = 0;
    auto* frame = new SelfDeletingWnd("frame", &deletions);
    frame->refuseCreate = true;
    // The failed creation has already deleted the object, so the caller must neither use nor
    // delete the pointer.
    EXPECT_FALSE(frame->CreateTop());
    EXPECT_EQ(deletions, 1);
    const std::vector<Event> expected = {{"frame", WM_CREATE}, {"frame", WM_DESTROY}, {"frame", WM_NCDESTROY}};
    EXPECT_EQ(g_log, expected);

    // A window without self-deletion goes through the same refusal, but its object survives with a
    // null handle.
    LoggingWnd plain("plain");
    plain.refuseCreate = true;
    EXPECT_FALSE(plain.CreateTop());
    EXPECT_EQ(plain.m_hWnd, nullptr);
}

// Destroys itself while handling a message, then keeps using its members: the object must
// stay alive until the delivery returns, and only then delete itself.
class DestroyInHandlerWnd : public SelfDeletingWnd {
public:
    using SelfDeletingWnd::SelfDeletingWnd;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        if (message == WM_USER + 1) {
            // The window is gone after this call, but deletion of the object is put off because
            // its own WindowProc is still running.
            DestroyWindow();
            m_name += " (after destroy)";  // ASan catches a use after free here
            g_log.push_back({m_name, message});
            // The result must still reach the sender although the window no longer exists.
            return 7;
        }
        return SelfDeletingWnd::WindowProc(message, wParam, lParam);
    }
};

TEST_F(WindowTest, WindowDestroyedDuringItsOwnDeliveryIsDeletedAfterIt)
{
    int deletions = 0;
    auto* wnd = new DestroyInHandlerWnd("w", &deletions);
    ASSERT_TRUE(wnd->CreateTop());
    const HWND hwnd = wnd->m_hWnd;
    // Both halves are checked: the 7 comes back intact, and by the time the call returns the
    // object has been deleted exactly once.
    EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 7);
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(g_log.back(), (Event{"w (after destroy)", WM_USER + 1}));
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, QueuedMessagesForADestroyedWindowAreDropped)
{
    int deletions = 0;
    auto* wnd = new SelfDeletingWnd("w", &deletions);
    ASSERT_TRUE(wnd->CreateTop());
    const HWND hwnd = wnd->m_hWnd;
    // Two messages are queued, so dropping just the first one would not be enough.
    ASSERT_TRUE(PostMessage(hwnd, WM_USER, 1, 0));
    ASSERT_TRUE(PostMessage(hwnd, WM_USER, 2, 0));
    DestroyWindow(hwnd);
    ASSERT_EQ(deletions, 1);
    g_log.clear();

    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, hwnd, 0, 0, PM_REMOVE));
    // The peek above looks at the one handle; pumping everything shows that the messages are not
    // delivered by another path either.
    PumpPending();
    EXPECT_TRUE(g_log.empty());
}

TEST_F(WindowTest, KillFocusComesBeforeSetFocus)
{
    LoggingWnd top("top"), a("a"), b("b");
    ASSERT_TRUE(top.CreateTop());
    ASSERT_TRUE(a.CreateChild(&top, 1));
    ASSERT_TRUE(b.CreateChild(&top, 2));
    a.SetFocus();
    g_log.clear();

    // SetFocus returns the window that had the focus before, here as the same object the test
    // owns.
    EXPECT_EQ(b.SetFocus(), &a);
    const std::vector<Event> expected = {{"a", WM_KILLFOCUS}, {"b", WM_SETFOCUS}};
    EXPECT_EQ(g_log, expected);
    EXPECT_EQ(CWnd::GetFocus(), &b);

    // Disabling the focused window takes the focus away.
    g_log.clear();
    // Nobody takes over the focus: the log holds the loss alone, with no WM_SETFOCUS to the parent
    // or the sibling.
    b.EnableWindow(FALSE);
    EXPECT_EQ(g_log, (std::vector<Event>{{"b", WM_KILLFOCUS}}));
    EXPECT_EQ(GetFocus(), nullptr);
    top.DestroyWindow();
}

TEST_F(WindowTest, DestroyingTheFocusedWindowLeavesNoFocus)
{
    LoggingWnd top("top"), a("a");
    ASSERT_TRUE(top.CreateTop());
    ASSERT_TRUE(a.CreateChild(&top));
    a.SetFocus();
    // The focus is on a child, so it has to be cleared while the parent's destruction takes the
    // child down too.
    top.DestroyWindow();
    EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowTest, ObjectDestructorDestroysItsWindow)
{
    HWND hwnd;
    {
        LoggingWnd w("w");
        ASSERT_TRUE(w.CreateTop());
        // Saved before the scope ends, since the object cannot be asked once it is destroyed.
        hwnd = w.m_hWnd;
    }
    EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WindowTest, GeometryOfChildrenIsRelativeToTheParentClientArea)
{
    CWnd top, child;
    // The popup has no border or caption here, so its client area starts at its own corner, (100,
    // 50).
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, RECT{100, 50, 500, 350}, nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD, RECT{10, 20, 110, 70}, &top, 5));

    RECT r;
    child.GetClientRect(&r);
    // Client coordinates start at zero, so only the size remains: 110 - 10 = 100 wide and 70 - 20
    // = 50 high.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{0, 0, 100, 50}));
    child.GetWindowRect(&r);
    // Screen position is the parent's corner plus the child's: 100 + 10 = 110 and 50 + 20 = 70.
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{110, 70, 210, 120}));

    // The child is not moved itself; its position relative to the parent stays (10, 20), so its
    // screen rectangle follows.
    top.MoveWindow(0, 0, 400, 300);
    child.GetWindowRect(&r);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top}), (std::vector<LONG>{10, 20}));

    // The zeros for the position are ignored because of SWP_NOMOVE. A negative width becomes 0
    // rather than an inverted rectangle.
    child.SetWindowPos(nullptr, 0, 0, -5, 30, SWP_NOMOVE | SWP_NOZORDER);
    child.GetClientRect(&r);
    EXPECT_EQ((std::vector<LONG>{r.right, r.bottom}), (std::vector<LONG>{0, 30}));

    POINT p{1, 2};
    child.ClientToScreen(&p);
    // With the parent at the origin, (1, 2) inside the child is (10 + 1, 20 + 2) on the screen.
    EXPECT_EQ((std::vector<LONG>{p.x, p.y}), (std::vector<LONG>{11, 22}));
    EXPECT_EQ(child.GetDlgCtrlID(), 5);
    EXPECT_EQ(child.GetParent(), &top);
    top.DestroyWindow();
}

TEST_F(WindowTest, MaximiseFillsTheParentAndRestoreGivesTheOldRectangleBack)
{
    CWnd top, child;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 400, 300}, nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, "child", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 40}, &top, 1));
    child.ShowWindow(SW_MAXIMIZE);
    EXPECT_TRUE(child.IsZoomed());
    RECT r;
    child.GetClientRect(&r);
    // The size is that of the parent's client area, not of a screen.
    EXPECT_EQ((std::vector<LONG>{r.right, r.bottom}), (std::vector<LONG>{400, 300}));
    child.ShowWindow(SW_RESTORE);
    EXPECT_FALSE(child.IsZoomed());
    child.GetWindowRect(&r);
    EXPECT_EQ((std::vector<LONG>{r.left, r.top, r.right, r.bottom}), (std::vector<LONG>{10, 10, 60, 40}));
    top.DestroyWindow();
}

TEST_F(WindowTest, PlacementGivesTheRestoredRectangleWhateverTheState)
{
    CWnd top;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{30, 40, 330, 240}, nullptr, 0));
    // MoveWindow takes a width and height, so the rectangle becomes 50 + 200 = 250 and 60 + 100 =
    // 160. The placement must report this one and not the rectangle given at creation.
    top.MoveWindow(50, 60, 200, 100);
    // Packs the show state and the normal rectangle into one list, so a single comparison covers
    // both.
    auto placed = [&] {
        WINDOWPLACEMENT wp{};
        EXPECT_TRUE(top.GetWindowPlacement(&wp));
        const RECT& r = wp.rcNormalPosition;
        return std::vector<LONG>{LONG(wp.showCmd), r.left, r.top, r.right, r.bottom};
    };
    EXPECT_EQ(placed(), (std::vector<LONG>{SW_SHOWNORMAL, 50, 60, 250, 160}));
    top.ShowWindow(SW_MAXIMIZE);
    EXPECT_EQ(placed(), (std::vector<LONG>{SW_SHOWMAXIMIZED, 50, 60, 250, 160}));
    // Minimised straight from the maximised state: the stored rectangle must not be replaced by
    // the maximised one.
    top.ShowWindow(SW_MINIMIZE);
    EXPECT_EQ(placed(), (std::vector<LONG>{SW_SHOWMINIMIZED, 50, 60, 250, 160}));
    top.ShowWindow(SW_RESTORE);
    EXPECT_EQ(placed(), (std::vector<LONG>{SW_SHOWNORMAL, 50, 60, 250, 160}));
    const HWND gone = top.m_hWnd;
    top.DestroyWindow();
    WINDOWPLACEMENT wp{};
    EXPECT_FALSE(GetWindowPlacement(gone, &wp));
}

TEST_F(WindowTest, VisibilityFollowsTheAncestors)
{
    CWnd top, child;
    ASSERT_TRUE(top.CreateEx(0, nullptr, "Network Subsystem Linkage", WS_OVERLAPPED, RECT{0, 0, 10, 10}, nullptr, 0));
    ASSERT_TRUE(child.Create(nullptr, "", WS_CHILD | WS_VISIBLE, RECT{0, 0, 5, 5}, &top, 1));
    EXPECT_FALSE(top.IsWindowVisible());
    // The child has WS_VISIBLE itself but counts as hidden as long as its parent is.
    EXPECT_FALSE(child.IsWindowVisible());
    // ShowWindow returns whether the window was visible before, not whether the call worked: FALSE
    // on the first show, TRUE on the hide that follows.
    EXPECT_FALSE(top.ShowWindow(SW_SHOW));
    EXPECT_TRUE(child.IsWindowVisible());
    EXPECT_TRUE(top.ShowWindow(SW_HIDE));
    EXPECT_FALSE(child.IsWindowVisible());
    top.DestroyWindow();
}

TEST_F(WindowTest, TextRoundTripsAndIsCutToTheBuffer)
{
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "first", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    CString text;
    w.GetWindowText(text);
    EXPECT_EQ(text, "first");
    w.SetWindowText("Network Subsystem Linkage");
    EXPECT_EQ(w.GetWindowTextLength(), 25);
    char small[8];
    // The 8-byte buffer holds 7 characters and the null, and the return value counts the
    // characters without the null.
    EXPECT_EQ(w.GetWindowText(small, sizeof small), 7);
    EXPECT_STREQ(small, "Network");
    w.DestroyWindow();
}

TEST_F(WindowTest, ChildNeedsALiveParent)
{
    CWnd gone, child;
    ASSERT_TRUE(gone.CreateEx(0, nullptr, "gone", WS_POPUP, RECT{0, 0, 10, 10}, nullptr, 0));
    const HWND old = gone.m_hWnd;
    gone.DestroyWindow();
    // Both ways of lacking a parent are refused: none given at all, and below, the handle of a
    // window that has been destroyed.
    EXPECT_FALSE(child.Create(nullptr, "orphan", WS_CHILD, RECT{0, 0, 5, 5}, nullptr, 1));
    EXPECT_FALSE(child.CreateEx(0, nullptr, "orphan", WS_CHILD, 0, 0, 5, 5, old, 1));
    EXPECT_EQ(child.m_hWnd, nullptr);
}

TEST_F(WindowTest, OwnedWindowsGoBeforeTheirOwner)
{
    LoggingWnd owner("owner"), popup("popup");
    ASSERT_TRUE(owner.CreateTop());
    // Created directly instead of through CreateTop, which passes no owner. With WS_POPUP the
    // window is owned, not a child.
    ASSERT_TRUE(popup.CreateEx(0, nullptr, "popup", WS_POPUP, RECT{0, 0, 10, 10}, &owner, 0));
    EXPECT_EQ(popup.GetParent(), &owner);
    g_log.clear();
    owner.DestroyWindow();
    // Unlike a child, an owned window is destroyed completely, WM_NCDESTROY included, before its
    // owner gets WM_DESTROY.
    const std::vector<Event> expected = {{"popup", WM_DESTROY}, {"popup", WM_NCDESTROY}, {"owner", WM_DESTROY}, {"owner", WM_NCDESTROY}};
    EXPECT_EQ(g_log, expected);
}

}  // namespace
