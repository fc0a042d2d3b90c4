// Text through a device context: colours, anti-aliased edges, background modes, extents that
// match what is drawn, clipping of overhanging glyphs, code page 1252 and UTF-8.
#include "gfx/DC.h"
#include "support/SurfaceCheck.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace {

constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlue = RGB(0, 0, 255);

class DCText : public ::testing::Test {
protected:
    DCText() : image(200, 40, kWhite)
    {
        dc.AttachSurface(&image);
        font.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
        dc.SelectObject(&font);
        dc.SetBkMode(TRANSPARENT);
    }

    static bool SameImage(const Surface& a, const Surface& b)
    {
        for (int y = 0; y < a.Height(); ++y)
            for (int x = 0; x < a.Width(); ++x)
                if (a.GetPixel(x, y) != b.GetPixel(x, y))
                    return false;
        return true;
    }

    Surface image;
    CDC dc;
    CFont font;
};

TEST_F(DCText, GlyphsAreInTheTextColourWithBlendedEdges)
{
    dc.SetTextColor(kRed);
    dc.TextOut(4, 4, "Wave Hello", -1);
    EXPECT_GT(CountPixels(image, kRed), 20);      // stems fully covered
    EXPECT_GT(CountBlended(image, kRed, kWhite), 20);  // anti-aliased edges
    // Every edge pixel lies between the two colours: only green and blue fall, together.
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x) {
            const COLORREF c = image.GetPixel(x, y);
            ASSERT_EQ(GetRValue(c), 255);
            ASSERT_EQ(GetGValue(c), GetBValue(c));
        }
}

TEST_F(DCText, OpaqueModeFillsTheTextCellWithTheBackgroundColour)
{
    dc.SetBkMode(OPAQUE);
    dc.SetBkColor(kBlue);
    dc.SetTextColor(kRed);
    dc.TextOut(10, 5, "Cell", 4);
    const CSize extent = dc.GetTextExtent("Cell", 4);
    const RECT cell{10, 5, 10 + extent.cx, 5 + extent.cy};
    EXPECT_EQ(CountPixels(image, kWhite, cell), 0);
    EXPECT_EQ(CountPixels(image, kBlue), CountPixels(image, kBlue, cell));
    EXPECT_GT(CountPixels(image, kBlue, cell), 0);
}

TEST_F(DCText, ExtentIsTheSumOfCharacterWidthsAndTheFontHeight)
{
    int widths[3];
    ASSERT_TRUE(dc.GetCharWidth('a', 'c', widths));
    const CSize abc = dc.GetTextExtent("abc", 3);
    EXPECT_EQ(abc.cx, widths[0] + widths[1] + widths[2]);
    TEXTMETRIC tm;
    ASSERT_TRUE(dc.GetTextMetrics(&tm));
    EXPECT_EQ(abc.cy, tm.tmHeight);
    EXPECT_EQ(dc.GetTextExtent(CString("abcabc")).cx, 2 * abc.cx);
    EXPECT_EQ(dc.GetTextExtent("", 0).cx, 0);
}

TEST_F(DCText, DrawingInPiecesAtTheMeasuredWidthsEqualsDrawingAtOnce)
{
    dc.TextOut(3, 3, "Kestrin, fly!", -1);
    const Surface whole = image;

    image.Fill(image.Bounds(), kWhite);
    const CSize first = dc.GetTextExtent("Kestrin", 7);
    dc.TextOut(3, 3, "Kestrin", 7);
    dc.TextOut(3 + first.cx, 3, ", fly!", -1);
    EXPECT_TRUE(SameImage(image, whole));

    // The ink stays within the measured cell.
    const CSize extent = dc.GetTextExtent(CString("Kestrin, fly!"));
    const RECT ink = InkBounds(whole, kWhite);
    EXPECT_GE(ink.left, 3 - 1);
    EXPECT_LE(ink.right, 3 + extent.cx + 1);
    EXPECT_GE(ink.top, 3);
    EXPECT_LE(ink.bottom, 3 + extent.cy);
}

