// Painting into back buffers and composing top-level windows: invalid regions, clipping of
// children to their parents, frames and their colours, and snapshots.
#include "Framework.h"
#include "display/headless/HeadlessDisplay.h"
#include "support/Pump.h"
#include "support/SurfaceCheck.h"
#include "support/TempDir.h"
#include "ui/Redraw.h"
#include "ui/WindowTable.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace {

HeadlessDisplay& Screen()
{
    return *HeadlessDisplay::Active();
}

const COLORREF kRed = RGB(220, 0, 0);
const COLORREF kBlue = RGB(0, 0, 200);
const COLORREF kGreen = RGB(0, 180, 0);
const COLORREF kGrey = RGB(90, 90, 90);

// Paints its whole client area in one colour, through CPaintDC.
class SolidWnd : public CWnd {
public:
    explicit SolidWnd(COLORREF colour) : colour(colour) {}
    COLORREF colour;
    int paints = 0;
    RECT lastPaint{};
    BOOL lastErase = FALSE;
    bool refuseErase = false;

protected:
    void OnPaint()
    {
        CPaintDC dc(this);
        ++paints;
        lastPaint = dc.m_ps.rcPaint;
        lastErase = dc.m_ps.fErase;
        RECT r;
        GetClientRect(&r);
        dc.FillSolidRect(&r, colour);
    }
    BOOL OnEraseBkgnd(CDC* dc) { return refuseErase ? FALSE : CWnd::OnEraseBkgnd(dc); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SolidWnd, CWnd)
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

class ComposeTest : public ::testing::Test {
protected:
    void SetUp() override { PumpPending(); }
    void TearDown() override { PumpPending(); }
};

TEST_F(ComposeTest, InvalidAreasCollectAsTheirUnionAndOnlyThatIsPainted)
{
    SolidWnd w(kBlue);
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, RECT{0, 0, 200, 100}, nullptr, 0));
    PumpPending();
    ASSERT_EQ(w.paints, 1);

    const RECT first{10, 10, 30, 30}, second{100, 50, 120, 70};
    w.InvalidateRect(&first, FALSE);
    w.InvalidateRect(&second, FALSE);
    CRgn update;
    update.CreateRectRgn(0, 0, 0, 0);
    EXPECT_EQ(w.GetUpdateRgn(&update), COMPLEXREGION);
    EXPECT_TRUE(update.PtInRegion(15, 15));
    EXPECT_TRUE(update.PtInRegion(105, 55));
    EXPECT_FALSE(update.PtInRegion(60, 40));

    w.colour = kRed;
    PumpPending();
    EXPECT_EQ(w.paints, 2);
    EXPECT_EQ(std::vector<LONG>({w.lastPaint.left, w.lastPaint.top, w.lastPaint.right, w.lastPaint.bottom}),
              std::vector<LONG>({10, 10, 120, 70}));
    const Surface image = Screen().Snapshot(w.m_hWnd);
    ASSERT_EQ(image.Width(), 200);
    EXPECT_EQ(CountPixels(image, kRed), 2 * 20 * 20);
    EXPECT_EQ(image.GetPixel(60, 40), kBlue);
    w.DestroyWindow();
}

TEST_F(ComposeTest, AnAreaAddedToThePendingOneLeavesTheirUnion)
{
    struct Case {
        RECT first, second, expected;
    };
    // Inside, reaching past each edge in turn, and the whole window again and again.
    const Case cases[] = {
        {{10, 10, 80, 80}, {20, 20, 30, 30}, {10, 10, 80, 80}},
        {{10, 10, 80, 80}, {5, 20, 30, 30}, {5, 10, 80, 80}},
        {{10, 10, 80, 80}, {20, 5, 30, 30}, {10, 5, 80, 80}},
        {{10, 10, 80, 80}, {20, 20, 90, 30}, {10, 10, 90, 80}},
        {{10, 10, 80, 80}, {20, 20, 30, 95}, {10, 10, 80, 95}},
        {{0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        SolidWnd w(kBlue);
        ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
        w.ValidateRect(nullptr);
        w.InvalidateRect(&c.first, FALSE);
        w.InvalidateRect(&c.second, FALSE);
        RECT r;
        ASSERT_TRUE(w.GetUpdateRect(&r));
        EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}),
                  std::vector<LONG>({c.expected.left, c.expected.top, c.expected.right, c.expected.bottom}));
        CRgn update;
        update.CreateRectRgn(0, 0, 0, 0);
        w.GetUpdateRgn(&update);
        EXPECT_TRUE(update.PtInRegion(c.second.right - 1, c.second.bottom - 1));
        w.DestroyWindow();
    }
}

