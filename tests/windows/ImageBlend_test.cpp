// Copies and blends between the off-screen images: each operation cut on every side, and the
// blend rules on single pixels.
#include "windows/AlphaImage.h"
#include "windows/MaskImage.h"
#include "windows/RgbImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

// RGB() leaves the top byte zero, so this all-ones value can't be a real colour. DrawColoured
// takes it to mean that side of the mask paints nothing.
constexpr COLORREF kNone = COLORREF(-1);
// The source is smaller than the destination both ways, so it can lie wholly inside or hang over
// any edge. The rectangles in kClipCases are worked out from these four sizes and must change with
// them.
constexpr int kDestW = 8, kDestH = 6, kSrcW = 4, kSrcH = 3;

// The destination's own colour everywhere, so that a write shows.
constexpr BYTE kDest = 40;

// A distinct value per source pixel, so that a shifted copy shows.
BYTE SourceValue(int x, int y) { return BYTE(100 + 10 * y + x); }

// x to h are passed to the drawing calls in this order: destination position, source offset, size.
// An empty dest rectangle means that nothing may be written.
struct ClipCase {
    const char* name;
    int x, y, sx, sy, w, h;
    RECT dest;       // the destination pixels written
    POINT source;    // the source pixel that lands on dest's top-left corner
};

// GoogleTest prints parameters through this, so a failure shows the case's name instead of raw
// bytes.
std::ostream& operator<<(std::ostream& os, const ClipCase& c) { return os << c.name; }

// In "beyond_every_side" the 4x3 source placed at (-3, -1) covers columns -3 to 0 and rows -1 to
// 1. Only column 0 and rows 0 to 1 are visible, and they start at source pixel (3, 1). A negative
// source offset moves the written area instead: with sx = -1 the first column has no source, so
// drawing at x = 2 begins at 3. In "huge_offsets" x + w doesn't fit in an int, and still nothing
// may be drawn.
const ClipCase kClipCases[] = {
    {"inside", 2, 1, 0, 0, 4, 3, {2, 1, 6, 4}, {0, 0}},
    {"part_of_source", 3, 2, 1, 1, 2, 2, {3, 2, 5, 4}, {1, 1}},
    {"left", -2, 1, 0, 0, 4, 3, {0, 1, 2, 4}, {2, 0}},
    {"top", 1, -2, 0, 0, 4, 3, {1, 0, 5, 1}, {0, 2}},
    {"right", 6, 0, 0, 0, 4, 3, {6, 0, 8, 3}, {0, 0}},
    {"bottom", 0, 4, 0, 0, 4, 3, {0, 4, 4, 6}, {0, 0}},
    {"source_left_of_image", 2, 2, -1, 0, 4, 3, {3, 2, 6, 5}, {0, 0}},
    {"source_above_image", 2, 2, 0, -2, 4, 3, {2, 4, 6, 5}, {0, 0}},
    {"larger_than_source", 1, 1, 0, 0, 50, 50, {1, 1, 5, 4}, {0, 0}},
    {"beyond_every_side", -3, -1, 0, 0, 100, 100, {0, 0, 1, 2}, {3, 1}},
    {"all_outside_right", 9, 0, 0, 0, 4, 3, {0, 0, 0, 0}, {0, 0}},
    {"all_outside_left", -4, 0, 0, 0, 4, 3, {0, 0, 0, 0}, {0, 0}},
    {"source_past_its_end", 0, 0, 4, 0, 4, 3, {0, 0, 0, 0}, {0, 0}},
    {"negative_size", 2, 2, 0, 0, -3, 2, {0, 0, 0, 0}, {0, 0}},
    {"huge_offsets", 0x7FFFFFF0, 0x7FFFFFF0, 0, 0, 0x7FFFFFFF, 0x7FFFFFFF, {0, 0, 0, 0}, {0, 0}},
};

// How each operation turns a source value and the destination's value into a pixel.
struct Operation {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores.
    const char* name;
    // Draws the case's rectangle from a source whose every pixel holds SourceValue.
    std::function<void(RgbImage&, const ClipCase&)> draw;
    std::function<BYTE(BYTE source, BYTE dest)> expect;
};

// Each test gets a fresh grey destination. Equal channels let one expected byte describe a whole
// pixel.
struct FilledDest : RgbImage {
    FilledDest() : RgbImage(kDestW, kDestH) { Fill(0, 0, kDestW, kDestH, RGB(kDest, kDest, kDest)); }
};

// Grey SourceValue pixels, each with that alpha.
AlphaImage AlphaSource(BYTE alpha)
{
    AlphaImage source(kSrcW, kSrcH);
    for (int y = 0; y < kSrcH; ++y)
        for (int x = 0; x < kSrcW; ++x) {
            // Four bytes per pixel with alpha first, and rows packed without padding. The colour
            // bytes are not premultiplied; the blend itself applies the alpha.
            BYTE* p = source.GetBits() + (y * kSrcW + x) * 4;
            p[0] = alpha;
            p[1] = p[2] = p[3] = SourceValue(x, y);
        }
    return source;
}

