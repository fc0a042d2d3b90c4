// Fonts: the face substitutions, the height conventions, sizes of the bitmap-only faces, glyph
// masks for code that caches its own glyphs, and requests that are out of range.
#include "gfx/DC.h"
#include "gfx/FontMatch.h"
#include "support/SurfaceCheck.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

// For a path without a slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole
// string is returned.
std::string FileName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

// One request as a client would make it, and the name of the font file that has to come out.
struct FaceCase {
    const char* face;
    BYTE pitchAndFamily;
    bool bold, italic;
    const char* file;
};

class FontSubstitution : public ::testing::TestWithParam<FaceCase> {};

// Runs both lookup steps in order: the face name gives a substitute family, and the family with
// its style gives a file.
TEST_P(FontSubstitution, ResolvesToTheInstalledFile)
{
    const FaceCase& c = GetParam();
    const FaceSubstitute face = SubstituteFace(c.face, c.pitchAndFamily);
    // Bold can come from the request or from the substitute itself, so the two are combined.
    const FontFile file = MatchFontFile(face.family, c.bold || face.bold, c.italic);
    EXPECT_EQ(FileName(file.path), c.file) << c.face;
}

// The rows with an empty face name show that pitchAndFamily then decides: fixed pitch gives the
// monospaced file, variable pitch the proportional one. The expected names need the Liberation and
// DejaVu fonts to be installed.
INSTANTIATE_TEST_SUITE_P(Faces, FontSubstitution,
                         ::testing::Values(FaceCase{"Arial", 0, false, false, "LiberationSans-Regular.ttf"},
                                           FaceCase{"arial", 0, true, false, "LiberationSans-Bold.ttf"},
                                           FaceCase{"Arial", 0, false, true, "LiberationSans-Italic.ttf"},
                                           FaceCase{"Times New Roman", 0, false, false, "LiberationSerif-Regular.ttf"},
                                           FaceCase{"Times New Roman", 0, true, true, "LiberationSerif-BoldItalic.ttf"},
                                           FaceCase{"Courier New", 0, false, false, "LiberationMono-Regular.ttf"},
                                           FaceCase{"MS Sans Serif", 0, false, false, "LiberationSans-Regular.ttf"},
                                           FaceCase{"MS Sans Serif", 0, true, false, "LiberationSans-Bold.ttf"},
                                           FaceCase{"Fixedsys", 0, false, false, "DejaVuSansMono.ttf"},
                                           FaceCase{"", FIXED_PITCH | FF_MODERN, false, false, "DejaVuSansMono.ttf"},
                                           FaceCase{"", VARIABLE_PITCH | FF_SWISS, false, false, "DejaVuSans.ttf"}));

TEST(Font, BitmapOnlyFacesComeInTheirOwnSizes)
{
    const FaceSubstitute face = SubstituteFace("MS Sans Serif", 0);
    EXPECT_EQ(SnapFaceSize(face, 1), 11);   // below the smallest: the smallest
    EXPECT_EQ(SnapFaceSize(face, 12), 11);  // between two: the one below
    EXPECT_EQ(SnapFaceSize(face, 13), 13);
    // Above the largest size the largest is used, so sizes are never scaled up.
    EXPECT_EQ(SnapFaceSize(face, 100), 32);
    // A scalable face keeps the size that was asked for.
    EXPECT_EQ(SnapFaceSize(SubstituteFace("Arial", 0), 12), 12);

    // A point font of one point (as the switch bar asks for) is the 8-point face.
    CFont tiny, eight;
    // CreatePointFont takes tenths of a point. At 96 dots per inch 10 is about 1 pixel and snaps
    // up to 11, while 80 is 10.67, rounds to 11, and so gives the same face.
    tiny.CreatePointFont(10, "MS Sans Serif");
    eight.CreatePointFont(80, "MS Sans Serif");
    TEXTMETRIC a, b;
    ASSERT_TRUE(tiny.GetTextMetrics(&a));
    ASSERT_TRUE(eight.GetTextMetrics(&b));
    EXPECT_EQ(a.tmHeight, b.tmHeight);
    // The cell height includes the internal leading, so it is larger than the character height of
    // 11.
    EXPECT_GE(a.tmHeight, 12);
}

