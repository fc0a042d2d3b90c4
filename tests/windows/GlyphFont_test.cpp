// The glyph font: measurements with and without the cache, drawing into images, the deferred
// glyphs of a paint batch, and images or fonts that go while text for them is pending.
#include "windows/GlyphFont.h"

#include "gfx/DC.h"
#include "windows/GlyphBatch.h"
#include "windows/RgbImage.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>

namespace {

// Passed as a colour, it leaves that part out: as the background it gives ink alone, as the text
// colour it gives background alone. No RGB() value can equal it, because RGB() leaves the top byte
// zero and COLORREF(-1) has every bit set.
constexpr COLORREF kNone = COLORREF(-1);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

// Starts out wholly white, so a pixel that is not white later was changed by the drawing under
// test. The counts against kWhite depend on this.
struct WhiteImage : RgbImage {
    WhiteImage(int width, int height) : RgbImage(width, height) { Fill(0, 0, width, height, kWhite); }
};

// Right and bottom are exclusive, and the area is clipped to the image, so callers may pass a box
// that reaches over an edge. In an 80 by 20 image the area {-1, 0, 3, 2} covers x 0 to 2 and y 0
// to 1, at most 6 pixels. An empty area gives 0.
int CountNot(const RgbImage& image, COLORREF colour, RECT area)
{
    int n = 0;
    // The casts give std::max and std::min two arguments of one type, which their templates need.
    for (int y = std::max(0L, long(area.top)); y < std::min(long(image.GetHeight()), long(area.bottom)); ++y)
        for (int x = std::max(0L, long(area.left)); x < std::min(long(image.GetWidth()), long(area.right)); ++x)
            n += image.GetPixel(x, y) != colour;
    return n;
}

int CountNot(const RgbImage& image, COLORREF colour)
{
    return CountNot(image, colour, RECT{0, 0, image.GetWidth(), image.GetHeight()});
}

// The system's width of a text in a plain font made the same way (or, smoothed, with the
// outline's own widths rather than those hinted for plain pixels).
int SystemWidth(const char* face, int size, BOOL italic, BOOL bold, const std::string& text,
                BYTE quality = NONANTIALIASED_QUALITY)
{
    CFont font;
    // The negative height asks for the size of the characters without internal leading. GlyphFont
    // does the same, as the lfHeight checks below show, so the two widths can be compared.
    font.CreateFont(-size, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, BYTE(italic), 0, 0, ANSI_CHARSET, 0, 0, quality, 0, face);
    CDC dc;
    // A memory DC made from no other DC follows the screen, so measuring needs no window. Being
    // declared after the font, it is also destroyed first, and the font is not deleted while still
    // selected.
    dc.CreateCompatibleDC(nullptr);
    dc.SelectObject(&font);
    return dc.GetTextExtent(text.c_str(), int(text.size())).cx;
}

// One text for the width test. Where text holds control characters, printable is what should
// remain of it for the system to measure; elsewhere the two are equal.
struct WidthCase {
    const char* name;
    const char* face;
    int size;
    BOOL italic, bold;
    std::string text;
    std::string printable;  // the same without control characters
};

class GlyphFontWidth : public ::testing::TestWithParam<WidthCase> {};

TEST_P(GlyphFontWidth, CachedWidthsAddUpThePrintableCharactersAsTheSystemMeasuresThem)
{
    const WidthCase& c = GetParam();
    // The flags after the size are oversampled, italic, bold and underline, in that order.
    GlyphFont font(c.face, c.size, FALSE, c.italic, c.bold, FALSE);
    // Measured before RenderGlyphs, so this is the width without the cache. It gets the printable
    // text, while the cached measurement below must skip the control characters by itself.
    EXPECT_EQ(font.GetTextWidth(CString(c.printable.c_str())),
              SystemWidth(c.face, c.size, c.italic, c.bold, c.printable));
    font.RenderGlyphs();
    // The length is passed explicitly so that the string is taken by its size and not by a search
    // for its end.
    EXPECT_EQ(font.GetTextWidth(CString(c.text.data(), int(c.text.size()))),
              SystemWidth(c.face, c.size, c.italic, c.bold, c.printable));
}

// The literal "\x02" "bold" is split because a hex escape takes every hex digit that follows, and
// the b of bold is one. In not_quite_utf8 the last byte \xE9 begins a sequence that does not
// continue, so the text as a whole is not valid UTF-8 although its first two bytes are.
INSTANTIATE_TEST_SUITE_P(
    Cases, GlyphFontWidth,
    ::testing::Values(WidthCase{"empty", "Arial", 12, FALSE, FALSE, "", ""},
                      WidthCase{"controls_only", "Arial", 12, FALSE, FALSE, "\x02\x03\x1f\x0f\x16\x01", ""},
                      WidthCase{"word", "Arial", 12, FALSE, FALSE, "Kestrin", "Kestrin"},
                      WidthCase{"codes_inside", "Arial", 12, FALSE, FALSE, "\x02" "bold\x0f plain\x03", "bold plain"},
                      WidthCase{"bold", "Arial", 16, FALSE, TRUE, "Wide WW", "Wide WW"},
                      WidthCase{"italic_serif", "Times New Roman", 14, TRUE, FALSE, "fjord", "fjord"},
                      WidthCase{"code_page_1252", "Arial", 12, FALSE, FALSE, "caf\xe9 \x80 \xa9", "caf\xe9 \x80 \xa9"},
                      WidthCase{"utf8", "Arial", 12, FALSE, FALSE, "caf\xC3\xA9 \xCE\xA9\xD0\x96 \xE2\x82\xAC", "caf\xC3\xA9 \xCE\xA9\xD0\x96 \xE2\x82\xAC"},
                      WidthCase{"utf8_bold", "Arial", 16, FALSE, TRUE, "\xD0\x96\xD0\xB8\xD0\xB2", "\xD0\x96\xD0\xB8\xD0\xB2"},
                      WidthCase{"not_quite_utf8", "Arial", 12, FALSE, FALSE, "\xC3\xA9 \xE9", "\xC3\xA9 \xE9"},
                      WidthCase{"fixed_pitch", "Courier New", 10, FALSE, FALSE, "iiiiMMMM", "iiiiMMMM"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphFont, FixedPitchCharactersShareOneWidth)
{
    GlyphFont font("Courier New", 10, FALSE, FALSE, FALSE, FALSE);
    font.RenderGlyphs();
    EXPECT_EQ(font.GetTextWidth(CString("iiii")), font.GetTextWidth(CString("MMMM")));
    // Guards the comparison above, which would also hold if both widths were 0.
    EXPECT_GT(font.GetCharWidth('i'), 0);
    EXPECT_EQ(font.GetCharWidth('\x02'), 0);
}

TEST(GlyphFont, OversampledFontIsThreeTimesLargerAndReportsAThird)
{
    GlyphFont font("Arial", 10, TRUE, FALSE, FALSE, FALSE);
    LOGFONT lf{};
    ASSERT_TRUE(font.GetLogFont(&lf));
    // 3 times the asked size of 10, negative because it is a character height.
    EXPECT_EQ(lf.lfHeight, -30);
    TEXTMETRIC tm{};
    ASSERT_TRUE(font.GetTextMetrics(&tm));
    // The metrics are those of the enlarged font, so height and leading are added first and
    // divided once. The division drops the remainder: a sum of 35 would give 11.
    EXPECT_EQ(font.GetHeight(), (tm.tmHeight + tm.tmExternalLeading) / 3);

    // About as wide as the outline at the asked size (hinting for plain pixels widens small sizes).
    const CString text("Kestrin chat");
    // Taken before RenderGlyphs, since the cache changes how the same text is added up. It is the
    // reference for both bounds below.
    const int whole = font.GetTextWidth(text);
    EXPECT_NEAR(whole, SystemWidth("Arial", 10, FALSE, FALSE, "Kestrin chat", ANTIALIASED_QUALITY), 3);
    // The cache keeps each advance in thirds, truncated: up to one pixel less per character.
    font.RenderGlyphs();
    // An advance of 17 thirds counts as 5 pixels in the cache and loses two thirds. The text has
    // 12 characters, so the cached width may be up to 12 pixels smaller but not larger.
    EXPECT_LE(font.GetTextWidth(text), whole);
    EXPECT_GE(font.GetTextWidth(text), whole - text.GetLength());
}

TEST(GlyphFont, LineHeightIsTheFontHeightPlusLeading)
{
    GlyphFont font("Arial", 12, FALSE, FALSE, FALSE, FALSE);
    TEXTMETRIC tm{};
    ASSERT_TRUE(font.GetTextMetrics(&tm));
    // Without oversampling the metrics are already in pixels of the image, so nothing is divided.
    EXPECT_EQ(font.GetHeight(), tm.tmHeight + tm.tmExternalLeading);
    LOGFONT lf{};
    font.GetLogFont(&lf);
    EXPECT_EQ(lf.lfHeight, -12);
    GlyphFont bold("Arial", 12, FALSE, FALSE, TRUE, FALSE);
    bold.GetLogFont(&lf);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
}

// ---- Drawing ---------------------------------------------------------------------------------

struct DrawCase {
    const char* name;
    BOOL oversampled;
    BOOL cached;
};

// Runs each drawing test in four modes, plain or oversampled and with or without the glyph cache,
// so that both drawing paths have to meet the same expectations.
class GlyphFontDraw : public ::testing::TestWithParam<DrawCase> {
protected:
    // GetParam() is already set when the fixture is constructed, so the font can be built in the
    // initializer list. RenderGlyphs is what turns the cached modes on.
    GlyphFontDraw() : font("Arial", 14, GetParam().oversampled, FALSE, FALSE, FALSE)
    {
        if (GetParam().cached)
            font.RenderGlyphs();
    }
    GlyphFont font;
};

TEST_P(GlyphFontDraw, ForegroundInkStaysInTheTextBox)
{
    WhiteImage image(120, 40);
    const int width = font.DrawText(image, 10, 5, CString("Hamlet"), kBlack, kNone, TRUE);
    EXPECT_EQ(width, font.GetTextWidth(CString("Hamlet")));
    const RECT box{10, 5, 10 + width, 5 + font.GetHeight()};
    // Rules out a blank result, for which the comparison of the two counts below would hold
    // trivially.
    EXPECT_GT(CountNot(image, kWhite, box), 20);
    // A hinted glyph may reach a pixel past its advance.
    const RECT near{box.left - 1, box.top, box.right + 1, box.bottom};
    // Equal counts for the whole image and for the box mean that no changed pixel lies outside the
    // box.
    EXPECT_EQ(CountNot(image, kWhite), CountNot(image, kWhite, near));
}

TEST_P(GlyphFontDraw, BackgroundFillsExactlyTheTextBox)
{
    WhiteImage image(120, 40);
    // White text on blue over a white image: glyph pixels look untouched, so what CountNot finds
    // is the background and any blended edges.
    const int width = font.DrawText(image, 7, 3, CString("Hamlet"), kWhite, kBlue, TRUE);
    const RECT box{7, 3, 7 + width, 3 + font.GetHeight()};
    // No pixel of slack here, unlike the test for ink: the background has to stop at the advance
    // width and the line height.
    EXPECT_EQ(CountNot(image, kWhite), CountNot(image, kWhite, box));
    // The letters leave holes in the blue, so more than half of the box is asked for and not the
    // whole of it.
    EXPECT_GT(CountNot(image, kWhite, box), (box.right - box.left) * (box.bottom - box.top) / 2);
    EXPECT_EQ(image.GetPixel(7, 3), kBlue);
}

TEST_P(GlyphFontDraw, GlyphsBeyondEverySideOfTheImageAreCut)
{
    // Drawn partly off each side: only pixels of the image change (sanitizers watch the rest).
    for (const POINT at : {POINT{-7, 2}, POINT{2, -9}, POINT{25, 3}, POINT{3, 12}, POINT{-40, -40}}) {
        WhiteImage image(30, 16);
        // The three calls cover ink alone, ink over a background, and background alone, so each
        // way of drawing is clipped at each position. Nothing is compared; the test fails through
        // a crash or a sanitizer report.
        font.DrawText(image, at.x, at.y, CString("Wjf"), kBlack, kNone, TRUE);
        font.DrawText(image, at.x, at.y, CString("Wjf"), kBlack, kBlue, TRUE);
        font.DrawText(image, at.x, at.y, CString("Wjf"), kNone, kBlue, TRUE);
    }
}

TEST_P(GlyphFontDraw, OnlyTheOversampledFontSmoothsItsEdges)
{
    // The scheme's anti-alias switch: off draws plain ink or nothing, on blends the edges.
    WhiteImage image(160, 40);
    font.DrawText(image, 4, 4, CString("Kestrin swirls"), kBlack, kNone, TRUE);
    // Black ink on white paper, so the red channel is enough to tell the shades apart. Plain
    // drawing may give 0 and 255 and nothing between them.
    std::set<int> levels;
    for (int y = 0; y < image.GetHeight(); ++y)
        for (int x = 0; x < image.GetWidth(); ++x)
            levels.insert(GetRValue(image.GetPixel(x, y)));
    if (GetParam().oversampled)
        EXPECT_GT(levels.size(), 4u);
    else
        EXPECT_EQ(levels, (std::set<int>{0, 255}));
}

TEST_P(GlyphFontDraw, Utf8TextShowsTheCharactersItEncodes)
{
    // Each text gets a fresh image of the same size at the same position, so that equal glyphs
    // give equal bytes. The image lives on the heap so that it can be returned without copying its
    // pixels.
    auto drawn = [&](const char* text) {
        auto image = std::make_unique<WhiteImage>(160, 40);
        font.DrawText(*image, 4, 4, CString(text), kBlack, kNone, TRUE);
        return image;
    };
    // Compares whole rows by stride, padding included. Both images must have the same dimensions,
    // which drawn() ensures.
    auto same = [](const RgbImage& a, const RgbImage& b) { return std::memcmp(a.GetBits(), b.GetBits(), std::size_t(a.GetStride()) * std::size_t(a.GetHeight())) == 0; };
    struct Case {
        const char* text;
        const char* looksLike;
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},             // UTF-8 as its code page 1252 twin
        {"\xC3\xA9 \xE9", "\xC3\x83\xC2\xA9 \xC3\xA9"},           // not UTF-8 as a whole: each byte a character
    };
    // In the second case the lone \xE9 spoils the text as UTF-8, so its bytes are read by code
    // page 1252: C3, A9 and E9 are the characters whose UTF-8 forms are C3 83, C2 A9 and C3 A9, as
    // looksLike spells them.
    for (const Case& c : cases) {
        EXPECT_TRUE(same(*drawn(c.text), *drawn(c.looksLike))) << c.text;
        EXPECT_EQ(font.GetTextWidth(CString(c.text)), font.GetTextWidth(CString(c.looksLike))) << c.text;
    }
    // Beyond code page 1252: ink of its own inside its box, unlike a character the font lacks.
    const auto omega = drawn("\xCE\xA9"), missing = drawn("\xEE\x80\x80");
    EXPECT_FALSE(same(*omega, *missing));
    const int width = font.GetCodePointWidth(0x3A9);
    EXPECT_EQ(width, font.GetTextWidth(CString("\xCE\xA9")));
    EXPECT_GT(CountNot(*omega, kWhite, RECT{4 - 1, 4, 4 + width + 1, 4 + font.GetHeight()}), 10);
    // The box is one pixel wider on both sides, as for the ink of "Hamlet" above, and no ink may
    // lie outside it.
    EXPECT_EQ(CountNot(*omega, kWhite), CountNot(*omega, kWhite, RECT{4 - 1, 4, 4 + width + 1, 4 + font.GetHeight()}));
}

INSTANTIATE_TEST_SUITE_P(Modes, GlyphFontDraw,
                         ::testing::Values(DrawCase{"plain", FALSE, FALSE}, DrawCase{"plain_cached", FALSE, TRUE},
                                           DrawCase{"oversampled", TRUE, FALSE},
                                           DrawCase{"oversampled_cached", TRUE, TRUE}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(GlyphFont, BackgroundOnlyLeavesTheGlyphsShowingThrough)
{
    GlyphFont font("Arial", 14, FALSE, FALSE, FALSE, FALSE);
    WhiteImage image(60, 20);
    // kNone as the text colour with black behind it: the shape of the H is left out of the
    // background.
    const int width = font.DrawText(image, 0, 0, CString("H"), kNone, kBlack, TRUE);
    // Where the H is solid the image keeps (almost) its white; around it the background is drawn.
    int light = 0;
    // The row at half the height crosses the H. A level above 240 counts as white, so slight
    // blending at an edge does not matter.
    for (int x = 0; x < width; ++x)
        light += GetRValue(image.GetPixel(x, font.GetHeight() / 2)) > 240;
    EXPECT_GT(light, 0);
    EXPECT_EQ(image.GetPixel(0, 0), kBlack);
}

TEST(GlyphFont, WithoutABatchCachedTextIsDrawnAtOnce)
{
    // As a list draws into a temporary image and copies it out straight away.
    GlyphFont font("Arial", 12, FALSE, FALSE, FALSE, FALSE);
    font.RenderGlyphs();
    WhiteImage scratch(80, 20);
    // No GlyphBatch exists and nothing is flushed, so the ink counted next must have been drawn by
    // this very call.
    font.DrawText(scratch, 2, 2, CString("nick"), kBlack, kNone);
    EXPECT_GT(CountNot(scratch, kWhite), 10);
}

TEST(GlyphFont, InABatchGlyphsWaitForTheNextText)
{
    GlyphFont font("Arial", 12, FALSE, FALSE, FALSE, FALSE);
    font.RenderGlyphs();
    WhiteImage image(80, 20);
    // While this object lives, the glyphs of a cached font are collected instead of being drawn at
    // once.
    GlyphBatch batch;
    // After this call "ab" is pending and the image is still white. Drawing "cd" brings out the
    // ink of "ab", and the explicit Flush then adds what was still waiting, so the count grows
    // twice.
    const int width = font.DrawText(image, 0, 0, CString("ab"), kBlack, kNone);
    EXPECT_EQ(CountNot(image, kWhite), 0);
    font.DrawText(image, width, 0, CString("cd"), kBlack, kNone);
    const int first = CountNot(image, kWhite);
    EXPECT_GT(first, 0);
    batch.Flush();
    EXPECT_GT(CountNot(image, kWhite), first);
}

TEST(GlyphFont, AnOverhangSurvivesTheNextCellsBackground)
{
    GlyphFont font("Times New Roman", 28, FALSE, TRUE, FALSE, FALSE);
    font.RenderGlyphs();
    const CString f("f"), blank("    ");
    const int width = font.GetTextWidth(f);
    // Begins where the advance of the f ends. The leaning top of the italic f reaches past that
    // point, into this box.
    const RECT nextCell{10 + width, 0, 10 + width + font.GetTextWidth(blank), font.GetHeight()};

    WhiteImage deferred(80, 40);
    {
        GlyphBatch batch;
        font.DrawText(deferred, 10, 0, f, kBlack, kNone);
        font.DrawText(deferred, nextCell.left, 0, blank, kBlack, kBlue);
        // Draws the glyphs still pending, after the blue of the second text has been painted, so
        // the overhang of the f ends up on top.
        font.Flush();
    }
    WhiteImage immediate(80, 40);
    // Outside a batch each text is finished before the next begins, so the blue background covers
    // the overhang.
    font.DrawText(immediate, 10, 0, f, kBlack, kNone);
    font.DrawText(immediate, nextCell.left, 0, blank, kBlack, kBlue);

    // Blanks have no ink of their own, so a pixel in this cell that is not blue can come from the
    // f alone.
    EXPECT_GT(CountNot(deferred, kBlue, nextCell), 0) << "the italic f's top right lies over the next cell";
    EXPECT_EQ(CountNot(immediate, kBlue, nextCell), 0);
}

TEST(GlyphFont, TextPendingForAnImageThatGoesIsDropped)
{
    GlyphFont font("Arial", 12, FALSE, FALSE, FALSE, FALSE);
    font.RenderGlyphs();
    WhiteImage kept(80, 20);
    {
        GlyphBatch batch;
        {
            // Destroyed at the end of the inner block with its glyphs still pending in the batch.
            // The next text must not draw them into memory that is gone.
            WhiteImage scratch(80, 20);
            font.DrawText(scratch, 0, 0, CString("gone"), kBlack, kNone);
        }
        font.DrawText(kept, 0, 0, CString("kept"), kBlack, kNone);
    }
    // The batch has ended by now, so the text for the surviving image must have been drawn
    // although the other was dropped.
    EXPECT_GT(CountNot(kept, kWhite), 10);
}

TEST(GlyphFont, UsingAnImageDrawsItsPendingTextFirst)
{
    GlyphFont font("Arial", 12, FALSE, FALSE, FALSE, FALSE);
    font.RenderGlyphs();
    WhiteImage image(60, 20);
    WhiteImage copy(60, 20);
    GlyphBatch batch;
    font.DrawText(image, 0, 0, CString("text"), kBlack, kNone);
    // The batch is still open and nothing has been flushed, so the copy can show ink only if Blit
    // first draws what is pending for its source.
    image.Blit(copy, 0, 0, 0, 0, 60, 20);
    EXPECT_GT(CountNot(copy, kWhite), 10);
}

TEST(GlyphFont, TextPendingInAFontThatGoesIsDrawnFirst)
{
    WhiteImage image(80, 20);
    GlyphBatch batch;
    {
        auto font = std::make_unique<GlyphFont>("Arial", 12, FALSE, FALSE, FALSE, FALSE);
        font->RenderGlyphs();
        font->DrawText(image, 0, 0, CString("font"), kBlack, kNone);
    }
    // Counted before the batch is flushed: destroying the font must itself have drawn the pending
    // text, because its glyphs go with it.
    EXPECT_GT(CountNot(image, kWhite), 10);
    // Flushing after the font has gone checks that nothing pending still refers to it.
    batch.Flush();
}

TEST(GlyphFont, UnderlineRunsUnderSpacesToo)
{
    // The last argument turns the underline on.
    GlyphFont font("Arial", 14, FALSE, FALSE, FALSE, TRUE);
    font.RenderGlyphs();
    WhiteImage image(60, 30);
    const int width = font.DrawText(image, 0, 0, CString("   "), kBlack, kNone);
    // Spaces have no ink, so what is counted is the line itself. It must cover more than half of
    // the width, which a few stray pixels could not.
    EXPECT_GT(CountNot(image, kWhite, RECT{0, 0, width, 30}), width / 2);
}

}  // namespace