TEST_F(DCText, OverhangingGlyphsAreClippedToTheVisibleArea)
{
    CFont italic;
    italic.CreateFont(-24, 0, 0, 0, FW_NORMAL, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Times New Roman");
    GlyphMask j;
    ASSERT_TRUE(italic.GetGlyphMask('j', &j));
    ASSERT_LT(j.originX, 0) << "needs a glyph that overhangs to the left";

    // A child-like context from x = 20 to 40: the overhang must not reach x < 20.
    CDC child;
    child.AttachSurface(&image, POINT{20, 0}, Region(RECT{0, 0, 20, 40}));
    child.SelectObject(&italic);
    child.SetBkMode(TRANSPARENT);
    child.TextOut(0, 0, "jjjjjjjjjjjj", -1);
    const RECT ink = InkBounds(image, kWhite);
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 40);

    // Drawn at the image's own left edge, the overhang is cut there too.
    image.Fill(image.Bounds(), kWhite);
    dc.SelectObject(&italic);
    dc.TextOut(0, 0, "j", 1);
    EXPECT_GT(CountBlended(image, kWhite, RGB(0, 0, 0)) + CountPixels(image, RGB(0, 0, 0)), 0);
}

TEST_F(DCText, UnderlineRunsUnderTheWholeText)
{
    CFont underlined;
    underlined.CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 1, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    dc.SelectObject(&underlined);
    dc.TextOut(10, 5, "a b", 3);
    const CSize extent = dc.GetTextExtent("a b", 3);
    TEXTMETRIC tm;
    dc.GetTextMetrics(&tm);
    EXPECT_TRUE(tm.tmUnderlined);
    // Some row below the baseline is black from the first to the last pixel of the text.
    bool found = false;
    for (int y = 5 + tm.tmAscent; y < 5 + tm.tmHeight && !found; ++y)
        found = CountPixels(image, RGB(0, 0, 0), RECT{10, y, 10 + extent.cx, y + 1}) == extent.cx;
    EXPECT_TRUE(found);
}

TEST_F(DCText, ExtTextOutFillsAndClipsToItsRectangle)
{
    dc.SetBkColor(kBlue);
    const CRect box(10, 5, 30, 25);
    dc.ExtTextOut(12, 6, ETO_OPAQUE | ETO_CLIPPED, &box, CString("Wide text here"), nullptr);
    EXPECT_EQ(CRect(InkBounds(image, kWhite)), box);
    EXPECT_EQ(CountPixels(image, kWhite), image.Width() * image.Height() - box.Width() * box.Height());
    EXPECT_GT(CountBlended(image, kBlue, kWhite), 0);
}

TEST_F(DCText, CodePage1252CharactersHaveTheirOwnGlyphs)
{
    dc.TextOut(0, 0, "e", 1);
    const RECT plain = InkBounds(image, kWhite);
    image.Fill(image.Bounds(), kWhite);
    dc.TextOut(0, 0, "\xE9", 1);  // e with acute accent
    const RECT accented = InkBounds(image, kWhite);
    EXPECT_LT(accented.top, plain.top);
    EXPECT_EQ(accented.bottom, plain.bottom);

    image.Fill(image.Bounds(), kWhite);
    dc.TextOut(0, 0, "\x80", 1);  // the euro sign
    EXPECT_GT(CountPixels(image, RGB(0, 0, 0)), 0);
}

// Each byte on its own, at the widths measured for it: how code page 1252 text must look.
void DrawBytes(CDC& dc, int x, int y, const std::string& bytes)
{
    for (char c : bytes) {
        dc.TextOut(x, y, &c, 1);
        x += dc.GetTextExtent(&c, 1).cx;
    }
}