TEST_F(ComposeTest, ValidatingPartOfTheAreaLeavesTheRest)
{
    SolidWnd w(kBlue);
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP, RECT{0, 0, 100, 100}, nullptr, 0));
    w.Invalidate();
    const RECT left{0, 0, 50, 100};
    w.ValidateRect(&left);
    RECT r;
    ASSERT_TRUE(w.GetUpdateRect(&r));
    EXPECT_EQ(std::vector<LONG>({r.left, r.top, r.right, r.bottom}), std::vector<LONG>({50, 0, 100, 100}));
    w.ValidateRect(nullptr);
    EXPECT_FALSE(w.GetUpdateRect(&r));
    w.DestroyWindow();
}

TEST_F(ComposeTest, ChildrenLieOverTheirParentClippedToItsClientArea)
{
    SolidWnd top(kBlue), box(kGrey), inner(kGreen);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    ASSERT_TRUE(box.Create(nullptr, "box", WS_CHILD | WS_VISIBLE, RECT{50, 50, 150, 150}, &top, 1));
    ASSERT_TRUE(inner.Create(nullptr, "inner", WS_CHILD | WS_VISIBLE, RECT{80, 80, 200, 200}, &box, 2));
    PumpPending();
    Surface image = Screen().Snapshot(top.m_hWnd);
    EXPECT_EQ(image.GetPixel(40, 40), kBlue);
    EXPECT_EQ(image.GetPixel(60, 60), kGrey);
    EXPECT_EQ(image.GetPixel(135, 135), kGreen);
    EXPECT_EQ(image.GetPixel(149, 149), kGreen);
    // The part of inner that reaches past box is cut off.
    EXPECT_EQ(image.GetPixel(160, 160), kBlue);
    EXPECT_EQ(CountPixels(image, kGreen), 20 * 20);

    inner.ShowWindow(SW_HIDE);
    PumpPending();
    EXPECT_EQ(Screen().Snapshot(top.m_hWnd).GetPixel(135, 135), kGrey);

    // Moving a child shows the parent's own picture where it was, without painting the parent.
    const int topPaints = top.paints;
    box.MoveWindow(150, 50, 100, 100);
    PumpPending();
    image = Screen().Snapshot(top.m_hWnd);
    EXPECT_EQ(image.GetPixel(60, 60), kBlue);
    EXPECT_EQ(image.GetPixel(160, 60), kGrey);
    EXPECT_EQ(top.paints, topPaints);
    top.DestroyWindow();
}

// Whether the window keeps a picture of its own.
bool HasPicture(const CWnd& w)
{
    WindowTable& table = WindowTable::Get();
    std::lock_guard lock(table.mutex);
    const WindowRecord* rec = table.FindLive(w.m_hWnd);
    return rec && rec->buffer;
}

// The windows under a maximised one lie wholly behind it: they keep no picture and are not
// painted, and once one shows again it is painted whole. A window only partly behind keeps its own.
TEST_F(ComposeTest, AWindowWhollyBehindASiblingKeepsNoPictureAndIsPaintedWholeWhenItShows)
{
    SolidWnd top(kBlue), below(kGreen), inner(kRed), partly(kRed), cover(kGrey);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    ASSERT_TRUE(below.Create(nullptr, "below", WS_CHILD | WS_VISIBLE, RECT{20, 20, 220, 170}, &top, 1));
    ASSERT_TRUE(inner.Create(nullptr, "inner", WS_CHILD | WS_VISIBLE, RECT{10, 10, 60, 60}, &below, 2));
    ASSERT_TRUE(partly.Create(nullptr, "partly", WS_CHILD | WS_VISIBLE, RECT{240, 20, 290, 70}, &top, 3));
    ASSERT_TRUE(cover.Create(nullptr, "cover", WS_CHILD | WS_VISIBLE, RECT{10, 10, 260, 180}, &top, 4));
    PumpPending();
    EXPECT_FALSE(HasPicture(below));
    EXPECT_FALSE(HasPicture(inner));
    EXPECT_TRUE(HasPicture(partly));
    EXPECT_TRUE(HasPicture(cover));
    Surface image = Screen().Snapshot(top.m_hWnd);
    EXPECT_EQ(image.GetPixel(100, 100), kGrey);
    EXPECT_EQ(image.GetPixel(280, 30), kRed);

    const int paints = below.paints;
    below.Invalidate();
    inner.Invalidate();
    PumpPending();
    EXPECT_EQ(below.paints, paints) << "painted while nothing of it shows";

    cover.ShowWindow(SW_HIDE);
    PumpPending();
    EXPECT_TRUE(HasPicture(below));
    EXPECT_GT(below.paints, paints);
    EXPECT_EQ(below.lastPaint.right - below.lastPaint.left, 200);
    EXPECT_EQ(below.lastPaint.bottom - below.lastPaint.top, 150);
    image = Screen().Snapshot(top.m_hWnd);
    EXPECT_EQ(image.GetPixel(25, 25), kGreen);
    EXPECT_EQ(image.GetPixel(50, 50), kRed);
    EXPECT_EQ(image.GetPixel(210, 160), kGreen);
    top.DestroyWindow();
}

