// Icons and cursors: the built-in pictures exist with sensible hot spots and masks, draw blended
// by their mask, and handles are checked.
#include "gfx/DC.h"
#include "gfx/Icon.h"
#include "support/SurfaceCheck.h"

#include <gtest/gtest.h>

namespace {

// Checks the built-in pictures by properties a redrawn picture would still have, and a picture
// made here by exact colours. The drawing tests fill a Surface with one colour, attach it to a
// CDC, draw, and look at what changed. A mask holds one byte per pixel, row by row, from 0 for
// clear to 255 for opaque. Standard handles are shared and outlive DestroyIcon, while those from
// CreateIconFromImage end with it.
TEST(Icon, EveryStandardCursorHasAPictureAndAHotSpotOnIt)
{
    for (LPCTSTR id : {IDC_ARROW, IDC_IBEAM, IDC_WAIT, IDC_CROSS, IDC_UPARROW, IDC_SIZENWSE, IDC_SIZENESW, IDC_SIZEWE,
                       IDC_SIZENS, IDC_SIZEALL, IDC_NO, IDC_HAND}) {
        const HCURSOR cursor = LoadStandardCursor(id);
        // The ids are small numbers cast to string pointers, so they are printed as numbers;
        // streamed as text they would be read as addresses.
        ASSERT_NE(cursor, nullptr) << reinterpret_cast<uintptr_t>(id);
        EXPECT_EQ(LoadStandardCursor(id), cursor);  // made once
        const auto data = GetIconData(cursor);
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->cursor);
        const Surface& picture = data->image.colour;
        // Guards the mask index below, which is y * width + x.
        ASSERT_TRUE(picture.Contains(data->hotSpot.x, data->hotSpot.y));
        // The hot spot is on the shape or its outline.
        EXPECT_GT(data->image.mask[std::size_t(data->hotSpot.y) * picture.Width() + data->hotSpot.x], 0)
            << reinterpret_cast<uintptr_t>(id);
        // Opaque in places, transparent around it.
        int opaque = 0, clear = 0;
        // Partly transparent values, 1 to 254, count towards neither sum.
        for (BYTE m : data->image.mask) {
            opaque += m == 255;
            clear += m == 0;
        }
        EXPECT_GT(opaque, 15);
        EXPECT_GT(clear, picture.Width() * picture.Height() / 2);
    }
    EXPECT_EQ(LoadStandardCursor(MAKEINTRESOURCE(1)), nullptr);
    EXPECT_EQ(LoadStandardCursor("arrow"), nullptr);
}

TEST(Icon, StandardIconsDrawOnlyWhereTheirMaskIs)
{
    for (LPCTSTR id : {IDI_APPLICATION, IDI_ERROR, IDI_QUESTION, IDI_WARNING, IDI_INFORMATION}) {
        const HICON icon = LoadStandardIcon(id);
        ASSERT_NE(icon, nullptr);
        Surface image(40, 40, RGB(0, 255, 0));
        CDC dc;
        dc.AttachSurface(&image);
        ASSERT_TRUE(dc.DrawIcon(4, 4, icon));
        // A 32-pixel picture drawn at 4 reaches at most 36 on either axis, and its ink must span
        // more than 400 of those pixels.
        const RECT ink = InkBounds(image, RGB(0, 255, 0));
        EXPECT_GE(ink.left, 4);
        EXPECT_GE(ink.top, 4);
        EXPECT_LE(ink.right, 36);
        EXPECT_LE(ink.bottom, 36);
        EXPECT_GT((ink.right - ink.left) * (ink.bottom - ink.top), 20 * 20);
        EXPECT_EQ(image.GetPixel(4, 4), RGB(0, 255, 0)) << "corners are transparent";
        EXPECT_TRUE(DestroyIcon(icon));  // harmless for a standard icon
        EXPECT_TRUE(GetIconData(icon));
    }
}

TEST(Icon, ScaledDrawingKeepsThePictureInItsNewSize)
{
    Surface image(20, 20, RGB(255, 255, 255));
    CDC dc;
    dc.AttachSurface(&image);
    // Drawn at 2 and 16 pixels wide, so no ink may lie beyond 18.
    ASSERT_TRUE(dc.DrawIconEx(2, 2, LoadStandardIcon(IDI_ERROR), 16, 16));
    const RECT ink = InkBounds(image, RGB(255, 255, 255));
    EXPECT_GE(ink.left, 2);
    EXPECT_LE(ink.right, 18);
    EXPECT_GT(ink.right - ink.left, 12);
    // The red disc survives the scaling.
    EXPECT_GT(GetRValue(image.GetPixel(4, 10)), 150);
    EXPECT_LT(GetGValue(image.GetPixel(4, 10)), 100);
}

TEST(Icon, MadeIconsBlendByMaskAndTheirHandlesDieWithThem)
{
    IconImage picture{Surface(2, 1, RGB(255, 0, 0)), {255, 128}};
    const HICON icon = CreateIconFromImage(picture, POINT{0, 0}, false);
    ASSERT_NE(icon, nullptr);
    Surface image(4, 4, RGB(0, 0, 255));
    CDC dc;
    dc.AttachSurface(&image);
    // Only the second pixel lands, at x 0, with mask 128: red gives 255 * 128 / 255 = 128 and the
    // blue beneath keeps 255 * 127 / 255 = 127.
    ASSERT_TRUE(dc.DrawIcon(-1, 0, icon));  // the left pixel falls outside
    EXPECT_EQ(image.GetPixel(0, 0), RGB(128, 0, 127));

    EXPECT_TRUE(DestroyIcon(icon));
    EXPECT_FALSE(DestroyIcon(icon));
    EXPECT_FALSE(dc.DrawIcon(0, 0, icon));
    EXPECT_FALSE(GetIconData(icon));

    // A picture of 2 by 2 needs four mask bytes; with one it is refused.
    IconImage wrongMask{Surface(2, 2), {255}};
    EXPECT_EQ(CreateIconFromImage(wrongMask, POINT{0, 0}, true), nullptr);
}

} // namespace
