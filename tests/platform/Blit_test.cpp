// Blits between device contexts: memory contexts over bitmaps, raster operations, scrolling
// within one image, scaling, and sources that lie partly outside their bitmap.
#include "gfx/DC.h"
#include "support/SurfaceCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks blits by reading pixels back from a 20 by 20 white image. The fixture attaches one
// context to that image and selects a 4 by 4 bitmap into a second, memory context. Tests usually
// paint the memory context, blit to the screen context, then compare the image's pixels, their
// count or the bounds of what is no longer white. Each test gets a fresh fixture, so nothing
// painted carries over.
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);

class BlitTest : public ::testing::Test {
protected:
    BlitTest() : image(20, 20, kWhite)
    {
        screen.AttachSurface(&image);
        memory.CreateCompatibleDC(&screen);
        bitmap.CreateCompatibleBitmap(&screen, 4, 4);
        // Selecting returns the bitmap that was there before, which a later test selects again.
        old = memory.SelectObject(&bitmap);
    }

    // Declared before the contexts so that it is destroyed after them, since screen draws into it
    // by pointer.
    Surface image;
    CDC screen, memory;
    CBitmap bitmap;
    CBitmap* old = nullptr;
};

TEST_F(BlitTest, MemoryContextDrawsIntoItsBitmapAndBlitsClipped)
{
    ASSERT_NE(old, nullptr);
    memory.FillSolidRect(0, 0, 4, 4, kRed);
    memory.SetPixel(1, 3, RGB(0, 0, 255));
    EXPECT_EQ(bitmap.GetSurface()->GetPixel(0, 0), kRed);

    // Only target columns 0 to 1 and rows 17 to 19 lie on the image, so 2 * 3 = 6 pixels arrive.
    // The blue pixel would land at (-1, 20) and is clipped.
    EXPECT_TRUE(screen.BitBlt(-2, 17, 4, 4, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(CRect(InkBounds(image, kWhite)), CRect(0, 17, 2, 20));
    EXPECT_EQ(CountPixels(image, kRed), 6);
    // Here the blue pixel at source (1, 3) lands at (18 + 1, -2 + 3) = (19, 1).
    EXPECT_TRUE(screen.BitBlt(18, -2, 4, 4, &memory, 0, 0, SRCCOPY));
    EXPECT_EQ(image.GetPixel(19, 1), RGB(0, 0, 255));

    BITMAP bm;
    ASSERT_EQ(bitmap.GetBitmap(&bm), int(sizeof bm));
    EXPECT_EQ(bm.bmWidth, 4);
    EXPECT_EQ(bm.bmBitsPixel, 24);
}

TEST_F(BlitTest, SourcePixelsOutsideTheBitmapLeaveTheTargetAsItWas)
{
    memory.FillSolidRect(0, 0, 4, 4, kRed);
    // Source (0, 0) meets target (2, 2), so only the 4 by 4 overlap is painted, up to but not
    // including 6.
    screen.BitBlt(0, 0, 10, 10, &memory, -2, -2, SRCCOPY);
    EXPECT_EQ(CRect(InkBounds(image, kWhite)), CRect(2, 2, 6, 6));
}

struct RopCase {
    const char* name;
    DWORD rop;
    COLORREF result;  // source 0x0F0F0F over target 0x3C3C3C
};

class BlitRop : public BlitTest, public ::testing::WithParamInterface<RopCase> {};

TEST_P(BlitRop, CombinesSourceAndTarget)
{
    memory.FillSolidRect(0, 0, 4, 4, RGB(0x0F, 0x0F, 0x0F));
    screen.FillSolidRect(0, 0, 20, 20, RGB(0x3C, 0x3C, 0x3C));
    EXPECT_TRUE(screen.BitBlt(1, 1, 2, 2, &memory, 0, 0, GetParam().rop));
    EXPECT_EQ(image.GetPixel(1, 1), GetParam().result);
    EXPECT_EQ(image.GetPixel(0, 0), RGB(0x3C, 0x3C, 0x3C));
    EXPECT_EQ(CountPixels(image, GetParam().result, RECT{1, 1, 3, 3}), 4);
}

// The expected values are bitwise per channel: 0x0F and 0x3C give 0x0C with AND, 0x3F with OR and
// 0x33 with XOR. The names become part of the test names, so they must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Operations, BlitRop,
                         ::testing::Values(RopCase{"copy", SRCCOPY, RGB(0x0F, 0x0F, 0x0F)},
                                           RopCase{"and", SRCAND, RGB(0x0C, 0x0C, 0x0C)},
                                           RopCase{"paint", SRCPAINT, RGB(0x3F, 0x3F, 0x3F)},
                                           RopCase{"invert", SRCINVERT, RGB(0x33, 0x33, 0x33)},
                                           RopCase{"not_source", NOTSRCCOPY, RGB(0xF0, 0xF0, 0xF0)},
                                           RopCase{"invert_target", DSTINVERT, RGB(0xC3, 0xC3, 0xC3)},
                                           RopCase{"black", BLACKNESS, RGB(0, 0, 0)},
                                           RopCase{"white", WHITENESS, RGB(255, 255, 255)}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BlitTest, UnknownOperationsAndMissingSourcesFail)
{
    EXPECT_FALSE(screen.BitBlt(0, 0, 2, 2, &memory, 0, 0, 0x00AA0029));
    EXPECT_FALSE(screen.BitBlt(0, 0, 2, 2, nullptr, 0, 0, SRCCOPY));
    EXPECT_FALSE(screen.StretchBlt(0, 0, -2, 2, &memory, 0, 0, 2, 2, SRCCOPY));
    // All 20 * 20 pixels are still white, so a refused call has drawn nothing.
    EXPECT_EQ(CountPixels(image, kWhite), 400);
}

TEST_F(BlitTest, ScrollingWithinOneImageReadsThePixelsBeforeTheyAreOverwritten)
{
    for (int x = 0; x < 20; ++x)
        screen.FillSolidRect(x, 0, 1, 20, RGB(x * 10, 0, 0));
    // Column 5 takes 60 from column 6. Copying in place from right to left would instead smear
    // column 19 across the image.
    screen.BitBlt(0, 0, 19, 20, &screen, 1, 0, SRCCOPY);  // left by one
    for (int x = 0; x < 19; ++x)
        EXPECT_EQ(image.GetPixel(x, 5), RGB((x + 1) * 10, 0, 0)) << x;
    // The opposite direction needs the opposite copy order, so a fixed order would fail one of the
    // two blits.
    screen.BitBlt(1, 0, 19, 20, &screen, 0, 0, SRCCOPY);  // and back right
    for (int x = 2; x < 20; ++x)
        EXPECT_EQ(image.GetPixel(x, 5), RGB(x * 10, 0, 0)) << x;
}

TEST_F(BlitTest, StretchRepeatsEachPixel)
{
    memory.FillSolidRect(0, 0, 2, 4, kRed);
    memory.FillSolidRect(2, 0, 2, 4, RGB(0, 0, 255));
    // Each source pixel becomes 4 wide and 2 high, so the two red columns fill columns 0 to 7 over
    // 8 rows.
    screen.StretchBlt(0, 0, 16, 8, &memory, 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(CountPixels(image, kRed), 8 * 8);
    EXPECT_EQ(image.GetPixel(7, 7), kRed);
    EXPECT_EQ(image.GetPixel(8, 0), RGB(0, 0, 255));
}

TEST_F(BlitTest, TheSelectedBitmapOutlivesItsObject)
{
    {
        CBitmap temporary;
        temporary.CreateCompatibleBitmap(&screen, 3, 3);
        memory.SelectObject(&temporary);
    }
    memory.FillSolidRect(0, 0, 3, 3, kRed);  // still draws into it
    screen.BitBlt(0, 0, 3, 3, &memory, 0, 0, SRCCOPY);
    EXPECT_EQ(CountPixels(image, kRed), 9);
    memory.SelectObject(old);
    EXPECT_EQ(memory.GetCurrentBitmap()->GetSurface()->Width(), 1);  // the first, 1 x 1, bitmap
}

TEST_F(BlitTest, OnlyMemoryContextsTakeBitmaps)
{
    EXPECT_EQ(screen.SelectObject(&bitmap), nullptr);
    CBitmap empty;
    EXPECT_EQ(memory.SelectObject(&empty), nullptr);
    EXPECT_FALSE(empty.CreateCompatibleBitmap(&screen, 0, 5));
    EXPECT_FALSE(empty.CreateCompatibleBitmap(&screen, 100000, 5));
    EXPECT_EQ(empty.GetSurface(), nullptr);
}

} // namespace