// The size of the picture the window keeps; zero for none.
SIZE PictureSize(const CWnd& w)
{
    WindowTable& table = WindowTable::Get();
    std::lock_guard lock(table.mutex);
    const WindowRecord* rec = table.FindLive(w.m_hWnd);
    return rec && rec->buffer ? SIZE{rec->buffer->Width(), rec->buffer->Height()} : SIZE{0, 0};
}

// Drawn outside a paint: red round `seen`, a point of the window that shows, and blue at 110, 100,
// where it cannot show; then composed.
void DrawOutsidePaint(CWnd& w, POINT seen)
{
    {
        CClientDC dc(&w);
        dc.FillSolidRect(seen.x - 2, seen.y - 2, 5, 5, kRed);
        dc.FillSolidRect(110, 100, 5, 5, kBlue);
    }
    PumpPending();
}

// A window partly behind others keeps a picture of the part that can show: what is drawn there
// shows where it belongs, and what comes out from behind later is painted then. A child wholly
// behind a sibling of its parent keeps none.
TEST_F(ComposeTest, AWindowPartlyBehindOthersKeepsOnlyWhatCanShow)
{
    struct Case {
        const char* name;
        RECT cover;      // over `below`, which lies at 20, 20, 220, 170
        SIZE kept;       // what below keeps of its 200 x 150
        POINT seen;      // a point of below that shows, in its client co-ordinates
    };
    const Case cases[] = {
        {"right part covered", {60, 10, 260, 180}, {40, 150}, {10, 75}},
        {"left part covered", {10, 10, 160, 180}, {60, 150}, {170, 75}},
        {"bottom part covered", {10, 60, 260, 180}, {200, 40}, {100, 10}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidWnd top(kBlue), below(kGreen), inner(kRed), cover(kGrey);
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
        ASSERT_TRUE(below.Create(nullptr, "below", WS_CHILD | WS_VISIBLE, RECT{20, 20, 220, 170}, &top, 1));
        // Inside below's part behind the cover in every case.
        ASSERT_TRUE(inner.Create(nullptr, "inner", WS_CHILD | WS_VISIBLE, RECT{90, 90, 130, 130}, &below, 2));
        ASSERT_TRUE(cover.Create(nullptr, "cover", WS_CHILD | WS_VISIBLE, c.cover, &top, 3));
        PumpPending();
        const SIZE kept = PictureSize(below);
        EXPECT_EQ(kept.cx, c.kept.cx);
        EXPECT_EQ(kept.cy, c.kept.cy);
        EXPECT_FALSE(HasPicture(inner));

        DrawOutsidePaint(below, c.seen);
        Surface image = Screen().Snapshot(top.m_hWnd);
        EXPECT_EQ(image.GetPixel(20 + c.seen.x, 20 + c.seen.y), kRed);
        EXPECT_EQ(image.GetPixel(20 + c.seen.x + 4, 20 + c.seen.y), kGreen);
        EXPECT_EQ(image.GetPixel(20 + 112, 20 + 102), kGrey);

        // Out from behind: painted where it was hidden, inner included.
        const int paints = below.paints;
        cover.ShowWindow(SW_HIDE);
        PumpPending();
        EXPECT_GT(below.paints, paints);
        EXPECT_EQ(PictureSize(below).cx, 200);
        EXPECT_EQ(PictureSize(below).cy, 150);
        image = Screen().Snapshot(top.m_hWnd);
        EXPECT_EQ(CountPixels(image, kGrey), 0);
        EXPECT_EQ(image.GetPixel(20 + c.seen.x, 20 + c.seen.y), kRed) << "the part that showed is not painted again";
        EXPECT_EQ(image.GetPixel(20 + 95, 20 + 95), kRed);
        EXPECT_EQ(image.GetPixel(20 + 85, 20 + 85), kGreen);
        EXPECT_EQ(image.GetPixel(20 + 199, 20 + 149), kGreen);
        top.DestroyWindow();
    }
}

// The pixels the window's picture stores; zero for none.
std::size_t PicturePixels(const CWnd& w)
{
    WindowTable& table = WindowTable::Get();
    std::lock_guard lock(table.mutex);
    const WindowRecord* rec = table.FindLive(w.m_hWnd);
    return rec && rec->buffer ? rec->buffer->HeldPixels() : 0;
}

// A window of which only an L or a ring shows (one under a cascade, a frame round its children)
// keeps a picture of just those strips, not of their bounds; what is drawn there shows, a
// cover that moves has the newly shown strips painted, and one that goes has the rest painted.
TEST_F(ComposeTest, AWindowOfWhichAnLOrARingShowsKeepsOnlyThoseStrips)
{
    struct Case {
        const char* name;
        RECT cover;        // over `below`, which lies at 20, 20, 220, 170
        int kept;          // the pixels below keeps of its 200 x 150
        POINT seen;        // a point of below that shows, in its client co-ordinates
        RECT moved;        // the cover moved: less of below lies behind it
        int keptAfterMove;
    };
    const Case cases[] = {
        {"an L: the lower right covered", {50, 50, 290, 195}, 200 * 30 + 30 * 120, {10, 10},
         {90, 80, 290, 195}, 200 * 60 + 70 * 90},
        {"a ring: the middle covered", {40, 40, 200, 150}, 200 * 150 - 160 * 110, {190, 140},
         {60, 60, 180, 130}, 200 * 150 - 120 * 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SolidWnd top(kBlue), below(kGreen), inner(kRed), cover(kGrey);
        ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
        ASSERT_TRUE(below.Create(nullptr, "below", WS_CHILD | WS_VISIBLE, RECT{20, 20, 220, 170}, &top, 1));
        // Behind the cover in every case, till it goes.
        ASSERT_TRUE(inner.Create(nullptr, "inner", WS_CHILD | WS_VISIBLE, RECT{90, 90, 130, 110}, &below, 2));
        ASSERT_TRUE(cover.Create(nullptr, "cover", WS_CHILD | WS_VISIBLE, c.cover, &top, 3));
        PumpPending();
        EXPECT_EQ(PicturePixels(below), std::size_t(c.kept));
        EXPECT_FALSE(HasPicture(inner));

        DrawOutsidePaint(below, c.seen);
        Surface image = Screen().Snapshot(top.m_hWnd);
        EXPECT_EQ(CountPixels(image, kRed, RECT{20, 20, 220, 170}), 25);
        EXPECT_EQ(image.GetPixel(20 + c.seen.x, 20 + c.seen.y), kRed);
        EXPECT_EQ(image.GetPixel(20 + 112, 20 + 102), kGrey);
        EXPECT_EQ(CountPixels(image, kGreen, RECT{20, 20, 220, 170}), c.kept - 25);

        // Less of it behind the cover: the strips that come out are painted.
        cover.MoveWindow(&c.moved);
        PumpPending();
        EXPECT_EQ(PicturePixels(below), std::size_t(c.keptAfterMove));
        image = Screen().Snapshot(top.m_hWnd);
        EXPECT_EQ(image.GetPixel(20 + c.seen.x, 20 + c.seen.y), kRed) << "the part that showed is not painted again";
        EXPECT_EQ(CountPixels(image, kGreen, RECT{20, 20, 220, 170}) + CountPixels(image, kRed, RECT{20, 20, 220, 170}),
                  c.keptAfterMove);

        // Out from behind: painted where it was hidden, inner included.
        const int paints = below.paints;
        cover.ShowWindow(SW_HIDE);
        PumpPending();
        EXPECT_GT(below.paints, paints);
        EXPECT_EQ(PicturePixels(below), std::size_t(200 * 150));
        image = Screen().Snapshot(top.m_hWnd);
        EXPECT_EQ(CountPixels(image, kGrey), 0);
        EXPECT_EQ(image.GetPixel(20 + c.seen.x, 20 + c.seen.y), kRed);
        EXPECT_EQ(CountPixels(image, kRed, RECT{20 + 90, 20 + 90, 20 + 130, 20 + 110}), 40 * 20);
        EXPECT_EQ(CountPixels(image, kGreen, RECT{20, 20, 220, 170}), 200 * 150 - 40 * 20 - 25);
        top.DestroyWindow();
    }
}

// A window whose own children cover most of it (a frame round its panes) keeps only the strip
// round them; a child that goes has the window's pixels under it painted, not left blank.
TEST_F(ComposeTest, AWindowKeepsNoPixelsUnderItsOwnChildrenAndPaintsThemWhenOneGoes)
{
    SolidWnd top(kBlue), pane(kGreen);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, RECT{10, 10, 290, 190}, &top, 1));
    PumpPending();
    EXPECT_EQ(PicturePixels(top), std::size_t(300 * 200 - 280 * 180));
    Surface image = Screen().Snapshot(top.m_hWnd);
    EXPECT_EQ(CountPixels(image, kGreen), 280 * 180);
    EXPECT_EQ(CountPixels(image, kBlue), 300 * 200 - 280 * 180);

    pane.ShowWindow(SW_HIDE);
    PumpPending();
    EXPECT_EQ(PicturePixels(top), std::size_t(300 * 200));
    image = Screen().Snapshot(top.m_hWnd);
    EXPECT_EQ(CountPixels(image, kBlue), 300 * 200);
    top.DestroyWindow();
}

