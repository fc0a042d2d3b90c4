// Device-independent bitmaps: 24-bit and 8-bit, bottom up and top down, source rectangles,
// bands of scan lines, scaling, and headers that are refused.
#include "gfx/DC.h"
#include "support/SurfaceCheck.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

// Small bitmaps are built in memory, drawn through a CDC onto a 10 by 10 white surface, and
// checked by reading pixels back. Make24 and Make8 take a picture top row first and store it in
// either row order, so one expected picture serves both orientations. ExpectPicture checks where
// the pixels landed, and the count of white pixels left shows that nothing else was painted, which
// works because kPicture has no white in it. The refusal tests start from a valid bitmap and spoil
// one thing, so a drawn pixel or a nonzero result means the check for it failed.
constexpr COLORREF kWhite = RGB(255, 255, 255);

// A DIB built from a picture given top row first, as colours; rows padded to 4 bytes.
struct Dib {
    std::vector<BYTE> info;  // header and colour table
    std::vector<BYTE> bits;
    // Points into the info vector, so it holds only until that vector is resized or the Dib goes.
    const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(info.data()); }
    BITMAPINFOHEADER& Header() { return *reinterpret_cast<BITMAPINFOHEADER*>(info.data()); }
};

// The picture needs at least one row, and the first row sets the width: a shorter row later would
// be read past its end.
Dib Make24(const std::vector<std::vector<COLORREF>>& rows, bool bottomUp)
{
    const int w = int(rows[0].size()), h = int(rows.size());
    // Rounds the row up to a multiple of 4 bytes: 3 pixels take 9 bytes and are stored in 12.
    const int stride = (w * 3 + 3) / 4 * 4;
    Dib d;
    d.info.resize(sizeof(BITMAPINFOHEADER));
    // The sign of the height carries the row order: positive is bottom up, negative is top down.
    d.Header() = BITMAPINFOHEADER{40, w, bottomUp ? h : -h, 1, 24, BI_RGB, 0, 0, 0, 0, 0};
    d.bits.assign(std::size_t(stride) * h, 0xEE);  // padding bytes that must be skipped
    for (int r = 0; r < h; ++r) {
        // In a bottom-up bitmap of 4 rows, picture row 0 is stored as row 3 and row 3 as row 0.
        const int stored = bottomUp ? h - 1 - r : r;
        for (int x = 0; x < w; ++x) {
            BYTE* p = &d.bits[std::size_t(stored) * stride + x * 3];
            // Pixels are stored blue first, the reverse of the order in RGB().
            p[0] = GetBValue(rows[r][x]);
            p[1] = GetGValue(rows[r][x]);
            p[2] = GetRValue(rows[r][x]);
        }
    }
    return d;
}

Dib Make8(const std::vector<std::vector<BYTE>>& rows, const std::vector<COLORREF>& table, bool bottomUp)
{
    const int w = int(rows[0].size()), h = int(rows.size());
    const int stride = (w + 3) / 4 * 4;
    Dib d;
    // Each table entry takes 4 bytes after the 40-byte header: blue, green, red and a spare byte
    // that stays zero.
    d.info.resize(sizeof(BITMAPINFOHEADER) + table.size() * 4);
    // The table's length goes into biClrUsed, which is how the drawing code can tell an index past
    // its end.
    d.Header() = BITMAPINFOHEADER{40, w, bottomUp ? h : -h, 1, 8, BI_RGB, 0, 0, 0, DWORD(table.size()), 0};
    for (std::size_t i = 0; i < table.size(); ++i) {
        BYTE* q = &d.info[40 + i * 4];
        q[0] = GetBValue(table[i]);
        q[1] = GetGValue(table[i]);
        q[2] = GetRValue(table[i]);
    }
    d.bits.assign(std::size_t(stride) * h, 0);
    for (int r = 0; r < h; ++r)
        std::memcpy(&d.bits[std::size_t(bottomUp ? h - 1 - r : r) * stride], rows[r].data(), std::size_t(w));
    return d;
}

// No two rows and no two columns are alike, so a flipped or shifted picture cannot pass for the
// right one.
const COLORREF R = RGB(255, 0, 0), G = RGB(0, 255, 0), B = RGB(0, 0, 255), K = RGB(0, 0, 0), Y = RGB(255, 255, 0);
const std::vector<std::vector<COLORREF>> kPicture = {{R, G, B}, {K, Y, R}, {G, G, B}, {B, K, Y}};

class DibTest : public ::testing::Test {
protected:
    DibTest() : image(10, 10, kWhite) { dc.AttachSurface(&image); }

    // Compares w by h surface pixels at (x0, y0) with the picture from (left, top). The rectangle
    // must lie within the picture's 3 by 4, since the lookup is unchecked.
    void ExpectPicture(int x0, int y0, int left, int top, int w, int h)
    {
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(image.GetPixel(x0 + x, y0 + y), kPicture[top + y][left + x]) << x << "," << y;
    }

