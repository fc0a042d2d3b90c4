// Regions: set operations on rectangles, kept in one canonical form.
#include "gfx/Region.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Brute-force membership of a combination, for comparison.
bool Inside(const RECT& a, const RECT& b, int mode, int x, int y)
{
    // Right and bottom edges are exclusive: {0, 0, 10, 10} holds x = 9 but not x = 10.
    auto in = [](const RECT& r, int px, int py) { return px >= r.left && px < r.right && py >= r.top && py < r.bottom; };
    const bool ia = in(a, x, y), ib = in(b, x, y);
    switch (mode) {
    case RGN_AND: return ia && ib;
    case RGN_OR: return ia || ib;
    case RGN_XOR: return ia != ib;
    // The one operation here in which the order of the operands matters.
    case RGN_DIFF: return ia && !ib;
    default: return ia;
    }
}

struct CombineCase {
    // Becomes part of the test's name, so it must be unique and made of letters, digits and
    // underscores.
    const char* name;
    RECT a, b;
    int mode;
};

class RegionCombine : public ::testing::TestWithParam<CombineCase> {};

TEST_P(RegionCombine, HoldsExactlyThePixelsOfTheOperation)
{
    const CombineCase& c = GetParam();
    const Region r = Region::Combine(Region(c.a), Region(c.b), c.mode);
    // The grid reaches past the edges of every non-empty result, so pixels wrongly added just
    // outside show up as well.
    for (int y = -2; y < 24; ++y)
        for (int x = -2; x < 24; ++x)
            ASSERT_EQ(r.Contains(x, y), Inside(c.a, c.b, c.mode, x, y)) << "at " << x << "," << y;
    // The rectangles it reports are disjoint and cover the same pixels.
    int area = 0;
    for (const RECT& rect : r.Rects())
        area += (rect.right - rect.left) * (rect.bottom - rect.top);
    int count = 0;
    for (int y = -2; y < 24; ++y)
        for (int x = -2; x < 24; ++x)
            count += r.Contains(x, y);
    // Overlapping rectangles would be counted twice in the area. For "or" the union has 100 + 100
    // - 25 = 175 pixels, while the two input rectangles reported as they are would sum to 200.
    EXPECT_EQ(area, count);
    // It covers a rectangle exactly when it holds each of its pixels.
    for (int top : {-1, 0, 4, 5, 9, 12})
        for (int height : {1, 3, 6, 11, 16})
            for (int left : {-1, 0, 4, 5, 10, 12})
                for (int width : {1, 5, 10, 15}) {
                    // For "or", the 10 by 6 probe at (5, 5) lies wholly in the second square and
                    // is covered; the same size at (4, 4) is not, since (12, 4) is in neither
                    // square. Probes can reach past the grid above, so their pixels are asked for
                    // one by one.
                    const RECT probe{left, top, left + width, top + height};
                    bool all = true;
                    for (int y = probe.top; y < probe.bottom; ++y)
                        for (int x = probe.left; x < probe.right; ++x)
                            all = all && r.Contains(x, y);
                    ASSERT_EQ(r.Covers(probe), all) << "probe " << left << "," << top << " " << width << "x" << height;
                }
}