// The same from its very first paint, before it was ever composed, and from its first paint at a
// new size: a frame shown over its panes never makes a picture of all of itself.
TEST_F(ComposeTest, AWindowPaintedBeforeItIsComposedKeepsOnlyWhatItsChildrenLeave)
{
    SolidWnd top(kBlue), pane(kGreen);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP, RECT{0, 0, 300, 200}, nullptr, 0));
    ASSERT_TRUE(pane.Create(nullptr, "pane", WS_CHILD | WS_VISIBLE, RECT{10, 10, 290, 190}, &top, 1));
    top.ShowWindow(SW_SHOW);
    top.UpdateWindow();
    ASSERT_EQ(top.paints, 1);
    EXPECT_EQ(PicturePixels(top), std::size_t(300 * 200 - 280 * 180));
    PumpPending();
    Surface image = Screen().Snapshot(top.m_hWnd);
    EXPECT_EQ(CountPixels(image, kGreen), 280 * 180);
    EXPECT_EQ(CountPixels(image, kBlue), 300 * 200 - 280 * 180);

    top.MoveWindow(0, 0, 340, 240);
    pane.MoveWindow(10, 10, 320, 220);
    top.UpdateWindow();
    EXPECT_EQ(PicturePixels(top), std::size_t(340 * 240 - 320 * 220));
    PumpPending();
    image = Screen().Snapshot(top.m_hWnd);
    EXPECT_EQ(CountPixels(image, kGreen), 320 * 220);
    EXPECT_EQ(CountPixels(image, kBlue), 340 * 240 - 320 * 220);
    top.DestroyWindow();
}

