// Fills, lines, shapes and clipping of a device context over a small image.
#include "gfx/DC.h"
#include "support/SurfaceCheck.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// The context draws straight into a white 20 x 20 image, 400 pixels in all, so stray painting
// shows up as a pixel that is no longer white.
class DCFill : public ::testing::Test {
protected:
    DCFill() : image(20, 20, kWhite) { dc.AttachSurface(&image); }

    // Every pixel inside `inside` has colour, every other pixel is white.
    void ExpectOnly(const RECT& inside, COLORREF colour)
    {
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                // Right and bottom are exclusive, as in Win32 rectangles: {0, 2, 4, 6} covers 4 x
                // 4 pixels, and {0, 0, 0, 0} covers none, which demands a wholly white image.
                const bool in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
                ASSERT_EQ(image.GetPixel(x, y), in ? colour : kWhite) << "at " << x << "," << y;
            }
    }

    Surface image;
    CDC dc;
};

struct FillCase {
    const char* name;
    RECT fill;
    RECT expected;  // the part inside the 20 x 20 image
};

class DCFillClipped : public DCFill, public ::testing::WithParamInterface<FillCase> {};

TEST_P(DCFillClipped, PaintsOnlyTheVisiblePart)
{
    dc.FillSolidRect(&GetParam().fill, kRed);
    ExpectOnly(GetParam().expected, kRed);
}