// "touching" and "apart" differ by a gap of two columns: a probe from x = 5 to 15 is covered in
// the first and not in the second. "hole" leaves a ring of 400 - 100 = 300 pixels, and
// "disjoint_and" and "same_xor" leave nothing.
INSTANTIATE_TEST_SUITE_P(Cases, RegionCombine,
                         ::testing::Values(CombineCase{"and", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_AND},
                                           CombineCase{"or", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_OR},
                                           CombineCase{"xor", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_XOR},
                                           CombineCase{"diff", {0, 0, 10, 10}, {5, 5, 15, 15}, RGN_DIFF},
                                           CombineCase{"hole", {0, 0, 20, 20}, {5, 5, 15, 15}, RGN_DIFF},  // a hole
                                           CombineCase{"apart", {0, 0, 10, 10}, {12, 0, 20, 10}, RGN_OR},   // apart
                                           CombineCase{"touching", {0, 0, 10, 10}, {10, 0, 20, 10}, RGN_OR},   // touching
                                           CombineCase{"disjoint_and", {0, 0, 10, 10}, {20, 20, 30, 30}, RGN_AND},  // no overlap
                                           CombineCase{"same_xor", {0, 0, 10, 10}, {0, 0, 10, 10}, RGN_XOR}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Region, EqualAreasCompareEqualHoweverTheyWereBuilt)
{
    // One square cut in two ways, at x = 5 and at y = 4. Equality can hold only if the pieces are
    // merged into the same form.
    Region left = Region::Combine(Region(RECT{0, 0, 5, 10}), Region(RECT{5, 0, 10, 10}), RGN_OR);
    Region stacked = Region::Combine(Region(RECT{0, 0, 10, 4}), Region(RECT{0, 4, 10, 10}), RGN_OR);
    EXPECT_EQ(left, Region(RECT{0, 0, 10, 10}));
    EXPECT_EQ(stacked, Region(RECT{0, 0, 10, 10}));
    EXPECT_EQ(left.Complexity(), SIMPLEREGION);
}

TEST(Region, EveryRegionCoversAnEmptyRectangle)
{
    EXPECT_TRUE(Region().Covers(RECT{3, 3, 3, 9}));
    EXPECT_FALSE(Region().Covers(RECT{3, 3, 4, 4}));
    // Bands that meet hold a rectangle across their edge; a gap between them does not.
    const Region stacked = Region::Combine(Region(RECT{0, 0, 10, 4}), Region(RECT{2, 4, 8, 10}), RGN_OR);
    // Columns 2 to 7 are in both bands, so the probe may cross y = 4. The next probe adds column
    // 1, which the lower band lacks.
    EXPECT_TRUE(stacked.Covers(RECT{2, 0, 8, 10}));
    EXPECT_FALSE(stacked.Covers(RECT{1, 0, 8, 10}));
    const Region gap = Region::Combine(Region(RECT{0, 0, 10, 4}), Region(RECT{0, 5, 10, 10}), RGN_OR);
    // Row 4 belongs to neither rectangle, and the probe spans rows 3 to 5.
    EXPECT_FALSE(gap.Covers(RECT{0, 3, 10, 6}));
}

TEST(Region, EmptyRectanglesMakeEmptyRegions)
{
    EXPECT_TRUE(Region(RECT{5, 5, 5, 10}).IsEmpty());
    // A right edge left of the left edge counts as empty; the edges are not swapped.
    EXPECT_TRUE(Region(RECT{5, 5, 2, 10}).IsEmpty());
    EXPECT_EQ(Region().Complexity(), NULLREGION);
    const RECT none = Region().Bounds();
    EXPECT_EQ(none.right - none.left, 0);
}

TEST(Region, BoundsIntersectsAndOffset)
{
    Region r = Region::Combine(Region(RECT{0, 0, 4, 4}), Region(RECT{10, 6, 12, 9}), RGN_OR);
    EXPECT_EQ(r.Complexity(), COMPLEXREGION);
    const RECT b = r.Bounds();
    EXPECT_EQ(b.left, 0);
    EXPECT_EQ(b.top, 0);
    EXPECT_EQ(b.right, 12);
    EXPECT_EQ(b.bottom, 9);
    // This probe lies inside the bounds but meets neither rectangle, so testing against the bounds
    // alone would give the wrong answer.
    EXPECT_FALSE(r.Intersects(RECT{5, 0, 9, 9}));
    // The overlap is the single pixel (11, 8), the last one of the second rectangle.
    EXPECT_TRUE(r.Intersects(RECT{11, 8, 20, 20}));
    // Moves the second rectangle to {0, 0, 2, 3} and the first to {-10, -6, -6, -2}. That makes
    // (2, 3) the exclusive corner, just outside.
    r.Offset(-10, -6);
    EXPECT_TRUE(r.Contains(0, 0));
    EXPECT_TRUE(r.Contains(-10, -6));
    EXPECT_FALSE(r.Contains(2, 3));
}

} // namespace