// A window that kept only a part of itself and is sized (unasked to repaint) and drawn into
// before it is next composed has the rest painted: its picture of that never existed.
TEST_F(ComposeTest, AWindowThatKeptAPartAndIsSizedHasTheRestPainted)
{
    SolidWnd top(kBlue), below(kGreen), cover(kGrey);
    ASSERT_TRUE(top.CreateEx(0, nullptr, "top", WS_POPUP | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    ASSERT_TRUE(below.Create(nullptr, "below", WS_CHILD | WS_VISIBLE, RECT{20, 20, 220, 170}, &top, 1));
    ASSERT_TRUE(cover.Create(nullptr, "cover", WS_CHILD | WS_VISIBLE, RECT{60, 10, 260, 180}, &top, 2));
    PumpPending();
    ASSERT_EQ(PictureSize(below).cx, 40);

    cover.ShowWindow(SW_HIDE);
    below.MoveWindow(20, 20, 210, 150, FALSE);
    {
        // Drawn before the next compose, in the part it kept.
        CClientDC dc(&below);
        dc.FillSolidRect(0, 0, 4, 4, kRed);
    }
    PumpPending();
    const Surface image = Screen().Snapshot(top.m_hWnd);
    EXPECT_EQ(CountPixels(image, kGreen, RECT{20, 20, 230, 170}), 210 * 150 - 4 * 4);
    EXPECT_EQ(CountPixels(image, kRed, RECT{20, 20, 24, 24}), 4 * 4);
    top.DestroyWindow();
}

TEST_F(ComposeTest, TheBackgroundIsErasedUnlessTheWindowDoesItItself)
{
    SolidWnd w(kBlue);
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, RECT{0, 0, 50, 50}, nullptr, 0));
    PumpPending();
    EXPECT_FALSE(w.lastErase);
    w.refuseErase = true;
    w.Invalidate(TRUE);
    PumpPending();
    EXPECT_TRUE(w.lastErase);
    w.DestroyWindow();
}