    // Declared before the context that draws on it, so it is built first and destroyed last.
    Surface image;
    CDC dc;
};

// The parameter is true for bottom up.
class DibOrientation : public DibTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DibOrientation, WholePictureLandsTheRightWayUp)
{
    const Dib d = Make24(kPicture, GetParam());
    // The result is the number of scan lines drawn, here all 4.
    EXPECT_EQ(dc.SetDIBitsToDevice(2, 3, 3, 4, 0, 0, 0, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS), 4);
    ExpectPicture(2, 3, 0, 0, 3, 4);
    EXPECT_EQ(CountPixels(image, kWhite), 100 - 12);
}

TEST_P(DibOrientation, SourceRectangleCountsRowsFromTheFirstRowInMemory)
{
    const bool bottomUp = GetParam();
    const Dib d = Make24(kPicture, bottomUp);
    // Picture rows 1 and 2, columns 1 and 2. Bottom up, memory row 0 is picture row 3.
    const int ySrc = bottomUp ? 1 : 1;
    // The middle rows suit both orders: memory rows 1 and 2 are picture rows 1 and 2 top down, and
    // picture rows 2 and 1 bottom up.
    dc.SetDIBitsToDevice(0, 0, 2, 2, 1, ySrc, 0, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS);
    ExpectPicture(0, 0, 1, 1, 2, 2);
    EXPECT_EQ(CountPixels(image, kWhite), 100 - 4);
}

TEST_P(DibOrientation, StretchDoublesEveryPixel)
{
    const Dib d = Make24(kPicture, GetParam());
    EXPECT_GT(dc.StretchDIBits(0, 0, 6, 8, 0, 0, 3, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 6; ++x)
            ASSERT_EQ(image.GetPixel(x, y), kPicture[y / 2][x / 2]) << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(Orientations, DibOrientation, ::testing::Values(false, true),
                         [](const auto& info) { return std::string(info.param ? "bottom_up" : "top_down"); });

TEST_F(DibTest, BottomUpSourceRowsCountFromTheBottom)
{
    const Dib d = Make24(kPicture, true);
    // y 0 of a bottom-up bitmap is its bottom row: the last picture row.
    dc.SetDIBitsToDevice(0, 0, 3, 1, 0, 0, 0, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS);
    ExpectPicture(0, 0, 0, 3, 3, 1);
    // The stretching call counts the same way: source y 3 of 4 rows is the top row of the picture.
    dc.StretchDIBits(5, 0, 3, 1, 0, 3, 3, 1, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY);
    ExpectPicture(5, 0, 0, 0, 3, 1);
}

TEST_F(DibTest, ABandOfScanLinesDrawsOnlyItsRows)
{
    const Dib d = Make24(kPicture, true);
    // Scan lines 2 and 3 of a bottom-up bitmap are the top two rows of the picture.
    const BYTE* band = d.bits.data() + 2 * 12;
    // The band starts two stored rows of 12 bytes in, and the arguments 2, 2 name its first scan
    // line and its count. Its rows land where a full draw would put them, at the top, and the
    // other two destination rows stay white.
    EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 3, 4, 0, 0, 2, 2, band, d.Info(), DIB_RGB_COLORS), 2);
    ExpectPicture(0, 0, 0, 0, 3, 2);
    EXPECT_EQ(CountPixels(image, kWhite), 100 - 6);
}

