// The 24-bit off-screen image: fills cut to the image, inversion, the outside tests and the copy
// of an area to a device.
#include "windows/RgbImage.h"

#include "gfx/DC.h"
#include "gfx/Surface.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

// Small images are filled, inverted or drawn, and the results are read back through GetPixel,
// GetBits or a Surface attached to a CDC. The fill and corner tests are parameterised: a struct
// pairs the input with its expected outcome, and one test body runs for every entry of a table. No
// image is shared; each test builds its own, which starts out black.
constexpr COLORREF kRed = RGB(255, 0, 0);

struct FillCase {
    const char* name;
    int x, y, w, h;
    // Half-open, as the test reads it: right and bottom are the first column and row left
    // unpainted. An all-zero rectangle contains no pixel and so expects a fill without effect.
    RECT filled;
};

class RgbImageFill : public ::testing::TestWithParam<FillCase> {};

TEST_P(RgbImageFill, PaintsOnlyInsideTheImage)
{
    const FillCase& c = GetParam();
    RgbImage image(6, 5);
    image.Fill(c.x, c.y, c.w, c.h, kRed);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool in = x >= c.filled.left && x < c.filled.right && y >= c.filled.top && y < c.filled.bottom;
            ASSERT_EQ(image.GetPixel(x, y), in ? kRed : RGB(0, 0, 0)) << x << "," << y;
        }
}

// In left_top the fill covers x -2 to 1 and y -3 to 1, so columns 0-1 and rows 0-1 remain: {0, 0,
// 2, 2}.
INSTANTIATE_TEST_SUITE_P(Cases, RgbImageFill,
                         ::testing::Values(FillCase{"inside", 1, 1, 2, 3, {1, 1, 3, 4}},
                                           FillCase{"left_top", -2, -3, 4, 5, {0, 0, 2, 2}},
                                           FillCase{"right_bottom", 4, 3, 10, 10, {4, 3, 6, 5}},
                                           FillCase{"everything", -50, -50, 100, 100, {0, 0, 6, 5}},
                                           FillCase{"empty", 2, 2, 0, 3, {0, 0, 0, 0}},
                                           FillCase{"beyond", 6, 0, 3, 3, {0, 0, 0, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(RgbImage, ColourBytesAreBlueGreenRed)
{
    RgbImage image(1, 1);
    image.Fill(0, 0, 1, 1, RGB(1, 2, 3));
    EXPECT_EQ(image.GetBits()[0], 3);
    EXPECT_EQ(image.GetBits()[1], 2);
    EXPECT_EQ(image.GetBits()[2], 1);
}

TEST(RgbImage, RowsArePaddedToFourBytes)
{
    // Three bytes a pixel, rounded up to a multiple of four: 3 gives 4, 12 stays 12, 15 gives 16.
    EXPECT_EQ(RgbImage(1, 1).GetStride(), 4);
    EXPECT_EQ(RgbImage(4, 1).GetStride(), 12);
    EXPECT_EQ(RgbImage(5, 1).GetStride(), 16);
    EXPECT_EQ(RgbImage(-3, 2).GetWidth(), 0);
}

TEST(RgbImage, InvertTurnsEveryByteIncludingThePadding)
{
    RgbImage image(1, 2);
    image.Fill(0, 0, 1, 1, RGB(10, 20, 30));
    image.Invert();
    EXPECT_EQ(image.GetPixel(0, 0), RGB(245, 235, 225));
    EXPECT_EQ(image.GetPixel(0, 1), RGB(255, 255, 255));
    EXPECT_EQ(image.GetBits()[3], 255);  // the fill byte after the first pixel
}

struct OutsideCase {
    int x1, y1, x2, y2;
    bool clippedOut;
};

std::ostream& operator<<(std::ostream& os, const OutsideCase& c)
{
    return os << c.x1 << "," << c.y1 << " - " << c.x2 << "," << c.y2;
}

class RgbImageOutside : public ::testing::TestWithParam<OutsideCase> {};

TEST_P(RgbImageOutside, MatchesTheCorners)
{
    const OutsideCase& c = GetParam();
    RgbImage image(10, 8);
    EXPECT_EQ(image.IsClippedOut(c.x1, c.y1, c.x2, c.y2), c.clippedOut);
    // IsOutside takes a size instead of a second corner: {9, 7, 12, 12} becomes 9, 7 with size 3
    // by 5.
    EXPECT_EQ(image.IsOutside(c.x1, c.y1, c.x2 - c.x1, c.y2 - c.y1), c.clippedOut);
}

// Touching is not overlapping: an area that starts at x 10 or ends at x 0 is outside, while {-5,
// -5, 1, 1} still covers pixel 0,0.
INSTANTIATE_TEST_SUITE_P(Cases, RgbImageOutside,
                         ::testing::Values(OutsideCase{0, 0, 10, 8, false}, OutsideCase{9, 7, 12, 12, false},
                                           OutsideCase{-5, -5, 1, 1, false}, OutsideCase{10, 0, 12, 8, true},
                                           OutsideCase{0, 8, 10, 9, true}, OutsideCase{-5, 0, 0, 8, true},
                                           OutsideCase{0, -5, 10, 0, true}));

TEST(RgbImage, IsOutsideForAnEmptySize)
{
    RgbImage image(10, 8);
    EXPECT_TRUE(image.IsOutside(2, 2, 0, 5));
    EXPECT_TRUE(image.IsOutside(2, 2, 5, -1));
}

TEST(RgbImage, DrawCopiesTheAreaToTheDevice)
{
    RgbImage image(4, 3);
    image.Fill(1, 1, 1, 1, kRed);
    image.Fill(2, 2, 2, 1, RGB(0, 0, 255));
    Surface screen(10, 10, RGB(255, 255, 255));
    CDC dc;
    dc.AttachSurface(&screen);
    // The 3 by 2 area starting at image pixel 1,1 goes to 5,6, so x,y lands at x+4,y+5: the blue
    // run at 2-3,2 appears at 6-7,7.
    image.Draw(&dc, 5, 6, 1, 1, 3, 2);
    EXPECT_EQ(screen.GetPixel(5, 6), kRed);
    EXPECT_EQ(screen.GetPixel(6, 6), RGB(0, 0, 0));
    EXPECT_EQ(screen.GetPixel(6, 7), RGB(0, 0, 255));
    EXPECT_EQ(screen.GetPixel(7, 7), RGB(0, 0, 255));
    EXPECT_EQ(screen.GetPixel(8, 7), RGB(255, 255, 255));
    EXPECT_EQ(screen.GetPixel(5, 8), RGB(255, 255, 255));
    EXPECT_EQ(screen.GetPixel(4, 6), RGB(255, 255, 255));
}

}  // namespace