class FontHeight : public ::testing::TestWithParam<int> {};

// For -12, the height without internal leading must be 12; for 30, the full cell of ascent plus
// descent must be 30.
TEST_P(FontHeight, NegativeIsTheCharacterHeightPositiveTheCellHeight)
{
    const int height = GetParam();
    CFont font;
    ASSERT_TRUE(font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
    TEXTMETRIC tm;
    ASSERT_TRUE(font.GetTextMetrics(&tm));
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    if (height < 0)
        EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, -height);
    else
        EXPECT_EQ(tm.tmHeight, height);
    EXPECT_GT(tm.tmAveCharWidth, 0);
    EXPECT_GE(tm.tmMaxCharWidth, tm.tmAveCharWidth);
}

INSTANTIATE_TEST_SUITE_P(Heights, FontHeight, ::testing::Values(-8, -12, -20, -33, 10, 15, 30));

TEST(Font, PointSizesAreAtNinetySixDotsPerInch)
{
    CFont font;
    ASSERT_TRUE(font.CreatePointFont(90, "Arial"));
    LOGFONT lf;
    ASSERT_EQ(font.GetLogFont(&lf), int(sizeof lf));
    // 9 points * 96 / 72 = 12 pixels, stored as negative because point sizes give the character
    // height.
    EXPECT_EQ(lf.lfHeight, -12);
    EXPECT_STREQ(lf.lfFaceName, "Arial");
}

TEST(Font, GlyphMasksAreWhatTheContextDraws)
{
    CFont font;
    // An italic serif face is used because its glyphs can reach outside their own advance, which
    // tests the mask origins.
    font.CreateFont(-20, 0, 0, 0, FW_NORMAL, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
    Surface image(60, 40, RGB(0, 0, 0));
    CDC dc;
    dc.AttachSurface(&image);
    dc.SelectObject(&font);
    // An opaque background would paint over the black and spoil the comparison with the coverage.
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    // The last value is above 127, so it is negative where char is signed and checks that the byte
    // is treated as unsigned.
    for (BYTE ch : {BYTE('A'), BYTE('f'), BYTE(0xC9)}) {
        image.Fill(image.Bounds(), RGB(0, 0, 0));
        dc.TextOut(20, 5, reinterpret_cast<const char*>(&ch), 1);
        GlyphMask mask;
        ASSERT_TRUE(font.GetGlyphMask(ch, &mask));
        // Code that places cached glyphs by their advance must end up where TextOut would.
        EXPECT_EQ(mask.advance, dc.GetTextExtent(reinterpret_cast<const char*>(&ch), 1).cx);
        ASSERT_EQ(mask.coverage.size(), std::size_t(mask.width) * mask.height);
        // White over black leaves exactly the coverage in every channel.
        int covered = 0;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) {
                // Turns an image position into a mask position by removing the text origin (20, 5)
                // and the glyph's own offset. With originX -2, image column 20 is mask column 2.
                const int mx = x - 20 - mask.originX, my = y - 5 - mask.originY;
                const bool inMask = mx >= 0 && my >= 0 && mx < mask.width && my < mask.height;
                // Outside the mask the image must still be black, so a mask that cuts off part of
                // the glyph fails too.
                const BYTE want = inMask ? mask.coverage[std::size_t(my) * mask.width + mx] : 0;
                ASSERT_EQ(GetRValue(image.GetPixel(x, y)), want) << "character " << int(ch) << " at " << x << "," << y;
                covered += want != 0;
            }
        // Without this, an empty mask and an empty drawing would agree and pass.
        EXPECT_GT(covered, 10);
    }
    GlyphMask space;
    ASSERT_TRUE(font.GetGlyphMask(' ', &space));
    EXPECT_GT(space.advance, 0);
    // A space moves the pen forward but has no pixels, so callers must accept a mask of zero area.
    EXPECT_EQ(space.width * space.height, 0);
}