TEST_F(DibTest, EightBitPixelsTakeTheirColoursFromTheTable)
{
    // Index 7 has no entry in a table of three and comes out black instead of reading beyond it.
    const Dib d = Make8({{0, 1, 2}, {2, 1, 7}}, {RGB(10, 20, 30), RGB(200, 100, 0), RGB(1, 2, 3)}, false);
    dc.SetDIBitsToDevice(0, 0, 3, 2, 0, 0, 0, 2, d.bits.data(), d.Info(), DIB_RGB_COLORS);
    EXPECT_EQ(image.GetPixel(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(image.GetPixel(1, 0), RGB(200, 100, 0));
    EXPECT_EQ(image.GetPixel(0, 1), RGB(1, 2, 3));
    EXPECT_EQ(image.GetPixel(2, 1), RGB(0, 0, 0));  // index past the table
}

TEST_F(DibTest, PaletteIndexTablesGoThroughTheSelectedPalette)
{
    // The two zero colours only make room for the table; its first four bytes, right after the
    // 40-byte header, are overwritten below.
    Dib d = Make8({{0, 1}}, {0, 0}, false);
    // Two 16-bit palette indices in place of colours: 12 and 19 of the default palette.
    d.info[40] = 12;
    // The high byte of the first index; each index is stored low byte first.
    d.info[41] = 0;
    d.info[42] = 19;
    d.info[43] = 0;
    dc.SetDIBitsToDevice(0, 0, 2, 1, 0, 0, 0, 1, d.bits.data(), d.Info(), DIB_PAL_COLORS);
    EXPECT_EQ(image.GetPixel(0, 0), RGB(128, 128, 128));
    EXPECT_EQ(image.GetPixel(1, 0), RGB(255, 255, 255));
}

TEST_F(DibTest, ClippedOnEverySide)
{
    const Dib d = Make24(kPicture, false);
    for (POINT at : {POINT{-2, -3}, POINT{8, -1}, POINT{-1, 7}, POINT{9, 8}})
        dc.SetDIBitsToDevice(at.x, at.y, 3, 4, 0, 0, 0, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS);
    // Drawn at (-2, -3), the picture has only column 2 of row 3 left on the surface, at (0, 0).
    ExpectPicture(0, 0, 2, 3, 1, 1);   // the corner at (-2, -3)
    // Drawn at (8, -1), it loses row 0 above the surface and column 2 to the right.
    ExpectPicture(8, 0, 0, 1, 2, 3);   // right edge
    ExpectPicture(0, 7, 1, 0, 2, 3);   // bottom edge
    ExpectPicture(9, 8, 0, 0, 1, 2);   // bottom-right corner
    // The stretched picture covers the whole surface and more, so no white may be left.
    dc.StretchDIBits(-5, -5, 30, 30, 0, 0, 3, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(CountPixels(image, kWhite), 0);
}

struct BadHeader {
    const char* name;
    // Changes one header aspect of an otherwise valid bitmap; a plain function pointer will do
    // because the lambdas capture nothing.
    void (*spoil)(Dib&);
};

class DibRefused : public DibTest, public ::testing::WithParamInterface<BadHeader> {};

TEST_P(DibRefused, DrawsNothingAndReportsZero)
{
    Dib d = Make24(kPicture, false);
    GetParam().spoil(d);
    EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 3, 4, 0, 0, 0, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(dc.StretchDIBits(0, 0, 3, 4, 0, 0, 3, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS, SRCCOPY), 0);
    EXPECT_EQ(CountPixels(image, kWhite), 100);
}

// The pixel and table memory stays as small as the valid picture needs, so the huge sizes and the
// 300-entry table (8 bits can index 256) must be refused from the header alone, before any data is
// read.
INSTANTIATE_TEST_SUITE_P(
    Headers, DibRefused,
    ::testing::Values(BadHeader{"short_header", [](Dib& d) { d.Header().biSize = 12; }},
                      BadHeader{"two_planes", [](Dib& d) { d.Header().biPlanes = 2; }},
                      BadHeader{"four_bits", [](Dib& d) { d.Header().biBitCount = 4; }},
                      BadHeader{"compressed", [](Dib& d) { d.Header().biCompression = 1; }},
                      BadHeader{"no_width", [](Dib& d) { d.Header().biWidth = 0; }},
                      BadHeader{"negative_width", [](Dib& d) { d.Header().biWidth = -3; }},
                      BadHeader{"no_height", [](Dib& d) { d.Header().biHeight = 0; }},
                      BadHeader{"huge_width", [](Dib& d) { d.Header().biWidth = 1 << 20; }},
                      BadHeader{"huge_height", [](Dib& d) { d.Header().biHeight = -(1 << 20); }},
                      BadHeader{"table_too_long", [](Dib& d) { d.Header().biBitCount = 8; d.Header().biClrUsed = 300; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DibTest, MissingPiecesAndStaleContextsAreRefused)
{
    const Dib d = Make24(kPicture, false);
    EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 3, 4, 0, 0, 0, 4, nullptr, d.Info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 3, 4, 0, 0, 0, 4, d.bits.data(), nullptr, DIB_RGB_COLORS), 0);
    EXPECT_EQ(dc.SetDIBitsToDevice(0, 0, 3, 4, 0, 0, 4, 1, d.bits.data(), d.Info(), DIB_RGB_COLORS), 0);  // past the end
    // The free function finds the context by its handle and draws as the method does.
    EXPECT_EQ(SetDIBitsToDevice(dc.GetSafeHdc(), 0, 0, 3, 4, 0, 0, 0, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS), 4);
    HDC stale;
    {
        CDC gone;
        gone.AttachSurface(&image);
        stale = gone.GetSafeHdc();
    }
    // The handle's context was destroyed at the end of the block, so the lookup finds nothing and
    // the call draws nothing.
    EXPECT_EQ(SetDIBitsToDevice(stale, 0, 0, 3, 4, 0, 0, 0, 4, d.bits.data(), d.Info(), DIB_RGB_COLORS), 0);
    EXPECT_EQ(CDC::FromHandle(stale), nullptr);
}

} // namespace