// The weights add up to 256 and the shift drops the fraction. For the first source pixel, value
// 100, DrawOnto gives (192 * 100 + 64 * 40) >> 8 = 85. DrawOntoInverse with alpha 64 weighs the
// source by 256 - 64 = 192 and gets 85 too. The mask operation uses 100 as coverage: (100 * 250 +
// 156 * 40) >> 8 = 122.
const Operation kOperations[] = {
    {"RgbBlit",
     [](RgbImage& dest, const ClipCase& c) {
         RgbImage source(kSrcW, kSrcH);
         for (int y = 0; y < kSrcH; ++y)
             for (int x = 0; x < kSrcW; ++x)
                 source.Fill(x, y, 1, 1, RGB(SourceValue(x, y), SourceValue(x, y), SourceValue(x, y)));
         source.Blit(dest, c.x, c.y, c.sx, c.sy, c.w, c.h);
     },
     [](BYTE s, BYTE) { return s; }},
    {"AlphaDrawOnto",
     [](RgbImage& dest, const ClipCase& c) {
         const AlphaImage source = AlphaSource(192);
         source.DrawOnto(dest, c.x, c.y, c.sx, c.sy, c.w, c.h);
     },
     [](BYTE s, BYTE d) { return BYTE((192 * s + 64 * d) >> 8); }},
    {"AlphaDrawOntoInverse",
     [](RgbImage& dest, const ClipCase& c) {
         const AlphaImage source = AlphaSource(64);
         source.DrawOntoInverse(dest, c.x, c.y, c.sx, c.sy, c.w, c.h);
     },
     [](BYTE s, BYTE d) { return BYTE((64 * d + 192 * s) >> 8); }},
    {"MaskDrawColoured",
     [](RgbImage& dest, const ClipCase& c) {
         MaskImage source(kSrcW, kSrcH);
         for (int y = 0; y < kSrcH; ++y)
             for (int x = 0; x < kSrcW; ++x)
                 source.GetBits()[y * kSrcW + x] = SourceValue(x, y);
         // Without a background colour, the uncovered share of each pixel keeps what the
         // destination held.
         source.DrawColoured(dest, c.x, c.y, c.sx, c.sy, c.w, c.h, RGB(250, 250, 250), kNone);
     },
     [](BYTE m, BYTE d) { return BYTE((m * 250 + (256 - m) * d) >> 8); }},
};

// Combine pairs 4 operations with 15 clip cases, which makes 60 tests.
class ClippedDrawing : public ::testing::TestWithParam<std::tuple<Operation, ClipCase>> {};

TEST_P(ClippedDrawing, WritesExactlyTheVisiblePartFromTheRightSourcePixels)
{
    const Operation& op = std::get<0>(GetParam());
    const ClipCase& c = std::get<1>(GetParam());
    FilledDest dest;
    op.draw(dest, c);
    for (int y = 0; y < kDestH; ++y)
        for (int x = 0; x < kDestW; ++x) {
            // right and bottom are exclusive, so an empty rectangle marks no pixel as written and
            // the whole image must still be kDest.
            const bool written = x >= c.dest.left && x < c.dest.right && y >= c.dest.top && y < c.dest.bottom;
            // In "left" the source corner is (2, 0), so destination column 1 expects source column
            // 2 + 1 - 0 = 3.
            const BYTE want = written ? op.expect(SourceValue(c.source.x + x - c.dest.left, c.source.y + y - c.dest.top), kDest)
                                      : kDest;
            // ASSERT ends the test at the first wrong pixel, so one shifted copy doesn't report
            // dozens of them.
            ASSERT_EQ(dest.GetPixel(x, y), RGB(want, want, want)) << "at " << x << "," << y;
        }
}

INSTANTIATE_TEST_SUITE_P(EverySide, ClippedDrawing,
                         ::testing::Combine(::testing::ValuesIn(kOperations), ::testing::ValuesIn(kClipCases)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });

TEST(MaskImage, BlitIsCutToBothMasks)
{
    MaskImage source(3, 2), dest(4, 4);
    for (int i = 0; i < 6; ++i)
        source.GetBits()[i] = BYTE(i + 1);
    source.Blit(dest, -1, 3, 0, 0, 3, 2);
    // The source rows are 1 2 3 and 4 5 6. Placed at (-1, 3), the first column falls off the left
    // and the second row below the bottom, which leaves 2 3 at the start of the last row. The
    // zeros also need a new MaskImage to start out cleared.
    const BYTE want[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 3, 0, 0};
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(dest.GetBits()[i], want[i]) << i;
}

