// The MDI frame and its children: activation, next and previous, maximising and minimising,
// tiling and cascading, default places, layout with bars, and the frames' self-deletion.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/MessageRecorder.h"
#include "support/Pump.h"
#include "ui/MdiLayout.h"

#include <gtest/gtest.h>

namespace {

// RECT has no comparison of its own. As a vector of left, top, right and bottom it can be
// compared, and a failed check prints the numbers.
std::vector<LONG> Corners(const RECT& r)
{
    return {r.left, r.top, r.right, r.bottom};
}

// One log shared by all children, so that the order of messages between two windows can be
// checked.
MessageLog g_log({WM_MDIACTIVATE, WM_NCACTIVATE, WM_SETFOCUS, WM_KILLFOCUS, WM_CHILDACTIVATE});
int g_deleted = 0;

// Logs each message before the base class handles it, so messages sent while another is being
// handled come after it in the log. The count of deletions is kept outside the object, because a
// child deletes itself with its window and can't be asked afterwards.
class Child : public CMDIChildWnd {
public:
    explicit Child(std::string name) : m_name(std::move(name)) {}
    ~Child() override { ++g_deleted; }

    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        g_log.Add(m_name, message, wParam, lParam);
        return CMDIChildWnd::WindowProc(message, wParam, lParam);
    }

    std::vector<std::string> activations;

protected:
    void OnMDIActivate(BOOL activate, CWnd* activated, CWnd* deactivated)
    {
        // A child activated in place of another records "on self", and the one that loses its
        // place records "off was self".
        activations.push_back(std::string(activate ? "on" : "off") + (activated == this ? " self" : "") +
                              (deactivated == this ? " was self" : ""));
        CMDIChildWnd::OnMDIActivate(activate, activated, deactivated);
    }
    DECLARE_MESSAGE_MAP()

private:
    std::string m_name;
};

BEGIN_MESSAGE_MAP(Child, CMDIChildWnd)
    ON_WM_MDIACTIVATE()
END_MESSAGE_MAP()

class Frame : public CMDIFrameWnd {
public:
    ~Frame() override { ++g_deleted; }
};

// Gives each test a visible frame of 800 by 600 with an MDI client. The frame is made with new and
// deletes itself when its window is destroyed, so its handle is kept apart: it can still be tested
// when the pointer is no longer valid.
class MdiTest : public ::testing::Test {
protected:
    Frame* frame = nullptr;
    HWND frameHwnd = nullptr;

