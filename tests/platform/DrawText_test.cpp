// DrawText: alignment, line breaks, word wrapping, measuring, prefix underlines, ellipsis and
// clipping, each checked against plain TextOut of what should be shown.
#include "gfx/DC.h"
#include "support/SurfaceCheck.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Checks drawing by making the same picture twice, through DrawText into one surface and through
// plain TextOut into another, then comparing them pixel by pixel. The fixture gives both contexts
// the same font and mode, so a difference can come only from the drawing calls. Expected positions
// are worked out from measured widths and the line height, so they hold for whatever font is
// selected. Tests of measuring and clipping look at returned heights, rectangles and ink instead.
// A test that draws a second picture fills the surfaces with white first.
constexpr COLORREF kWhite = RGB(255, 255, 255);

class DrawTextTest : public ::testing::Test {
protected:
    DrawTextTest() : image(240, 80, kWhite), expected(240, 80, kWhite)
    {
        font.CreateFont(-14, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        // Both contexts must be set up alike: a font or mode set on one alone would make every
        // comparison of text fail.
        for (auto [dc, surface] : {std::pair{&dc, &image}, std::pair{&reference, &expected}}) {
            dc->AttachSurface(surface);
            dc->SelectObject(&font);
            dc->SetBkMode(TRANSPARENT);
        }
        // Read after the font is selected, since the metrics describe the font the context holds
        // at that moment.
        TEXTMETRIC tm;
        dc.GetTextMetrics(&tm);
        lineHeight = tm.tmHeight;
    }

    int Width(const char* text) { return dc.GetTextExtent(text, -1).cx; }

    // ASSERT_EQ returns at the first differing pixel, which keeps the output short. It leaves only
    // this helper, so the calling test still runs its remaining lines.
    void ExpectSameAsReference()
    {
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x)
                ASSERT_EQ(image.GetPixel(x, y), expected.GetPixel(x, y)) << "at " << x << "," << y;
    }

    // Declared before the contexts and so destroyed after them: a context never outlives the
    // surface attached to it.
    Surface image, expected;
    CDC dc, reference;
    CFont font;
    int lineHeight = 0;
};

struct AlignCase {
    const char* name;
    UINT format;
    // Where TextOut must put the text for a 200 x 40 rectangle at (20, 10), given its width w and
    // the line height h.
    int (*x)(int w);
    // Plain function pointers are enough because the lambdas in the table capture nothing; all
    // they need is passed in.
    int (*y)(int h);
};

class DrawTextAlign : public DrawTextTest, public ::testing::WithParamInterface<AlignCase> {};

TEST_P(DrawTextAlign, PlacesTheLineAsTextOutWould)
{
    const AlignCase& c = GetParam();
    CRect rect(20, 10, 220, 50);
    dc.DrawText("Aligned text", -1, &rect, c.format);
    reference.TextOut(c.x(Width("Aligned text")), c.y(lineHeight), "Aligned text", -1);
    ExpectSameAsReference();
}