TEST_F(ComposeTest, DrawingOutsidePaintShowsOnceComposed)
{
    CWnd w;
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, RECT{0, 0, 60, 40}, nullptr, 0));
    PumpPending();
    EXPECT_EQ(Screen().Snapshot(w.m_hWnd).GetPixel(5, 5), GetSysColor(COLOR_WINDOW));
    {
        CClientDC dc(&w);
        dc.FillSolidRect(0, 0, 10, 10, kRed);
    }
    PumpPending();
    EXPECT_EQ(Screen().Snapshot(w.m_hWnd).GetPixel(5, 5), kRed);
    CDC* dc = w.GetDC();
    ASSERT_NE(dc, nullptr);
    dc->FillSolidRect(0, 0, 10, 10, kGreen);
    w.ReleaseDC(dc);
    PumpPending();
    EXPECT_EQ(Screen().Snapshot(w.m_hWnd).GetPixel(5, 5), kGreen);
    w.DestroyWindow();
}

// Pixels of the title strip with the red of white text over the dark caption: full and
// partly covered (smoothed edges, which the classic caption does not have).
std::pair<int, int> TextPixels(const Surface& image, const RECT& strip)
{
    int full = 0, partial = 0;
    for (int y = strip.top; y < strip.bottom; ++y) {
        for (int x = strip.left; x < strip.right; ++x) {
            const int red = GetRValue(image.GetPixel(x, y));
            full += red == 255;
            partial += red > 40 && red < 215;
        }
    }
    return {full, partial};
}

TEST_F(ComposeTest, FramesShowTheirCaptionInTheActivationColoursWithCrispText)
{
    CWnd first, second;
    ASSERT_TRUE(first.CreateEx(0, nullptr, "Kestrin window", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{0, 0, 300, 200}, nullptr, 0));
    PumpPending();
    Surface image = Screen().Snapshot(first.m_hWnd);
    ASSERT_EQ(image.Width(), 300);
    ASSERT_EQ(image.Height(), 200);
    EXPECT_EQ(image.GetPixel(4, 5), GetSysColor(COLOR_ACTIVECAPTION));
    const auto [full, partial] = TextPixels(image, RECT{26, 4, 200, 22});
    EXPECT_GT(full, 20);
    EXPECT_EQ(partial, 0);
    // The close button: face colour with a dark cross.
    EXPECT_GT(CountPixels(image, GetSysColor(COLOR_BTNFACE), RECT{278, 6, 294, 20}), 50);
    EXPECT_GT(CountPixels(image, RGB(0, 0, 0), RECT{278, 6, 294, 20}), 10);

    // A new title shows.
    const int before = TextPixels(Screen().Snapshot(first.m_hWnd), RECT{26, 4, 200, 22}).first;
    first.SetWindowText("K");
    PumpPending();
    EXPECT_LT(TextPixels(Screen().Snapshot(first.m_hWnd), RECT{26, 4, 200, 22}).first, before);
    EXPECT_EQ(Screen().Surfaces().at(first.m_hWnd).title, "K");

    ASSERT_TRUE(second.CreateEx(0, nullptr, "other", WS_OVERLAPPEDWINDOW | WS_VISIBLE, RECT{400, 0, 600, 200}, nullptr, 0));
    PumpPending();
    EXPECT_EQ(Screen().Snapshot(first.m_hWnd).GetPixel(4, 5), GetSysColor(COLOR_INACTIVECAPTION));
    EXPECT_EQ(Screen().Snapshot(second.m_hWnd).GetPixel(4, 5), GetSysColor(COLOR_ACTIVECAPTION));

    first.DestroyWindow();
    second.DestroyWindow();
}