// One pixel through each blend rule, with the numbers worked out by hand.
struct BlendCase {
    const char* name;
    int coverage;  // the alpha or mask byte
    COLORREF foreground, background;  // DrawColoured only
    BYTE source, dest, expected;
};

std::ostream& operator<<(std::ostream& os, const BlendCase& c) { return os << c.name; }

// The bool picks DrawOntoInverse over DrawOnto.
class AlphaRule : public ::testing::TestWithParam<std::tuple<bool, BlendCase>> {};

TEST_P(AlphaRule, BlendsEachChannel)
{
    const auto& [inverse, c] = GetParam();
    RgbImage dest(1, 1);
    dest.Fill(0, 0, 1, 1, RGB(c.dest, c.dest, c.dest));
    AlphaImage pixel(1, 1);
    pixel.GetBits()[0] = BYTE(c.coverage);
    pixel.GetBits()[1] = pixel.GetBits()[2] = pixel.GetBits()[3] = c.source;
    if (inverse)
        pixel.DrawOntoInverse(dest, 0, 0, 0, 0, 1, 1);
    else
        pixel.DrawOnto(dest, 0, 0, 0, 0, 1, 1);
    EXPECT_EQ(dest.GetPixel(0, 0), RGB(c.expected, c.expected, c.expected));
}

// Alpha 255 is not a full copy, as the divisor is 256: (255 * 200 + 1 * 0) >> 8 = 199. Inverse
// with alpha 0 does reach the source value, since its weight is then 256: (256 * 200) >> 8 = 200.
INSTANTIATE_TEST_SUITE_P(
    Onto, AlphaRule,
    ::testing::Values(std::make_tuple(false, BlendCase{"clear", 0, 0, 0, 200, 100, 100}),
                      std::make_tuple(false, BlendCase{"half", 128, 0, 0, 200, 100, 150}),
                      std::make_tuple(false, BlendCase{"opaque", 255, 0, 0, 200, 0, 199}),
                      std::make_tuple(true, BlendCase{"inverse_clear", 0, 0, 0, 200, 100, 200}),
                      std::make_tuple(true, BlendCase{"inverse_half", 128, 0, 0, 200, 100, 150}),
                      std::make_tuple(true, BlendCase{"inverse_opaque", 255, 0, 0, 200, 100, 100})),
    [](const auto& info) { return std::string(std::get<1>(info.param).name); });

class MaskRule : public ::testing::TestWithParam<BlendCase> {};

TEST_P(MaskRule, BlendsEachChannel)
{
    const BlendCase& c = GetParam();
    RgbImage dest(1, 1);
    dest.Fill(0, 0, 1, 1, RGB(c.dest, c.dest, c.dest));
    MaskImage mask(1, 1);
    mask.GetBits()[0] = BYTE(c.coverage);
    mask.DrawColoured(dest, 0, 0, 0, 0, 1, 1, c.foreground, c.background);
    EXPECT_EQ(dest.GetPixel(0, 0), RGB(c.expected, c.expected, c.expected));
}

// With both colours the old pixel plays no part: (64 * 200 + 192 * 40) >> 8 = 80. A background
// alone is weighted by 255 - coverage, not 256 - coverage, so "background_uncovered" gives (255 *
// 200 + 1 * 100) >> 8 = 199 and not 200.
INSTANTIATE_TEST_SUITE_P(
    Coloured, MaskRule,
    ::testing::Values(BlendCase{"foreground_full", 255, RGB(200, 200, 200), kNone, 0, 100, 199},
                      BlendCase{"foreground_none", 0, RGB(200, 200, 200), kNone, 0, 100, 100},
                      BlendCase{"both", 64, RGB(200, 200, 200), RGB(40, 40, 40), 0, 100, 80},
                      BlendCase{"both_full", 255, RGB(200, 200, 200), RGB(40, 40, 40), 0, 100, 199},
                      BlendCase{"background_uncovered", 0, kNone, RGB(200, 200, 200), 0, 100, 199},
                      BlendCase{"background_covered", 255, kNone, RGB(200, 200, 200), 0, 100, 100},
                      BlendCase{"no_colours", 255, kNone, kNone, 0, 100, 100}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskImage, ColoursKeepTheirChannels)
{
    RgbImage dest(1, 1);
    MaskImage mask(1, 1);
    mask.GetBits()[0] = 255;
    mask.DrawColoured(dest, 0, 0, 0, 0, 1, 1, RGB(255, 0, 0), kNone);
    // 255 * 255 >> 8 = 254. If the channels were swapped, this value would turn up in byte 0.
    EXPECT_EQ(dest.GetBits()[2], 254);  // red is the third byte of a pixel
    EXPECT_EQ(dest.GetBits()[0], 0);
}

}  // namespace