INSTANTIATE_TEST_SUITE_P(
    Formats, DrawTextAlign,
    ::testing::Values(AlignCase{"left", DT_LEFT, [](int) { return 20; }, [](int) { return 10; }},
                      AlignCase{"centre", DT_CENTER, [](int w) { return 20 + (200 - w) / 2; }, [](int) { return 10; }},
                      AlignCase{"right", DT_RIGHT, [](int w) { return 220 - w; }, [](int) { return 10; }},
                      AlignCase{"vcentre", DT_SINGLELINE | DT_VCENTER, [](int) { return 20; }, [](int h) { return 10 + (40 - h) / 2; }},
                      AlignCase{"bottom_right", DT_SINGLELINE | DT_BOTTOM | DT_RIGHT, [](int w) { return 220 - w; },
                                [](int h) { return 50 - h; }},
                      AlignCase{"vcentre_needs_single_line", DT_VCENTER, [](int) { return 20; }, [](int) { return 10; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawTextTest, CalcRectMeasuresOneLine)
{
    // One pixel in size, so the measured right and bottom edges must come from the text. The top
    // left corner has to stay at (5, 5).
    CRect rect(5, 5, 6, 6);
    const int height = dc.DrawText("Measure me", -1, &rect, DT_SINGLELINE | DT_CALCRECT);
    EXPECT_EQ(height, lineHeight);
    EXPECT_EQ(rect, CRect(5, 5, 5 + Width("Measure me"), 5 + lineHeight));
    EXPECT_EQ(CountPixels(image, kWhite), image.Width() * image.Height());  // measuring draws nothing
}

struct WrapCase {
    const char* name;
    const char* text;
    int width;  // of the rectangle; -1: just wider than the widest expected line
    // The expected lines without their break characters or the blanks lost at a break; their
    // number also gives the expected height.
    std::vector<const char*> lines;
};

class DrawTextWrap : public DrawTextTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(DrawTextWrap, BreaksBetweenWordsAndAtLineEnds)
{
    const WrapCase& c = GetParam();
    int widest = 0;
    for (const char* line : c.lines)
        widest = std::max(widest, Width(line));
    // Two spare pixels let the widest line fit but not another word: "one two" stays on its line
    // because "one two three" is wider than "three four" plus 2.
    const int width = c.width < 0 ? widest + 2 : c.width;
    CRect rect(0, 0, width, 80);
    const int height = dc.DrawText(c.text, -1, &rect, DT_WORDBREAK | DT_CALCRECT);
    EXPECT_EQ(height, lineHeight * int(c.lines.size()));
    // Measuring sets the right edge to the widest line in both directions: 500 shrinks to the
    // text, and 10 grows to hold the unbroken "verylongword".
    EXPECT_EQ(rect.right, widest);

    rect = CRect(0, 0, width, 80);
    // The rectangle is rebuilt because measuring changed it. DT_NOCLIP is needed for the long
    // word, which sticks out of its 10 pixels while the reference shows it whole.
    dc.DrawText(c.text, -1, &rect, DT_WORDBREAK | DT_NOCLIP);
    for (std::size_t i = 0; i < c.lines.size(); ++i)
        reference.TextOut(0, int(i) * lineHeight, c.lines[i], -1);
    ExpectSameAsReference();
}

INSTANTIATE_TEST_SUITE_P(
    Texts, DrawTextWrap,
    ::testing::Values(WrapCase{"two_words_per_line", "one two three four", -1, {"one two", "three four"}},
                      WrapCase{"long_word_stays_whole", "a verylongword b", 10, {"a", "verylongword", "b"}},
                      WrapCase{"line_breaks", "first\r\nsecond\nthird", 500, {"first", "second", "third"}},
                      WrapCase{"spaces_at_a_break_vanish", "alpha     beta", -1, {"alpha", "beta"}},
                      WrapCase{"everything_fits", "all on one line", 500, {"all on one line"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DrawTextTest, LineBreaksCountWithoutWordBreakToo)
{
    // "\n" and "\r\n" each count as one break, giving three lines. With DT_SINGLELINE the same
    // text is one line high.
    CRect rect(0, 0, 10, 10);
    EXPECT_EQ(dc.DrawText("a\nb\r\nc", -1, &rect, DT_CALCRECT), 3 * lineHeight);
    rect = CRect(0, 0, 10, 10);
    EXPECT_EQ(dc.DrawText("a\nb\r\nc", -1, &rect, DT_CALCRECT | DT_SINGLELINE), lineHeight);
}

TEST_F(DrawTextTest, PrefixUnderlinesTheMarkedCharacterOnly)
{
    CRect rect(10, 10, 230, 70);
    dc.DrawText("&File && more", -1, &rect, DT_SINGLELINE);
    // The single & is taken out and marks the F, while && shows as one &, so the reference holds
    // the plain text without any underline.
    reference.TextOut(10, 10, "File & more", -1);
    // The images differ only in a short line under the F.
    const int f = Width("F");
    int differing = 0;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (image.GetPixel(x, y) != expected.GetPixel(x, y)) {
                ++differing;
                ASSERT_GE(x, 10);
                ASSERT_LT(x, 10 + f);
                // Only the lower half of the line or below may differ, which tells an underline
                // from a shifted or changed glyph.
                ASSERT_GE(y, 10 + lineHeight / 2);
            }
    // Guards against no underline at all, which would pass the checks in the loop; the line may be
    // one pixel shorter than the F.
    EXPECT_GE(differing, f - 1);
}

TEST_F(DrawTextTest, NoPrefixShowsAmpersands)
{
    CRect rect(10, 10, 230, 70);
    dc.DrawText("&File", -1, &rect, DT_SINGLELINE | DT_NOPREFIX);
    reference.TextOut(10, 10, "&File", -1);
    ExpectSameAsReference();
}

TEST_F(DrawTextTest, TextIsClippedToTheRectangleUnlessAskedNotTo)
{
    CRect rect(10, 10, 40, 20);
    dc.DrawText("Far too long for the box", -1, &rect, DT_SINGLELINE);
    const RECT ink = InkBounds(image, kWhite);
    EXPECT_GE(ink.left, 10);
    EXPECT_LE(ink.right, 40);
    EXPECT_LE(ink.bottom, 20);

    // The ink of the clipped drawing has to go, so that the bounds below describe the second call
    // alone.
    image.Fill(image.Bounds(), kWhite);
    dc.DrawText("Far too long for the box", -1, &rect, DT_SINGLELINE | DT_NOCLIP);
    EXPECT_GT(InkBounds(image, kWhite).right, 40);
}

TEST_F(DrawTextTest, EndEllipsisShortensTheLineToFit)
{
    // One spare pixel fits "Short..." exactly and leaves no room for a further character before
    // the dots. DT_NOCLIP lets a line that is too long show up as a difference instead of being
    // cut off.
    const int width = Width("Short...") + 1;
    CRect rect(0, 0, width, 20);
    dc.DrawText("Short text that runs on", -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    reference.TextOut(0, 0, "Short...", -1);
    ExpectSameAsReference();

    // A text that fits gets no dots. Both surfaces are wiped, as the earlier text is on each of
    // them.
    CRect fits(0, 30, 200, 50);
    image.Fill(image.Bounds(), kWhite);
    expected.Fill(expected.Bounds(), kWhite);
    dc.DrawText("Fits", -1, &fits, DT_SINGLELINE | DT_END_ELLIPSIS);
    reference.TextOut(0, 30, "Fits", -1);
    ExpectSameAsReference();
}

TEST_F(DrawTextTest, Utf8TextWrapsAndShortensByWholeCharacters)
{
    // Cyrillic: each line holds whole characters, the dots follow a whole one.
    const std::string zhe = "\xD0\x96";
    std::string eight;
    for (int i = 0; i < 8; ++i)
        eight += zhe;
    // Two letters of two bytes each and three dots: a cut counted in bytes could end inside a
    // letter and draw something else.
    const std::string shortened = zhe + zhe + "...";
    CRect rect(0, 0, Width(shortened.c_str()) + 1, 20);
    dc.DrawText(eight.c_str(), -1, &rect, DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOCLIP);
    reference.TextOut(0, 0, shortened.c_str(), -1);
    ExpectSameAsReference();

    image.Fill(image.Bounds(), kWhite);
    expected.Fill(expected.Bounds(), kWhite);
    const char* word = "\xD0\x96\xD0\xB8\xD0\xB2";
    const std::string two = std::string(word) + " " + word;
    // Room for one word but not for two, so the second word moves down a line and the blank
    // between them disappears.
    CRect narrow(0, 0, Width(word) + 2, 80);
    dc.DrawText(two.c_str(), -1, &narrow, DT_WORDBREAK);
    reference.TextOut(0, 0, word, -1);
    reference.TextOut(0, lineHeight, word, -1);
    ExpectSameAsReference();
}

TEST_F(DrawTextTest, ExpandedTabsReachTheNextStop)
{
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    CRect rect(0, 0, 240, 20);
    dc.DrawText("a\tb", -1, &rect, DT_SINGLELINE | DT_EXPANDTABS);
    reference.TextOut(0, 0, "a", 1);
    // A tab stop is eight average character widths from the left edge: with an average of 6, the b
    // starts at 48, however narrow the a is.
    reference.TextOut(8 * tm.tmAveCharWidth, 0, "b", 1);
    ExpectSameAsReference();
}

TEST_F(DrawTextTest, EmptyTextDrawsAndMeasuresNothing)
{
    CRect rect(5, 5, 50, 50);
    EXPECT_EQ(dc.DrawText("", -1, &rect, DT_CALCRECT), 0);
    // Measuring an empty text pulls the right and bottom edges back to the top left corner. A null
    // text returns 0 as well.
    EXPECT_EQ(rect, CRect(5, 5, 5, 5));
    EXPECT_EQ(dc.DrawText(nullptr, -1, &rect, 0), 0);
}

} // namespace