TEST_F(ComposeTest, AWindowOfAnotherThreadShowsWhatItPaintsWhileThisThreadIsBusy)
{
    std::atomic<HWND> theirs{nullptr};
    std::atomic<DWORD> theirThread{0};
    std::thread other([&] {
        SolidWnd w(kGreen);
        w.CreateEx(0, nullptr, "theirs", WS_POPUP | WS_VISIBLE, RECT{500, 500, 540, 540}, nullptr, 0);
        theirThread = GetCurrentThreadId();
        theirs = w.m_hWnd;
        MSG msg;
        while (GetMessage(&msg, nullptr, 0, 0))
            DispatchMessage(&msg);
        w.DestroyWindow();
    });
    // This thread takes no messages while it waits: the other one composes on its own.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    bool shown = false;
    while (!shown && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        const HWND hwnd = theirs.load();
        shown = hwnd && Screen().Snapshot(hwnd).GetPixel(20, 20) == kGreen;
    }
    EXPECT_TRUE(shown) << "reaper: the other thread's window did not show within 10 s";
    while (!theirThread.load())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    PostThreadMessage(theirThread.load(), WM_QUIT, 0, 0);
    other.join();
}

TEST_F(ComposeTest, SnapshotsAreWrittenAsPngFiles)
{
    TempDir dir;
    SolidWnd w(kGreen);
    ASSERT_TRUE(w.CreateEx(0, nullptr, "w", WS_POPUP | WS_VISIBLE, RECT{0, 0, 64, 48}, nullptr, 0));
    PumpPending();
    const std::string path = dir / "w.png";
    CString error;
    ASSERT_TRUE(Screen().SaveSnapshot(w.m_hWnd, path.c_str(), &error)) << error.c_str();
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 24u);
    EXPECT_EQ(bytes.substr(1, 3), "PNG");
    EXPECT_EQ(BYTE(bytes[19]), 64);  // IHDR width, big-endian
    EXPECT_EQ(BYTE(bytes[23]), 48);
    w.DestroyWindow();
    // A window that is gone has no picture to save.
    EXPECT_FALSE(Screen().SaveSnapshot(w.m_hWnd, path.c_str(), &error));
}

}  // namespace

// A window redrawn at once again and again while posted messages wait (a flood of received
// lines) is painted each time, but the screen is brought up to date at most once a frame; with
// nothing waiting, every redraw reaches the screen.
TEST_F(ComposeTest, ARedrawWhileMessagesWaitReachesTheScreenAtMostOnceAFrame)
{
    SolidWnd w(kRed);
    ASSERT_TRUE(w.CreateEx(0, nullptr, "redrawn", WS_POPUP | WS_VISIBLE, RECT{0, 0, 100, 80}, nullptr, 0));
    PumpPending();
    const auto redraw = [&](COLORREF colour) {
        w.colour = colour;
        w.Invalidate(FALSE);
        ::RedrawWindow(w.m_hWnd, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    };
    bool checked = false;
    // Two redraws must come within a frame of each other; a machine too busy for that in one
    // attempt gets another.
    for (int attempt = 0; attempt < 20 && !checked; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        w.PostMessage(WM_USER + 7);
        const int paints = w.paints;
        const auto start = std::chrono::steady_clock::now();
        redraw(kBlue);
        redraw(kGreen);
        const bool withinAFrame = std::chrono::steady_clock::now() - start < std::chrono::milliseconds(12);
        EXPECT_EQ(w.paints, paints + 2);
        if (withinAFrame) {
            EXPECT_EQ(Screen().Snapshot(w.m_hWnd).GetPixel(50, 40), kBlue);
            checked = true;
        }
        MSG msg;
        ASSERT_TRUE(::PeekMessage(&msg, w.m_hWnd, WM_USER + 7, WM_USER + 7, PM_REMOVE));
        // Nothing waits now: the next redraw is shown at once.
        redraw(kGrey);
        EXPECT_EQ(Screen().Snapshot(w.m_hWnd).GetPixel(50, 40), kGrey);
    }
    EXPECT_TRUE(checked) << "no two redraws came within a frame";
    w.DestroyWindow();
}