TEST_F(DCText, TextThatIsValidUtf8ShowsItsCharactersAndOtherTextItsBytes)
{
    struct Case {
        const char* text;
        const char* shownAsBytes;  // the same look, byte by byte in code page 1252
    } cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xE9 \x80"},
        {"caf\xE9", "caf\xE9"},
        {"\xC3\xA9 na\xEFve", "\xC3\xA9 na\xEFve"},  // one byte spoils it: all code page 1252
        {"\xC3\xA9\xC3", "\xC3\xA9\xC3"},            // ends inside a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        image.Fill(image.Bounds(), kWhite);
        dc.TextOut(2, 2, c.text, -1);
        const Surface drawn = image;
        image.Fill(image.Bounds(), kWhite);
        DrawBytes(dc, 2, 2, c.shownAsBytes);
        EXPECT_TRUE(SameImage(drawn, image));
        EXPECT_EQ(dc.GetTextExtent(c.text, -1).cx, dc.GetTextExtent(c.shownAsBytes, -1).cx);
    }
}

TEST_F(DCText, CharactersBeyondCodePage1252HaveTheirOwnGlyphs)
{
    const std::string omega = "\xCE\xA9", zhe = "\xD0\x96";  // Greek and Cyrillic
    const std::string missing = "\xEE\x80\x80";                // a private-use character: no glyph
    auto look = [&](const std::string& text) {
        image.Fill(image.Bounds(), kWhite);
        dc.TextOut(2, 2, text.c_str(), int(text.size()));
        return image;
    };
    const Surface drawnOmega = look(omega), drawnZhe = look(zhe), drawnMissing = look(missing);
    EXPECT_FALSE(SameImage(drawnOmega, drawnZhe));
    EXPECT_FALSE(SameImage(drawnOmega, drawnMissing));
    EXPECT_FALSE(SameImage(drawnZhe, drawnMissing));
    const RECT ink = InkBounds(drawnOmega, kWhite);
    EXPECT_LE(ink.right, 2 + dc.GetTextExtent(omega.c_str(), 2).cx + 1);
    // One character, one advance, whichever way it is measured.
    const std::string twice = omega + omega;
    EXPECT_EQ(dc.GetTextExtent(twice.c_str(), 4).cx, 2 * dc.GetTextExtent(omega.c_str(), 2).cx);
    // Drawn in pieces at the measured widths it looks as drawn at once.
    const std::string mixed = "A" + omega + "b" + zhe;
    const Surface whole = look(mixed);
    image.Fill(image.Bounds(), kWhite);
    int x = 2;
    for (const std::string& piece : {std::string("A"), omega, std::string("b"), zhe}) {
        dc.TextOut(x, 2, piece.c_str(), int(piece.size()));
        x += dc.GetTextExtent(piece.c_str(), int(piece.size())).cx;
    }
    EXPECT_TRUE(SameImage(whole, image));
}

TEST_F(DCText, DrawingWithoutATargetDoesNothing)
{
    CDC none;
    EXPECT_EQ(none.GetSafeHdc(), nullptr);
    EXPECT_TRUE(none.TextOut(0, 0, "x", 1));
    none.FillSolidRect(0, 0, 10, 10, kRed);
    EXPECT_EQ(none.GetPixel(0, 0), CLR_INVALID);
    EXPECT_GT(none.GetTextExtent("x", 1).cx, 0);
}

TEST(DCTextThreads, ThreadsShareOneFontAndItsGlyphs)
{
    // A size no other test uses, so the glyphs are first made while the threads race.
    CFont font;
    font.CreateFont(-17, 0, 0, 0, FW_BOLD, 1, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Courier New");
    std::string all;
    for (int c = 32; c < 256; ++c)
        all += char(c);
    std::vector<Surface> images(4, Surface(2200, 30, kWhite));
    std::vector<std::thread> threads;
    for (Surface& image : images)
        threads.emplace_back([&font, &all, &image] {
            CDC dc;
            dc.AttachSurface(&image);
            dc.SelectObject(&font);
            dc.TextOut(0, 0, all.c_str(), int(all.size()));
        });
    for (std::thread& t : threads)
        t.join();
    EXPECT_GT(CountPixels(images[0], RGB(0, 0, 0)), 500);
    for (std::size_t i = 1; i < images.size(); ++i)
        EXPECT_TRUE(std::equal(images[i].Data(), images[i].Data() + images[i].Stride() * images[i].Height(), images[0].Data()));
}

} // namespace