TEST(Font, UnsmoothedFontsDrawWholePixelsOnly)
{
    // Draws the same curved text at the given quality and returns the distinct red levels; black
    // on white gives only 0 and 255 unless edges are smoothed.
    auto levels = [](BYTE quality) {
        CFont font;
        font.CreateFont(-15, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, quality, 0, "Arial");
        Surface image(160, 30, RGB(255, 255, 255));
        CDC dc;
        dc.AttachSurface(&image);
        dc.SelectObject(&font);
        dc.TextOut(2, 2, "Round swirls", 12);
        std::set<int> seen;
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                seen.insert(GetRValue(image.GetPixel(x, y)));
        return seen;
    };
    EXPECT_EQ(levels(NONANTIALIASED_QUALITY), (std::set<int>{0, 255}));
    // Smoothed edges produce many greys in between, and the default quality has to smooth as well.
    EXPECT_GT(levels(DEFAULT_QUALITY).size(), 8u);
    EXPECT_GT(levels(ANTIALIASED_QUALITY).size(), 8u);
}

TEST(Font, BoldDrawsHeavierThanRegular)
{
    // Sums how far each pixel is from white, so partly covered edge pixels count in proportion.
    auto ink = [](int weight) {
        CFont font;
        font.CreateFont(-16, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        Surface image(120, 30, RGB(255, 255, 255));
        CDC dc;
        dc.AttachSurface(&image);
        dc.SelectObject(&font);
        dc.TextOut(2, 2, "Heavy", 5);
        long darkness = 0;  // total coverage
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                darkness += 255 - GetRValue(image.GetPixel(x, y));
        return darkness;
    };
    // Bold must be more than a quarter heavier. Multiplying before dividing matters, since 5 / 4
    // alone is 1 in integers.
    EXPECT_GT(ink(FW_BOLD), ink(FW_NORMAL) * 5 / 4);
}

TEST(Font, OutOfRangeRequestsGiveASoundFont)
{
    // Covers huge requests in both directions, the 0 that leaves the height to the system, and the
    // smallest heights of either sign.
    for (int height : {-100000, 100000, 0, -1, 1}) {
        CFont font;
        ASSERT_TRUE(font.CreateFont(height, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial"));
        TEXTMETRIC tm;
        ASSERT_TRUE(font.GetTextMetrics(&tm));
        EXPECT_GT(tm.tmHeight, 0) << height;
        // Huge requests are held to a limit, which bounds the memory a glyph can take.
        EXPECT_LE(tm.tmHeight, 700) << height;
    }
    // A face that does not exist still draws.
    CFont unknown;
    unknown.CreatePointFont(100, "No Such Face At All");
    Surface image(60, 30, RGB(255, 255, 255));
    CDC dc;
    dc.AttachSurface(&image);
    dc.SelectObject(&unknown);
    dc.TextOut(2, 2, "Text", 4);
    // All pixels minus the white ones leaves those the text touched.
    EXPECT_GT(image.Width() * image.Height() - CountPixels(image, RGB(255, 255, 255)), 0);

    CFont none;
    TEXTMETRIC tm;
    // A font object with nothing created has no metrics to give, and a null LOGFONT is refused.
    EXPECT_FALSE(none.GetTextMetrics(&tm));
    EXPECT_FALSE(none.CreateFontIndirect(nullptr));
}

TEST(Font, StockFontsHaveSaneMetrics)
{
    for (int index : {SYSTEM_FONT, DEFAULT_GUI_FONT, ANSI_VAR_FONT, ANSI_FIXED_FONT, SYSTEM_FIXED_FONT}) {
        CFont font;
        ASSERT_TRUE(font.CreateStockObject(index));
        TEXTMETRIC tm;
        ASSERT_TRUE(font.GetTextMetrics(&tm));
        // Stock fonts take no size from the caller, so only a plausible range is checked.
        EXPECT_GE(tm.tmHeight, 12) << index;
        EXPECT_LE(tm.tmHeight, 20) << index;
    }
    CFont fixed;
    fixed.CreateStockObject(SYSTEM_FIXED_FONT);
    TEXTMETRIC tm;
    fixed.GetTextMetrics(&tm);
    EXPECT_EQ(tm.tmPitchAndFamily & TMPF_FIXED_PITCH, 0);  // the bit is clear for fixed pitch
}

} // namespace
