// Surfaces that hold only some rectangles of their bounds (the picture of a window of which an L
// or a ring shows): they store only those pixels, and drawing, filling and blitting touch only
// them, whatever is drawn over the rest.
#include "gfx/DC.h"
#include "support/SurfaceCheck.h"

#include <gtest/gtest.h>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// An L of a 40 x 30 surface: a strip of 5 rows along the top and one of 4 columns down the left.
Region LShape()
{
    Region l(RECT{0, 0, 40, 5});
    l |= Region(RECT{0, 5, 4, 30});
    return l;
}

// A ring 3 pixels wide round a 40 x 30 surface.
Region Ring()
{
    Region ring(RECT{0, 0, 40, 30});
    ring -= Region(RECT{3, 3, 37, 27});
    return ring;
}

TEST(ShapedSurface, HoldsOnlyItsRectanglesAndDrawingStaysInThem)
{
    struct Case {
        const char* name;
        Region held;
        int pixels;
    };
    const Case cases[] = {
        {"an L", LShape(), 40 * 5 + 4 * 25},
        {"a ring", Ring(), 40 * 30 - 34 * 24},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Surface image(40, 30, c.held, kWhite);
        EXPECT_TRUE(image.IsShaped());
        EXPECT_EQ(image.Width(), 40);
        EXPECT_EQ(image.Height(), 30);
        EXPECT_EQ(image.HeldPixels(), std::size_t(c.pixels));
        EXPECT_EQ(CountPixels(image, kWhite), c.pixels);
        EXPECT_EQ(image.GetPixel(20, 15), CLR_INVALID);

        // Drawn over everything: only what the surface holds takes it, and nothing outside is
        // written (the sanitizer would see a write past the pixels).
        CDC dc;
        dc.AttachSurface(&image, POINT{0, 0});
        dc.FillSolidRect(-5, -5, 50, 40, kRed);
        CPen pen(PS_SOLID, 3, kBlue);
        CPen* old = dc.SelectObject(&pen);
        dc.MoveTo(0, 29);
        dc.LineTo(39, 0);
        dc.SelectObject(old);
        dc.SetTextColor(kBlue);
        dc.TextOut(0, 0, "Held pixels only", 16);
        EXPECT_EQ(CountPixels(image, kWhite), 0);
        EXPECT_EQ(image.GetPixel(20, 15), CLR_INVALID);
        EXPECT_EQ(dc.GetPixel(20, 15), CLR_INVALID);
        EXPECT_EQ(dc.SetPixel(20, 15, kRed), CLR_INVALID);
        dc.DetachSurface();

        image.Fill(RECT{-10, -10, 100, 100}, kWhite);
        EXPECT_EQ(CountPixels(image, kWhite), c.pixels);
    }
}

// Where the context is placed with the picture's corner outside it (a window keeping only a part
// of itself), points map to the right held pixels.
TEST(ShapedSurface, AContextWithAnOriginDrawsWhereItsPointsLie)
{
    Surface image(40, 30, LShape(), kWhite);
    CDC dc;
    dc.AttachSurface(&image, POINT{-10, -10});
    dc.FillSolidRect(12, 12, 3, 3, kRed);    // surface 2..4, 2..4: in the top strip and the left strip
    dc.FillSolidRect(30, 30, 5, 5, kBlue);   // surface 20..24: not held
    EXPECT_EQ(CountPixels(image, kRed), 9);
    EXPECT_EQ(CountPixels(image, kBlue), 0);
    EXPECT_EQ(image.GetPixel(2, 4), kRed);
    EXPECT_EQ(image.GetPixel(3, 6), kWhite);
    EXPECT_EQ(image.GetPixel(1, 7), kWhite);
}

// Blits from a shaped picture copy only what it holds; one within it (a scroll) moves the held
// pixels and leaves the destination's other pixels as they were.
TEST(ShapedSurface, BlitsCopyOnlyWhatTheSourceHolds)
{
    Surface shaped(40, 30, LShape(), kRed);
    CDC source;
    source.AttachSurface(&shaped, POINT{0, 0});

    Surface plain(40, 30, kWhite);
    CDC target;
    target.AttachSurface(&plain, POINT{0, 0});
    ASSERT_TRUE(target.BitBlt(0, 0, 40, 30, &source, 0, 0, SRCCOPY));
    EXPECT_EQ(CountPixels(plain, kRed), 40 * 5 + 4 * 25);
    EXPECT_EQ(plain.GetPixel(20, 15), kWhite);

    // Within itself, up by 10 rows: the left strip's blue rows 10..14 land on the top strip's
    // first 4 columns; the rest of those rows, whose source is not held, keeps its red.
    source.FillSolidRect(0, 10, 4, 5, kBlue);
    ASSERT_TRUE(source.BitBlt(0, 0, 10, 20, &source, 0, 10, SRCCOPY));
    EXPECT_EQ(CountPixels(shaped, kBlue), 4 * 5);
    EXPECT_EQ(CountPixels(shaped, kBlue, RECT{0, 0, 4, 5}), 4 * 5);
    EXPECT_EQ(shaped.GetPixel(5, 0), kRed);
}

}  // namespace