// The inverted case ends left of and above its start. It must paint nothing, not be swapped round
// into a 5 x 5 square.
INSTANTIATE_TEST_SUITE_P(Sides, DCFillClipped,
                         ::testing::Values(FillCase{"left", {-5, 2, 4, 6}, {0, 2, 4, 6}},
                                           FillCase{"top", {3, -7, 8, 2}, {3, 0, 8, 2}},
                                           FillCase{"right", {15, 3, 40, 9}, {15, 3, 20, 9}},
                                           FillCase{"bottom", {1, 17, 6, 25}, {1, 17, 6, 20}},
                                           FillCase{"all", {-100, -100, 100, 100}, {0, 0, 20, 20}},
                                           FillCase{"outside", {25, 25, 30, 30}, {0, 0, 0, 0}},
                                           FillCase{"inverted", {10, 10, 5, 5}, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DCFill, AWindowContextDrawsOnlyInsideItsVisibleArea)
{
    CDC child;
    // The region is given relative to the origin, so (0, 0)-(10, 10) at origin (5, 5) becomes (5,
    // 5)-(15, 15) in the image.
    child.AttachSurface(&image, POINT{5, 5}, Region(RECT{0, 0, 10, 10}));
    child.FillSolidRect(-50, -50, 200, 200, kRed);
    ExpectOnly(RECT{5, 5, 15, 15}, kRed);
    EXPECT_EQ(child.GetPixel(0, 0), kRed);
    // This is image pixel (4, 5), which exists but lies outside the context's visible area, so
    // reading it has to fail like reading off the image.
    EXPECT_EQ(child.GetPixel(-1, 0), CLR_INVALID);
    // Column 10 is the first one past the exclusive right edge; the image pixel behind it, (15,
    // 5), must stay white.
    EXPECT_EQ(child.SetPixel(10, 0, kBlue), CLR_INVALID);
    EXPECT_EQ(image.GetPixel(15, 5), kWhite);
}

struct LineCase {
    const char* name;
    POINT from, to;
    int width;
    int pixels;  // painted pixels expected
};

class DCLine : public DCFill, public ::testing::WithParamInterface<LineCase> {};

// LineTo leaves out the end point: (2, 2) to (7, 2) paints x = 2 to 6, five pixels. The width 3
// line covers 3 rows of 20, so 60. In the far_away_ends case the ends are 4000000000 apart, more
// than a 32-bit int holds, so clipping must not compute that distance in int.
TEST_P(DCLine, IsClippedToTheImageOnEverySide)
{
    const LineCase& c = GetParam();
    CPen pen(PS_SOLID, c.width, kRed);
    dc.SelectObject(&pen);
    dc.MoveTo(c.from);
    EXPECT_TRUE(dc.LineTo(c.to));
    EXPECT_EQ(CountPixels(image, kRed), c.pixels);
    // Red and white together make up the whole image, so a line may not leave blended pixels.
    EXPECT_EQ(CountPixels(image, kWhite), 400 - c.pixels);
    // The current position is the end as it was asked for, not the point where the line was
    // clipped.
    EXPECT_EQ(dc.GetCurrentPosition(), CPoint(c.to));
}

INSTANTIATE_TEST_SUITE_P(Lines, DCLine,
                         ::testing::Values(LineCase{"inside_without_end", {2, 2}, {7, 2}, 1, 5},
                                           LineCase{"through_left_and_right", {-1000, 3}, {1000, 3}, 1, 20},
                                           LineCase{"through_top_and_bottom", {4, -1000}, {4, 1000}, 1, 20},
                                           LineCase{"diagonal_across", {-5, -5}, {25, 25}, 1, 20},
                                           LineCase{"far_away_ends", {-2000000000, 7}, {2000000000, 7}, 1, 20},
                                           LineCase{"wide_across", {-10, 10}, {30, 10}, 3, 60},
                                           LineCase{"wholly_outside", {-10, -3}, {30, -3}, 1, 0},
                                           LineCase{"zero_length", {5, 5}, {5, 5}, 1, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DCFill, ExtremeCoordinatesDrawNothingAndNeverOverflow)
{
    constexpr int kMax = 2147483647, kMin = -2147483647 - 1;
    // The arguments are x, y, width and height, so the right edge x + width would exceed the int
    // range here.
    dc.FillSolidRect(kMax - 5, 0, kMax, 10, kRed);
    dc.FillSolidRect(kMin, kMin, kMax, kMax, kRed);  // ends at (-1, -1)
    dc.Draw3dRect(kMax - 1, kMax - 1, kMax, kMax, kRed, kRed);
    dc.TextOut(kMax - 3, 0, "overflow", -1);
    // The width of this rectangle, kMax - kMin, is 4294967295 and does not fit an int, which
    // centring has to cope with.
    CRect huge(kMin, kMin, kMax, kMax);
    dc.DrawText("centred", -1, &huge, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    dc.SetViewportOrg(kMax, kMax);
    // Origin plus coordinate is already twice kMax before the size is added.
    dc.FillSolidRect(kMax, kMax, 5, 5, kRed);
    dc.SetViewportOrg(0, 0);
    EXPECT_EQ(CountPixels(image, kRed), 0);
    dc.FillSolidRect(kMin, 0, kMax, 20, kRed);  // from far left to x = -1... and nothing visible
    EXPECT_EQ(CountPixels(image, kRed), 0);
    // The right edge is kMin / 2 + kMax = 1073741823, so all columns from 0 to 19 are covered.
    // This keeps the checks above from passing just because large sizes are dropped.
    dc.FillSolidRect(kMin / 2, 0, kMax, 20, kRed);  // reaches across the image
    EXPECT_EQ(CountPixels(image, kRed), 400);
}

TEST_F(DCFill, SelectedClipRegionLimitsDrawingAndNullRemovesIt)
{
    CRgn region;
    region.CreateRectRgn(5, 5, 10, 12);
    EXPECT_EQ(dc.SelectClipRgn(&region), SIMPLEREGION);
    region.SetRectRgn(0, 0, 1, 1);  // the context keeps its own copy
    dc.FillSolidRect(0, 0, 20, 20, kRed);
    ExpectOnly(RECT{5, 5, 10, 12}, kRed);

    dc.SelectClipRgn(nullptr);
    dc.FillSolidRect(0, 0, 20, 20, kBlue);
    EXPECT_EQ(CountPixels(image, kBlue), 400);
}

TEST_F(DCFill, ExcludedRectangleLeavesAHole)
{
    dc.IntersectClipRect(2, 2, 18, 18);
    // A rectangle with a hole is no longer a single rectangle, hence COMPLEXREGION. What remains
    // is 256 - 16 = 240 pixels.
    EXPECT_EQ(dc.ExcludeClipRect(6, 6, 10, 10), COMPLEXREGION);
    dc.FillSolidRect(0, 0, 20, 20, kRed);
    EXPECT_EQ(CountPixels(image, kRed), 16 * 16 - 4 * 4);
    EXPECT_EQ(image.GetPixel(7, 7), kWhite);
    EXPECT_EQ(image.GetPixel(1, 1), kWhite);
    CRect box;
    EXPECT_EQ(dc.GetClipBox(&box), COMPLEXREGION);
    // The clip box is the bounding rectangle of the region, so the hole does not show in it.
    EXPECT_EQ(box, CRect(2, 2, 18, 18));
    EXPECT_FALSE(dc.PtVisible(7, 7));
    // One visible pixel is enough: this rectangle sticks out of the hole in row 5 and column 5,
    // while the next one matches the hole exactly.
    EXPECT_TRUE(dc.RectVisible(CRect(5, 5, 7, 7)));
    EXPECT_FALSE(dc.RectVisible(CRect(6, 6, 10, 10)));
}

TEST_F(DCFill, ViewportOriginMovesDrawingAndClipRectanglesButNotSelectedRegions)
{
    dc.SetViewportOrg(5, 5);
    dc.IntersectClipRect(0, 0, 5, 5);  // logical: the device's (5, 5)-(10, 10)
    // With the origin at (5, 5) this fill covers the whole image, so the result is shaped by the
    // clip alone.
    dc.FillSolidRect(-5, -5, 20, 20, kRed);
    ExpectOnly(RECT{5, 5, 10, 10}, kRed);

    CRgn region;
    region.CreateRectRgn(0, 0, 3, 3);  // device co-ordinates, whatever the origin
    dc.SelectClipRgn(&region);
    dc.FillSolidRect(-5, -5, 20, 20, kBlue);
    // The new region does not touch the old clip at (5, 5)-(10, 10), so these 9 pixels show that
    // selecting a region replaces the clip and does not intersect with it.
    EXPECT_EQ(CountPixels(image, kBlue, RECT{0, 0, 3, 3}), 9);
    // The return value is the origin before the move.
    EXPECT_EQ(dc.OffsetViewportOrg(1, 1), CPoint(5, 5));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(6, 6));
}

TEST_F(DCFill, RestoreDCBringsBackClipColoursAndObjects)
{
    CPen red(PS_SOLID, 1, kRed);
    const int saved = dc.SaveDC();
    dc.SelectObject(&red);
    dc.SetTextColor(kBlue);
    dc.SetViewportOrg(3, 3);
    dc.IntersectClipRect(0, 0, 1, 1);
    ASSERT_TRUE(dc.RestoreDC(saved));

    EXPECT_EQ(dc.GetTextColor(), RGB(0, 0, 0));
    EXPECT_EQ(dc.GetViewportOrg(), CPoint(0, 0));
    dc.MoveTo(0, 0);
    // Twenty black pixels from x = 0 to 19 need all of the state restored: a leftover pen would
    // draw red, a leftover origin would shift the line, and a leftover clip would leave one pixel
    // at most.
    dc.LineTo(20, 0);
    EXPECT_EQ(CountPixels(image, RGB(0, 0, 0)), 20);  // the default black pen, no clip
    EXPECT_FALSE(dc.RestoreDC(saved));                 // that level is gone
}

TEST_F(DCFill, RectangleOutlinesWithThePenAndFillsWithTheBrush)
{
    CPen pen(PS_SOLID, 1, kRed);
    CBrush brush(kBlue);
    dc.SelectObject(&pen);
    dc.SelectObject(&brush);
    dc.Rectangle(2, 2, 8, 6);
    EXPECT_EQ(CRect(InkBounds(image, kWhite)), CRect(2, 2, 8, 6));
    // The shape is 6 wide and 4 high: top and bottom rows give 12 outline pixels, the two rows
    // between give 2 each, and 4 x 2 remain for the brush.
    EXPECT_EQ(CountPixels(image, kRed), 2 * 6 + 2 * 2);
    EXPECT_EQ(CountPixels(image, kBlue), 4 * 2);

    dc.SelectStockObject(NULL_PEN);
    dc.Rectangle(10, 10, 15, 15);  // without an outline: one pixel smaller
    EXPECT_EQ(CountPixels(image, kBlue, RECT{10, 10, 20, 20}), 4 * 4);
}

TEST_F(DCFill, EllipseStaysInsideItsRectangleAndIsFilledInTheMiddle)
{
    CBrush brush(kBlue);
    dc.SelectObject(&brush);
    // The rectangle starts left of the image, so the ellipse is cut there; its centre is at (4,
    // 10), which is why column 4 is probed for the filling and the top of the outline.
    dc.Ellipse(-6, 2, 14, 18);
    const RECT ink = InkBounds(image, kWhite);
    EXPECT_GE(ink.left, 0);
    EXPECT_GE(ink.top, 2);
    EXPECT_LE(ink.right, 14);
    EXPECT_LE(ink.bottom, 18);
    EXPECT_EQ(image.GetPixel(4, 10), kBlue);
    EXPECT_EQ(image.GetPixel(4, 2), RGB(0, 0, 0));   // outline at the top
    EXPECT_EQ(image.GetPixel(13, 2), kWhite);        // corners stay
}

TEST_F(DCFill, FocusRectangleAndInversionUndoThemselves)
{
    dc.FillSolidRect(0, 0, 20, 10, kRed);
    // The comparison needs a separate copy of the pixels, since the image itself goes on changing.
    const Surface before = image;
    dc.DrawFocusRect(CRect(1, 1, 15, 15));
    // Makes sure the first call really drew something; otherwise two calls without effect would
    // pass as undoing each other.
    EXPECT_NE(CountPixels(image, kRed), CountPixels(before, kRed));
    dc.DrawFocusRect(CRect(1, 1, 15, 15));
    dc.InvertRect(CRect(-5, 3, 30, 30));
    dc.InvertRect(CRect(-5, 3, 30, 30));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            ASSERT_EQ(image.GetPixel(x, y), before.GetPixel(x, y));
}

TEST_F(DCFill, SolidFillsAndEdgesLeaveTheirColourAsBackground)
{
    dc.FillSolidRect(0, 0, 2, 2, kRed);
    EXPECT_EQ(dc.GetBkColor(), kRed);
    // The second colour is left as background. It also owns the top right and bottom left corners,
    // so the first colour stops one pixel short of both.
    dc.Draw3dRect(CRect(2, 2, 12, 12), kBlue, RGB(0, 255, 0));
    EXPECT_EQ(dc.GetBkColor(), RGB(0, 255, 0));
    EXPECT_EQ(image.GetPixel(2, 2), kBlue);
    EXPECT_EQ(image.GetPixel(11, 2), RGB(0, 255, 0));
    EXPECT_EQ(image.GetPixel(11, 11), RGB(0, 255, 0));
    EXPECT_EQ(image.GetPixel(2, 11), RGB(0, 255, 0));
    EXPECT_EQ(image.GetPixel(5, 5), kWhite);
}

TEST_F(DCFill, PatternBlitsUseTheSelectedBrush)
{
    CBrush brush(kRed);
    dc.SelectObject(&brush);
    EXPECT_TRUE(dc.PatBlt(-2, -2, 6, 6, PATCOPY));
    ExpectOnly(RECT{0, 0, 4, 4}, kRed);
    // The red brush is still selected, so an all-white result shows that WHITENESS does not use
    // it.
    EXPECT_TRUE(dc.PatBlt(0, 0, 20, 20, WHITENESS));
    EXPECT_EQ(CountPixels(image, kWhite), 400);
    EXPECT_FALSE(dc.PatBlt(0, 0, 20, 20, 0x12345678));
}

TEST_F(DCFill, PaletteIndexColoursResolveThroughTheSelectedPalette)
{
    // LOGPALETTE declares room for one entry; the extra array directly behind it holds the second,
    // so CreatePalette can read both from one block.
    struct {
        LOGPALETTE header;
        PALETTEENTRY more[1];
    } record{{0x300, 2, {{1, 2, 3, 0}}}, {{200, 100, 50, PC_NOCOLLAPSE}}};
    CPalette palette;
    ASSERT_TRUE(palette.CreatePalette(&record.header));
    EXPECT_EQ(palette.GetEntryCount(), 2);
    CPalette* old = dc.SelectPalette(&palette, FALSE);
    ASSERT_NE(old, nullptr);
    EXPECT_EQ(dc.RealizePalette(), 0u);
    // PALETTEINDEX carries an entry number, not a colour, so the same value can paint differently
    // once another palette is selected.
    dc.FillSolidRect(0, 0, 1, 1, PALETTEINDEX(1));
    EXPECT_EQ(image.GetPixel(0, 0), RGB(200, 100, 50));
    // The old palette goes back before the local one is destroyed, as the context outlives it.
    dc.SelectPalette(old, FALSE);
    dc.FillSolidRect(0, 0, 1, 1, PALETTEINDEX(19));  // the default palette's white
    EXPECT_EQ(image.GetPixel(0, 0), kWhite);

    LOGPALETTE empty{0x300, 0, {}};
    CPalette bad;
    EXPECT_FALSE(bad.CreatePalette(&empty));
    EXPECT_FALSE(bad.CreatePalette(nullptr));
}

} // namespace