    void SetUp() override
    {
        // Messages left from an earlier test are handled before the log and the count are reset,
        // so they can't show up in this one.
        PumpPending();
        g_log.Clear();
        g_deleted = 0;
        frame = new Frame;
        ASSERT_TRUE(frame->Create(nullptr, "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 800, 600}));
        frameHwnd = frame->m_hWnd;
        ASSERT_TRUE(IsWindow(frame->m_hWndMDIClient));
    }

    void TearDown() override
    {
        // A test may have destroyed the frame already, so the handle is asked and not the object.
        if (IsWindow(frameHwnd))
            DestroyWindow(frameHwnd);
        PumpPending();
    }

    // The child belongs to its window, not to the caller: the pointer is good only until that
    // window is destroyed.
    Child* Open(const char* name, DWORD style = WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, const RECT& rect = CFrameWnd::rectDefault)
    {
        auto* child = new Child(name);
        EXPECT_TRUE(child->Create(nullptr, name, style, rect, frame));
        return child;
    }

    HWND Active(BOOL* maximised = nullptr) const
    {
        CMDIChildWnd* active = frame->MDIGetActive(maximised);
        return active ? active->m_hWnd : nullptr;
    }

    // A window's place in the client's coordinates. RECT lies in memory as two points, left with
    // top and right with bottom, so each corner is converted in place.
    RECT InClient(CWnd* wnd) const
    {
        RECT r;
        wnd->GetWindowRect(&r);
        ::ScreenToClient(frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&r.left));
        ::ScreenToClient(frame->m_hWndMDIClient, reinterpret_cast<POINT*>(&r.right));
        return r;
    }

    RECT ClientArea() const
    {
        RECT r;
        ::GetClientRect(frame->m_hWndMDIClient, &r);
        return r;
    }
};

TEST_F(MdiTest, TheClientFillsTheFrame)
{
    RECT frameClient, client;
    frame->GetClientRect(&frameClient);
    ::GetWindowRect(frame->m_hWndMDIClient, &client);
    frame->ScreenToClient(&client);
    EXPECT_EQ(Corners(client), Corners(frameClient));
    // The client's own sunken edge takes two pixels a side.
    EXPECT_EQ(Corners(ClientArea()), Corners(RECT{0, 0, frameClient.right - 4, frameClient.bottom - 4}));
}

// A child with no frame to open in is refused as CreateEx refuses: it deletes itself, which is
// what callers that made it with new count on.
TEST_F(MdiTest, AChildWithNoFrameToOpenInDeletesItself)
{
    Frame unmade;  // no window, so no MDI client
    auto* child = new Child("orphan");
    EXPECT_FALSE(child->Create(nullptr, "orphan", WS_CHILD | WS_VISIBLE, CFrameWnd::rectDefault, &unmade));
    // Only the child can have been counted here, since the unmade frame lives until the end of the
    // test.
    EXPECT_EQ(g_deleted, 1);
}

TEST_F(MdiTest, ANewVisibleChildBecomesActiveAndTheOldOneHearsItFirst)
{
    Child* first = Open("first");
    EXPECT_EQ(Active(), first->m_hWnd);
    Child* second = Open("second");
    EXPECT_EQ(Active(), second->m_hWnd);

    std::vector<std::string> names;
    for (const auto& e : g_log.Entries()) {
        if (e.message == WM_NCACTIVATE || e.message == WM_MDIACTIVATE)
            names.push_back(e.window + " " + MessageLog::MessageName(e.message));
    }
    // The first pair comes from opening first. Opening second then sends first its pair for losing
    // the place before second gets its own. Focus messages are in the log as well but are left out
    // of this list.
    EXPECT_EQ(names, (std::vector<std::string>{"first WM_NCACTIVATE", "first WM_MDIACTIVATE", "first WM_NCACTIVATE",
                                               "first WM_MDIACTIVATE", "second WM_NCACTIVATE", "second WM_MDIACTIVATE"}));
    EXPECT_EQ(first->activations, (std::vector<std::string>{"on self", "off was self"}));
    EXPECT_EQ(second->activations, (std::vector<std::string>{"on self"}));
    // The keys follow the active child.
    EXPECT_EQ(CWnd::GetFocus(), second);
    // Default places step down and right from the corner, three quarters of the client in size.
    const RECT area = ClientArea();
    EXPECT_EQ(Corners(InClient(first)), Corners(RECT{0, 0, area.right * 3 / 4, area.bottom * 3 / 4}));
    const int step = CascadeStep();
    EXPECT_EQ(Corners(InClient(second)), Corners(RECT{step, step, step + area.right * 3 / 4, step + area.bottom * 3 / 4}));
}

TEST_F(MdiTest, AHiddenChildIsNotActivatedUntilAskedTo)
{
    Child* shown = Open("shown");
    Child* hidden = Open("hidden", WS_CHILD | WS_OVERLAPPEDWINDOW);
    EXPECT_EQ(Active(), shown->m_hWnd);
    hidden->ShowWindow(SW_SHOWNORMAL);
    frame->MDIActivate(hidden);
    EXPECT_EQ(Active(), hidden->m_hWnd);
}

TEST_F(MdiTest, NextAndPreviousGoRoundTheVisibleChildren)
{
    Child* a = Open("a");
    Child* b = Open("b");
    Child* c = Open("c");
    ASSERT_EQ(Active(), c->m_hWnd);
    // From front to back the order is c, b, a. This step makes it b, a, c and the next one a, c,
    // b; MDIPrev then fetches b from the back, giving b, a, c.
    frame->MDINext();  // the one behind comes forward; c goes to the back
    EXPECT_EQ(Active(), b->m_hWnd);
    frame->MDINext();
    EXPECT_EQ(Active(), a->m_hWnd);
    frame->MDIPrev();  // the one at the back
    EXPECT_EQ(Active(), b->m_hWnd);

    c->ShowWindow(SW_HIDE);
    frame->MDINext();
    EXPECT_EQ(Active(), a->m_hWnd);
    // The order is now a, c, b. With c hidden the step passes over it and b comes forward.
    frame->MDINext();
    EXPECT_EQ(Active(), b->m_hWnd);
}

TEST_F(MdiTest, ControlF6AndControlF4WorkTheChildren)
{
    Child* a = Open("a");
    Child* b = Open("b");
    // The messages below carry only F6 and F4, so Control has to be held down on the display, and
    // the pump lets that key arrive first.
    HeadlessDisplay::Active()->KeyDown(VK_CONTROL);
    PumpPending();
    MSG key{b->m_hWnd, WM_KEYDOWN, VK_F6, 1, 0, {0, 0}};
    EXPECT_TRUE(frame->PreTranslateMessage(&key));
    EXPECT_EQ(Active(), a->m_hWnd);
    MSG close{a->m_hWnd, WM_KEYDOWN, VK_F4, 1, 0, {0, 0}};
    // Closing deletes the Child object, so its handle is saved beforehand and a is not used
    // afterwards.
    const HWND gone = a->m_hWnd;
    EXPECT_TRUE(frame->PreTranslateMessage(&close));
    EXPECT_FALSE(IsWindow(gone));
    EXPECT_EQ(Active(), b->m_hWnd);
    // Released again so that later tests don't start with Control held down.
    HeadlessDisplay::Active()->KeyUp(VK_CONTROL);
    PumpPending();
}

TEST_F(MdiTest, AClickInAnInactiveChildActivatesIt)
{
    Child* a = Open("a");
    Child* b = Open("b");
    ASSERT_EQ(Active(), b->m_hWnd);
    RECT r;
    a->GetWindowRect(&r);
    // a's caption still shows above b, which is one cascade step further in.
    HeadlessDisplay::Active()->Click(POINT{r.left + 60, r.top + 10});
    PumpPending();
    EXPECT_EQ(Active(), a->m_hWnd);
    // Activation also raises the child: it is now the first among its siblings.
    EXPECT_EQ(::GetWindow(a->m_hWnd, GW_HWNDFIRST), a->m_hWnd);
}

TEST_F(MdiTest, AMaximisedChildFillsTheClientAndHandsItsStateOn)
{
    Child* a = Open("a");
    Child* b = Open("b");
    // Kept to show that b returns to exactly this place once another child takes over the
    // maximised state.
    const RECT before = InClient(b);
    frame->MDIMaximize(b);
    EXPECT_TRUE(b->IsZoomed());
    EXPECT_EQ(Corners(InClient(b)), Corners(ClientArea()));
    BOOL maximised = FALSE;
    EXPECT_EQ(Active(&maximised), b->m_hWnd);
    EXPECT_TRUE(maximised);

    frame->MDIActivate(a);
    EXPECT_TRUE(a->IsZoomed());
    EXPECT_FALSE(b->IsZoomed());
    EXPECT_EQ(Corners(InClient(b)), Corners(before));

    // A maximised child follows the client when the frame is sized.
    frame->MoveWindow(0, 0, 600, 500);
    EXPECT_EQ(Corners(InClient(a)), Corners(ClientArea()));

    frame->MDIRestore(a);
    EXPECT_FALSE(a->IsZoomed());
}

TEST_F(MdiTest, MinimisedChildrenLineUpAlongTheBottomAndActivationMovesOn)
{
    Child* a = Open("a");
    Child* b = Open("b");
    b->ShowWindow(SW_MINIMIZE);
    const RECT area = ClientArea();
    // A minimised child is 160 by 24 pixels. The places fill from the left in the order of
    // minimising, so b takes 0 to 160 and a, minimised later, 160 to 320.
    EXPECT_EQ(Corners(InClient(b)), Corners(RECT{0, area.bottom - 24, 160, area.bottom}));
    // Minimising the active child hands activation to one that is still open.
    EXPECT_EQ(Active(), a->m_hWnd);
    a->ShowWindow(SW_MINIMIZE);
    EXPECT_EQ(Corners(InClient(a)), Corners(RECT{160, area.bottom - 24, 320, area.bottom}));
    b->ShowWindow(SW_RESTORE);
    EXPECT_FALSE(b->IsIconic());
}

TEST_F(MdiTest, TileSharesTheClientAmongTheChildrenActiveFirst)
{
    Child* a = Open("a");
    Child* b = Open("b");
    const RECT area = ClientArea();
    // Vertical tiling sets the children side by side and horizontal tiling stacks them. The active
    // child b takes the first place in both.
    frame->MDITile(MDITILE_VERTICAL);
    EXPECT_EQ(Corners(InClient(b)), Corners(RECT{0, 0, area.right / 2, area.bottom}));
    EXPECT_EQ(Corners(InClient(a)), Corners(RECT{area.right / 2, 0, area.right, area.bottom}));
    frame->MDITile(MDITILE_HORIZONTAL);
    EXPECT_EQ(Corners(InClient(b)), Corners(RECT{0, 0, area.right, area.bottom / 2}));
    EXPECT_EQ(Corners(InClient(a)), Corners(RECT{0, area.bottom / 2, area.right, area.bottom}));

    // Disabled children can be left where they are.
    Child* c = Open("c");
    const RECT cBefore = InClient(c);
    // c is the active child and would come first, so its unchanged place shows that the flag goes
    // before that order.
    c->EnableWindow(FALSE);
    frame->MDITile(MDITILE_VERTICAL | MDITILE_SKIPDISABLED);
    EXPECT_EQ(Corners(InClient(c)), Corners(cBefore));
}

TEST_F(MdiTest, CascadeLeavesEveryCaptionShowingWithTheActiveChildInFront)
{
    Child* a = Open("a");
    Child* b = Open("b");
    // Opened at a place and size of its own, so the cascade has to change both.
    Child* c = Open("c", WS_CHILD | WS_VISIBLE | WS_OVERLAPPEDWINDOW, RECT{300, 300, 400, 400});
    frame->MDICascade();
    const int step = CascadeStep();
    const RECT area = ClientArea();
    // The third child starts two steps in, so a size two steps smaller than the client makes it
    // end exactly at the right and bottom edges.
    const int w = area.right - 2 * step, h = area.bottom - 2 * step;
    EXPECT_EQ(Corners(InClient(a)), Corners(RECT{0, 0, w, h}));
    EXPECT_EQ(Corners(InClient(b)), Corners(RECT{step, step, step + w, step + h}));
    EXPECT_EQ(Corners(InClient(c)), Corners(RECT{2 * step, 2 * step, 2 * step + w, 2 * step + h}));
    EXPECT_EQ(Active(), c->m_hWnd);
}

TEST_F(MdiTest, DestroyingTheActiveChildActivatesTheNextAndDeletesItsObject)
{
    Child* a = Open("a");
    Child* b = Open("b");
    b->MDIDestroy();
    // The object is gone as soon as the call returns, without pumping messages, and b must not be
    // used again.
    EXPECT_EQ(g_deleted, 1);
    EXPECT_EQ(Active(), a->m_hWnd);
    a->DestroyWindow();
    EXPECT_EQ(g_deleted, 2);
    EXPECT_EQ(Active(), nullptr);
}

TEST_F(MdiTest, DestroyingTheFrameDeletesEveryFrameObject)
{
    Open("a");
    Open("b");
    DestroyWindow(frameHwnd);
    // Two children and the frame itself, all deleted within the one call.
    EXPECT_EQ(g_deleted, 3);
}

// A bar that claims the top 30 pixels of the frame.
class Bar : public CWnd {
protected:
    // The parameter points to a layout shared by the frame and its bars. A bar places itself in
    // the rectangle that is still free and then cuts its own part off, so whoever comes next sees
    // only the rest.
    LRESULT OnSizeParent(WPARAM, LPARAM lParam)
    {
        auto* layout = reinterpret_cast<SIZEPARENTPARAMS*>(lParam);
        MoveWindow(layout->rect.left, layout->rect.top, layout->rect.right - layout->rect.left, 30);
        // Without this the client would be laid over the bar: its top would be 0 instead of 30.
        layout->rect.top += 30;
        return 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Bar, CWnd)
    ON_MESSAGE(WM_SIZEPARENT, OnSizeParent)
END_MESSAGE_MAP()

TEST_F(MdiTest, BarsTakeTheirRoomBeforeTheClientGetsTheRest)
{
    Bar bar;
    ASSERT_TRUE(bar.Create(nullptr, "bar", WS_CHILD | WS_VISIBLE, RECT{0, 0, 10, 10}, frame, 7000));
    frame->RecalcLayout();
    RECT frameClient, client;
    frame->GetClientRect(&frameClient);
    ::GetWindowRect(frame->m_hWndMDIClient, &client);
    frame->ScreenToClient(&client);
    EXPECT_EQ(Corners(client), Corners(RECT{0, 30, frameClient.right, frameClient.bottom}));
    // The bar is a local object, so its window is destroyed here, before the object goes and while
    // the frame still exists.
    bar.DestroyWindow();
}

struct TileCase {
    int count;
    bool horizontal;
    std::vector<RECT> rects;
};

// Children are shared among lanes, rows or columns, and the later lanes take one more when the
// count does not divide. Five in rows make lanes of 1, 2 and 2, with edges at 400 / 3 = 133, 800 /
// 3 = 266 and 400, so the rounding left over goes to the last lane.
TEST(MdiLayoutTest, TilesShareOutEvenlyWithLaterLanesTakingTheExtra)
{
    const RECT area{0, 0, 600, 400};
    const TileCase cases[] = {
        {1, false, {{0, 0, 600, 400}}},
        {2, false, {{0, 0, 300, 400}, {300, 0, 600, 400}}},
        {2, true, {{0, 0, 600, 200}, {0, 200, 600, 400}}},
        {3, false, {{0, 0, 300, 400}, {300, 0, 600, 200}, {300, 200, 600, 400}}},
        {5, true, {{0, 0, 600, 133}, {0, 133, 300, 266}, {300, 133, 600, 266}, {0, 266, 300, 400}, {300, 266, 600, 400}}},
    };
    for (const TileCase& c : cases) {
        const std::vector<RECT> got = TileRects(area, c.count, c.horizontal);
        // Stops the test on a wrong count, because the loop below indexes both lists by the same
        // number.
        ASSERT_EQ(got.size(), c.rects.size()) << c.count;
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(Corners(got[i]), Corners(c.rects[i])) << c.count << (c.horizontal ? " rows" : " columns") << " #" << i;
    }
    EXPECT_TRUE(TileRects(area, 0, false).empty());
}

TEST(MdiLayoutTest, CascadeAndDefaultPlacesStartAgainWhenTheyWouldLeaveTheArea)
{
    const RECT area{0, 0, 400, 300};
    const int step = CascadeStep();
    // Twenty children are more than one run of steps can hold in this area, so some of them must
    // start again from the corner.
    const std::vector<RECT> rects = CascadeRects(area, 20);
    for (const RECT& r : rects) {
        EXPECT_LE(r.right, area.right);
        EXPECT_LE(r.bottom, area.bottom);
    }
    EXPECT_EQ(rects[1].left - rects[0].left, step);
    const RECT first = DefaultChildRect(area, 0);
    // Three quarters of 400 by 300 is 300 by 225.
    EXPECT_EQ(Corners(first), Corners(RECT{0, 0, 300, 225}));
    // The first index whose place is back at the left edge, or -1 if none is. It must be above 1,
    // so that at least one stepped place comes before the restart.
    int wrapped = -1;
    for (int i = 1; i < 20 && wrapped < 0; ++i) {
        if (DefaultChildRect(area, i).left == 0)
            wrapped = i;
    }
    EXPECT_GT(wrapped, 1);
    // The last place before the restart still lies within the area's right edge.
    EXPECT_LE(DefaultChildRect(area, wrapped - 1).right, area.right);
}

}  // namespace
