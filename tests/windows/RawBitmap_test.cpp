// Palettised bitmaps: resources in both codings, the stream form and its damage, the drum strip
// and the stipple.
#include "windows/RawBitmap.h"

#include "base/File.h"
#include "base/Resource.h"
#include "gfx/DC.h"
#include "gfx/Surface.h"
#include "support/HeadlessBoxes.h"
#include "ui/MessageBox.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace {

const char* const kEndOfFile = "Unexpected end of file when loading a graphic.";
const char* const kBadSize = "Loading a graphic failed because its size is not valid.";

// Writes the value in little-endian order, lowest byte first: 1078 is 0x436 and becomes 36 04 00
// 00. The string must already reach four bytes beyond the offset.
void Put32(std::string& s, std::size_t offset, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        s[offset + std::size_t(i)] = char(v >> (8 * i));
}

// A bitmap file image with colour i = (i, 255 - i, i / 2) and the given pixel data.
std::string BitmapFile(int width, int height, uint32_t compression, const std::string& pixels)
{
    // The 54 bytes are the file header of 14 and the information header of 40; then come 256
    // colours of 4 bytes each. The pixels therefore start at 1078, the value stored at offset 10.
    std::string file(54 + 1024, '\0');
    file[0] = 'B';
    file[1] = 'M';
    Put32(file, 10, 54 + 1024);
    Put32(file, 14, 40);
    Put32(file, 18, uint32_t(width));
    Put32(file, 22, uint32_t(height));
    file[26] = 1;
    file[28] = 8;
    Put32(file, 30, compression);
    // An entry is stored as blue, green, red and an unused byte, which stays 0.
    for (int i = 0; i < 256; ++i) {
        file[54 + 4 * i] = char(i / 2);       // blue
        file[54 + 4 * i + 1] = char(255 - i); // green
        file[54 + 4 * i + 2] = char(i);       // red
    }
    // The pixel data is appended as given, without a check against the size, so that the same
    // helper can build damaged files.
    return file + pixels;
}

COLORREF TableColour(int i) { return RGB(i, 255 - i, i / 2); }

// 3 x 2, rows bottom up and padded to 4 bytes.
const std::string kPlain = BitmapFile(3, 2, 0, std::string("\x01\x02\x03\x00\x04\x05\x06\x00", 8));
// The run of five 7s starts in the bottom row and goes on in the row above.
const std::string kRuns = BitmapFile(3, 2, 99, std::string("\x01\x02\xFF\x05\x07\x09", 6));
// A run is the byte FF, a count and a value. Nine bytes do not fit into the eight that two rows of
// stride 4 can hold.
const std::string kOverrun = BitmapFile(3, 2, 99, std::string("\xFF\x09\x07", 3));
// Three bytes where eight are needed, and no run to fill the rest.
const std::string kShort = BitmapFile(3, 2, 99, std::string("\x01\x02\x03", 3));
// The data ends after the count, before the value to repeat.
const std::string kCutRun = BitmapFile(3, 2, 99, std::string("\x01\x02\xFF\x05", 4));
const std::string kPlainShort = BitmapFile(3, 2, 0, std::string("\x01\x02\x03", 3));
// All 100000 pixels are present, so the width is what has to be refused and not a lack of data.
const std::string kTooWide = BitmapFile(100000, 1, 0, std::string(100000, '\0'));
// Byte 28 holds the bits per pixel; it is changed from 8 to 4 while the rest stays well formed.
const std::string kFourBits = BitmapFile(3, 2, 0, std::string(8, '\0')).replace(28, 1, 1, '\x04');

// The entries point into the strings above, which as constants of this file are built earlier and
// outlive the tests. The header-only entry stops after 60 bytes, inside the colour table.
const ResourceEntry kEntries[] = {
    {"PlumBitmap", "TestPlain", kPlain.data(), DWORD(kPlain.size())},
    {"PlumBitmap", "TestRuns", kRuns.data(), DWORD(kRuns.size())},
    {"PlumBitmap", "TestOverrun", kOverrun.data(), DWORD(kOverrun.size())},
    {"PlumBitmap", "TestShort", kShort.data(), DWORD(kShort.size())},
    {"PlumBitmap", "TestCutRun", kCutRun.data(), DWORD(kCutRun.size())},
    {"PlumBitmap", "TestPlainShort", kPlainShort.data(), DWORD(kPlainShort.size())},
    {"PlumBitmap", "TestTooWide", kTooWide.data(), DWORD(kTooWide.size())},
    {"PlumBitmap", "TestFourBits", kFourBits.data(), DWORD(kFourBits.size())},
    {"PlumBitmap", "TestHeaderOnly", kPlain.data(), 60},
};
const ResourceRegistration kRegistration(kEntries);

// Lists the pixels row by row from the top, leaving out the padding at the end of each row. It
// reads one byte per pixel, so it suits 8-bit images.
std::vector<int> Indices(RawBitmap& bitmap)
{
    std::vector<int> out;
    for (int y = 0; y < bitmap.GetHeight(); ++y)
        for (int x = 0; x < bitmap.GetWidth(); ++x)
            out.push_back(bitmap.DetachBits()[y * bitmap.GetStride() + x]);
    return out;
}

void ExpectBugReport(HeadlessBoxes& boxes)
{
    const auto shown = boxes.Shown();
    // The assertion leaves this helper when the number of boxes is wrong, so shown[0] is not read
    // from an empty list.
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_NE(std::string(shown[0].text.c_str()).find("RawBitmap"), std::string::npos) << shown[0].text.c_str();
}

TEST(RawBitmapResource, UncompressedRowsAreTurnedTopDown)
{
    RawBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadResource("TestPlain"));
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_EQ(bitmap.GetHeight(), 2);
    // The file begins with the bottom row, 1 2 3, so it comes last in memory.
    EXPECT_EQ(Indices(bitmap), (std::vector<int>{4, 5, 6, 1, 2, 3}));
    EXPECT_EQ(bitmap.GetColours()[200].rgbRed, 200);
    EXPECT_EQ(bitmap.GetColours()[200].rgbGreen, 55);
}

TEST(RawBitmapResource, ARunCrossingARowEndGoesOnInTheRowAbove)
{
    RawBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadResource("TestRuns"));
    // Runs fill the padding bytes as well. The eight decoded bytes are 1 2 7 7 and 7 7 7 9: the
    // fourth 7 falls into the padding of the bottom row and so does the 9 in the row above, which
    // leaves 1 2 7 below and 7 7 7 on top.
    EXPECT_EQ(Indices(bitmap), (std::vector<int>{7, 7, 7, 1, 2, 7}));
}

TEST(RawBitmapResource, DrawsThroughItsColourTable)
{
    RawBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadResource("TestPlain"));
    Surface screen(6, 4, RGB(255, 255, 255));
    CDC dc;
    dc.AttachSurface(&screen);
    bitmap.Draw(&dc, 2, 1);
    // The image covers columns 2 to 4 and rows 1 to 2. Its top left pixel has index 4 and its
    // bottom right one index 3, while column 5 shows that the padding byte is not drawn.
    EXPECT_EQ(screen.GetPixel(2, 1), TableColour(4));
    EXPECT_EQ(screen.GetPixel(4, 2), TableColour(3));
    EXPECT_EQ(screen.GetPixel(5, 2), RGB(255, 255, 255));
}

// The table becomes four groups of 64: entry 64 x k + i is the file's colour i times (6 - k) / 6.
// The first group is unchanged, and the file's own colours from 64 on give way to the darker
// copies.
TEST(RawBitmapResource, ShadedTableDarkensTheFirst64Colours)
{
    RawBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadResource("TestPlain", TRUE));
    const RGBQUAD* c = bitmap.GetColours();
    EXPECT_EQ(c[10].rgbRed, 10);
    EXPECT_EQ(c[64 + 60].rgbRed, 50);        // 60 x 5 / 6
    EXPECT_EQ(c[128 + 60].rgbGreen, 130);    // 195 x 4 / 6
    EXPECT_EQ(c[192 + 60].rgbBlue, 15);      // 30 x 3 / 6
    EXPECT_EQ(c[192 + 63].rgbGreen, 96);     // 192 x 3 / 6
}

class DamagedResource : public ::testing::TestWithParam<const char*> {};

TEST_P(DamagedResource, IsReportedAndLeavesTheBitmapAlone)
{
    HeadlessBoxes boxes;
    // The answer to the box is arranged before the load that brings it up.
    boxes.ExpectBox(IDOK);
    RawBitmap bitmap(2, 1, FALSE);
    // A marked pixel in an image that already exists: a load that failed only after replacing the
    // size or the pixels would be noticed.
    bitmap.DetachBits()[0] = 42;
    EXPECT_FALSE(bitmap.LoadResource(GetParam()));
    ExpectBugReport(boxes);
    EXPECT_EQ(bitmap.GetWidth(), 2);
    EXPECT_EQ(bitmap.DetachBits()[0], 42);
}

// The last name is not among the registered entries, so a missing resource has to be reported in
// the same way as a damaged one.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedResource,
                         ::testing::Values("TestOverrun", "TestShort", "TestCutRun", "TestPlainShort", "TestTooWide",
                                           "TestFourBits", "TestHeaderOnly", "NoSuchBitmap"));

// The program's own pictures are all there, at the sizes the windows lay them out for.
struct ProgramBitmap {
    const char* name;
    int width, height;
};

class ProgramBitmaps : public ::testing::TestWithParam<ProgramBitmap> {};

TEST_P(ProgramBitmaps, LoadAtTheirSize)
{
    HeadlessBoxes boxes;
    RawBitmap bitmap;
    ASSERT_TRUE(bitmap.LoadResource(GetParam().name));
    EXPECT_EQ(bitmap.GetWidth(), GetParam().width);
    EXPECT_EQ(bitmap.GetHeight(), GetParam().height);
}

INSTANTIATE_TEST_SUITE_P(
    Resources, ProgramBitmaps,
    ::testing::Values(ProgramBitmap{"TitleScreen", 600, 420}, ProgramBitmap{"PW-Chan", 100, 79},
                      ProgramBitmap{"PW-ChanD", 100, 79}, ProgramBitmap{"PW-ChanO", 100, 79},
                      ProgramBitmap{"PW-Ctrl", 211, 45}, ProgramBitmap{"PW-CtrlD", 211, 45},
                      ProgramBitmap{"PW-CtrlO", 211, 45}, ProgramBitmap{"PW-Help", 20, 20},
                      ProgramBitmap{"PW-HelpD", 20, 20}, ProgramBitmap{"PW-HelpO", 20, 20},
                      ProgramBitmap{"PW-DCC", 126, 19}, ProgramBitmap{"PW-DCCD", 126, 19},
                      ProgramBitmap{"PW-DCCO", 126, 19}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest accepts letters, digits and underscores in the names of cases, so "PW-Chan"
        // becomes "PW_Chan".
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

TEST(RawBitmap, BlankIsWhiteWithTheRampTable)
{
    RawBitmap bitmap(5, 2, FALSE);
    // Rows are padded to a multiple of 4 bytes: 5 pixels take 8 bytes at one byte each, and 15
    // bytes become 16 at three each.
    EXPECT_EQ(bitmap.GetStride(), 8);
    EXPECT_EQ(Indices(bitmap), std::vector<int>(10, 255));
    const RGBQUAD* c = bitmap.GetColours();
    EXPECT_EQ(c[0].rgbRed + c[0].rgbGreen + c[0].rgbBlue, 3 * 255);  // every ramp starts at white
    EXPECT_EQ(c[15].rgbRed + c[15].rgbGreen + c[15].rgbBlue, 0);     // the first ends at black
    RawBitmap rgb(5, 2, TRUE);
    EXPECT_EQ(rgb.GetStride(), 16);
    // Byte 31 is the last of the two rows of 16 and belongs to the padding, so the fill covers the
    // whole buffer.
    EXPECT_EQ(rgb.DetachBits()[31], 255);
}

TEST(RawBitmap, CopiesOwnTheirPixels)
{
    RawBitmap a(2, 2, FALSE);
    RawBitmap b(a);
    // Writing through one bitmap must leave the other as it was, both after copy construction and,
    // as the next lines show, with the new value carried over by assignment.
    b.DetachBits()[0] = 1;
    EXPECT_EQ(a.DetachBits()[0], 255);
    a = b;
    EXPECT_EQ(a.DetachBits()[0], 1);
}

// ---- The stream form -----------------------------------------------------------------------

class RawBitmapStream : public ::testing::Test {
protected:
    std::string Path() { return m_dir / "picture.bin"; }

    void SaveToFile(const RawBitmap& bitmap)
    {
        // The file object is closed at the end of the function, so the tests can read or reopen
        // the file straight afterwards.
        CFile file(Path().c_str(), CFile::modeCreate | CFile::modeWrite);
        bitmap.Save(file);
    }
    // The message Load throws, or "" when it loads.
    std::string LoadFromFile(RawBitmap& bitmap)
    {
        CFile file(Path().c_str(), CFile::modeRead);
        try {
            bitmap.Load(file);
        } catch (const CString& message) {
            return message.c_str();
        }
        return "";
    }
    // Builds stream contents from 32-bit words followed by filler bytes, whose value does not
    // matter to the damage cases since what counts is their number.
    std::string Words(std::vector<int32_t> words, std::size_t extra = 0)
    {
        std::string s(words.size() * 4, '\0');
        // An empty vector may have a null data pointer, which memcpy must not be given.
        if (!words.empty())
            std::memcpy(s.data(), words.data(), s.size());
        return s + std::string(extra, '\x11');
    }

    TempDir m_dir;
};

TEST_F(RawBitmapStream, EightBitRoundTrip)
{
    RawBitmap original(3, 2, FALSE);
    for (int i = 0; i < 8; ++i)
        original.DetachBits()[i] = BYTE(i * 3);
    SaveToFile(original);
    // Width and height take 8 bytes, the information block 1068 (a header of 40, 1024 bytes of
    // colours and 4 more), and the pixels two rows of 4.
    EXPECT_EQ(m_dir.Read("picture.bin").size(), 8u + 1068u + 8u);

    // Starts as a true-colour image of another size, so the load has to change the format as well
    // as the contents.
    RawBitmap loaded(1, 1, TRUE);
    ASSERT_EQ(LoadFromFile(loaded), "");
    EXPECT_FALSE(loaded.IsTrueColour());
    EXPECT_EQ(Indices(loaded), Indices(original));
    EXPECT_EQ(std::memcmp(loaded.GetColours(), original.GetColours(), 1024), 0);
}

TEST_F(RawBitmapStream, TrueColourRoundTrip)
{
    RawBitmap original(2, 3, TRUE);
    for (int i = 0; i < 24; ++i)
        original.DetachBits()[i] = BYTE(i + 1);
    SaveToFile(original);
    const std::string bytes = m_dir.Read("picture.bin");
    ASSERT_EQ(bytes.size(), 12u + 24u);
    // A first word of -1 marks a true-colour image, and width and height follow it. There is no
    // colour table, so the 24 bytes of pixels, three rows of 6 padded to 8, come next.
    EXPECT_EQ(bytes.substr(0, 12), Words({-1, 2, 3}));

    RawBitmap loaded;
    ASSERT_EQ(LoadFromFile(loaded), "");
    EXPECT_TRUE(loaded.IsTrueColour());
    EXPECT_EQ(std::memcmp(loaded.DetachBits(), original.DetachBits(), 24), 0);
}

TEST_F(RawBitmapStream, AStoredHeaderIsNotTrustedForDrawing)
{
    // The header claims 1000 x 1000 at 24 bits; the image is 2 x 1 at 8.
    std::string info(1068, '\0');
    Put32(info, 0, 40);
    Put32(info, 4, 1000);
    Put32(info, 8, 1000);
    info[14] = 24;
    info[4 * 1 + 40] = char(200);  // colour 1: blue 200
    // The two leading words give the real size, 2 x 1. The four pixel bytes are index 1, index 0
    // and two of padding.
    m_dir.Write("picture.bin", Words({2, 1}) + info + std::string("\x01\x00\x00\x00", 4));
    RawBitmap loaded;
    ASSERT_EQ(LoadFromFile(loaded), "");
    Surface screen(4, 2, RGB(9, 9, 9));
    CDC dc;
    dc.AttachSurface(&screen);
    loaded.Draw(&dc, 0, 0);
    // Two pixels are drawn, blue 200 and black. The neighbours to the right and below keep their
    // 9s, so the size claimed in the header had no effect.
    EXPECT_EQ(screen.GetPixel(0, 0), RGB(0, 0, 200));
    EXPECT_EQ(screen.GetPixel(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(screen.GetPixel(2, 0), RGB(9, 9, 9));
    EXPECT_EQ(screen.GetPixel(0, 1), RGB(9, 9, 9));

    SaveToFile(loaded);
    const std::string saved = m_dir.Read("picture.bin");
    // In the file the header follows the two size words, so its width is at 8 + 4 and its height
    // at 8 + 8. Saving writes the real size there and not the claimed one.
    EXPECT_EQ(saved.substr(12, 4), Words({2}));    // biWidth
    EXPECT_EQ(saved.substr(16, 4), Words({-1}));   // biHeight: top down
}

struct DamagedStream {
    const char* name;
    std::vector<int32_t> words;
    std::size_t extraBytes;
    const char* message;
};

class RawBitmapDamage : public RawBitmapStream, public ::testing::WithParamInterface<DamagedStream> {};

TEST_P(RawBitmapDamage, ThrowsItsMessageAndKeepsTheImage)
{
    const DamagedStream& c = GetParam();
    m_dir.Write("picture.bin", Words(c.words, c.extraBytes));
    RawBitmap bitmap(3, 1, FALSE);
    bitmap.DetachBits()[1] = 9;
    EXPECT_EQ(LoadFromFile(bitmap), c.message);
    EXPECT_EQ(bitmap.GetWidth(), 3);
    EXPECT_FALSE(bitmap.IsTrueColour());
    EXPECT_EQ(bitmap.DetachBits()[1], 9);
}

// The short cases lack one byte each: 4 x 2 pixels need 24 bytes in true colour and 8 at 8 bits. A
// side of 16384 passes the size check and fails for want of data, while 16385 is refused even with
// its row of 16388 bytes present. The negative 8-bit width is -2 because -1 would be read as the
// true-colour mark.
INSTANTIATE_TEST_SUITE_P(
    Cases, RawBitmapDamage,
    ::testing::Values(DamagedStream{"empty", {}, 0, kEndOfFile},
                      DamagedStream{"marker_only", {-1}, 0, kEndOfFile},
                      DamagedStream{"no_height", {-1, 4}, 0, kEndOfFile},
                      DamagedStream{"short_true_colour_pixels", {-1, 4, 2}, 23, kEndOfFile},
                      DamagedStream{"short_information", {4, 2}, 1067, kEndOfFile},
                      DamagedStream{"short_eight_bit_pixels", {4, 2}, 1068 + 7, kEndOfFile},
                      DamagedStream{"pixels_beyond_the_file", {16384, 16384}, 1068 + 100, kEndOfFile},
                      DamagedStream{"negative_width", {-2, 2}, 1068 + 8, kBadSize},
                      DamagedStream{"negative_true_colour_width", {-1, -4, 2}, 64, kBadSize},
                      DamagedStream{"negative_height", {4, -2}, 1068 + 8, kBadSize},
                      DamagedStream{"negative_true_colour_height", {-1, 4, -2}, 64, kBadSize},
                      DamagedStream{"oversized_width", {16385, 1}, 1068 + 16388, kBadSize},
                      DamagedStream{"oversized_height", {-1, 1, 0x7FFFFFFF}, 64, kBadSize},
                      DamagedStream{"overflowing_product", {-1, 0x7FFFFFFF, 0x7FFFFFFF}, 64, kBadSize}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RawBitmapStream, AnEmptyPictureIsAllowed)
{
    m_dir.Write("picture.bin", Words({-1, 0, 0}));
    RawBitmap bitmap(3, 1, FALSE);
    // A size of 0 x 0 is valid and replaces the earlier image, unlike the negative sizes, which
    // are refused.
    EXPECT_EQ(LoadFromFile(bitmap), "");
    EXPECT_EQ(bitmap.GetWidth(), 0);
}

// ---- Drum strip and stipple ------------------------------------------------------------------

// An 8 x 40 strip whose row r holds index r, drawn through a table in which index i is red i.
class DrumStrip : public ::testing::Test {
protected:
    DrumStrip() : strip(8, 40, FALSE), screen(8, 32)
    {
        // The padding needs no special care here, as a width of 8 is already a multiple of 4.
        for (int y = 0; y < 40; ++y)
            std::memset(strip.DetachBits() + y * strip.GetStride(), y, 8);
        std::string table(1024, '\0');
        for (int i = 0; i < 256; ++i)
            table[std::size_t(4 * i + 2)] = char(i);
        // The blank ramp is replaced through the stream form.
        std::string stream(8, '\0');
        int32_t words[2] = {8, 40};
        std::memcpy(stream.data(), words, 8);
        // The 40 header bytes, the table and 4 more make up the 1068 bytes of the information
        // block. The header can stay zero because the size is taken from the two words in front.
        stream += std::string(40, '\0') + table + std::string(4, '\0');
        // The pixels are copied out of the strip before Load replaces its contents, so the strip
        // gets its own 320 bytes back with the new table.
        stream += std::string(reinterpret_cast<const char*>(strip.DetachBits()), 320);
        dir.Write("strip.bin", stream);
        CFile file((dir / "strip.bin").c_str(), CFile::modeRead);
        strip.Load(file);
        dc.AttachSurface(&screen);
    }

    // Index i is drawn as red i, so the red value shows directly which index was used: the source
    // row plus its shade.
    int Red(int x, int row) { return GetRValue(screen.GetPixel(x, row)); }

    TempDir dir;
    RawBitmap strip;
    Surface screen;
    // Declared after the surface it draws on, so it is destroyed first.
    CDC dc;
};

struct DrumRow {
    int phase;
    int row;
    int red;  // source row + shade
};

std::ostream& operator<<(std::ostream& os, const DrumRow& c)
{
    return os << "phase " << c.phase << " row " << c.row;
}

class DrumRows : public DrumStrip, public ::testing::WithParamInterface<DrumRow> {};

TEST_P(DrumRows, ShowTheWrappedSourceRowWithItsShade)
{
    strip.DrawWave(&dc, 0, 0, GetParam().phase, FALSE);
    EXPECT_EQ(Red(1, GetParam().row), GetParam().red);
}

// Row r shows source row 24 + phase + 24 x (2/pi) x asin((r - 16) / 16), rounded and wrapped into
// 0 to 39. In row 2 the offset is about -16.3, so row 8 appears, with a shade of 64 on top. The
// INT_MAX case needs a sum wider than 32 bits, and the negative phases need a remainder that is
// brought back above 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, DrumRows,
    ::testing::Values(DrumRow{0, 16, 24},          // the middle row: no offset, no shade
                      DrumRow{0, 8, 16},           // asin(-1/2): 8 rows back
                      DrumRow{0, 0, 192},          // the top edge: row 0, darkest shade
                      DrumRow{0, 31, 3 + 192},     // 19 rows on: 43 wraps to 3
                      DrumRow{0, 1, 5 + 128},      // 24 x (2/pi) x asin(-15/16) = -19.1
                      DrumRow{0, 2, 8 + 64},
                      DrumRow{-100, 16, 4},        // -76 wraps forward to 4, never below 0
                      DrumRow{-41, 16, 23},
                      DrumRow{INT_MIN, 16, 16},    // INT_MIN + 24 = -2147483624 = 16 modulo 40
                      DrumRow{INT_MAX, 16, 31}));  // INT_MAX + 24 = 2147483671 = 31 modulo 40

TEST_F(DrumStrip, RaisedAddsToEveryRowAndMoreAtTheEdges)
{
    // The middle row has no shade of its own, so the differences seen there come from the raised
    // look: 128 in columns 0 to 2 and 5 to 7, and 64 in the two between.
    strip.DrawWave(&dc, 0, 0, 0, TRUE);
    EXPECT_EQ(Red(0, 16), 24 + 128);
    EXPECT_EQ(Red(2, 16), 24 + 128);  // three columns at each edge
    EXPECT_EQ(Red(3, 16), 24 + 64);
    EXPECT_EQ(Red(4, 16), 24 + 64);
    EXPECT_EQ(Red(5, 16), 24 + 128);
    EXPECT_EQ(Red(1, 0), 63);  // 0 + 192 + 64 reaches 256
}

// The shading works by adding to palette indices, which a true-colour image does not have, so the
// call ends in a report.
TEST(RawBitmap, DrawWaveOfATrueColourImageIsReported)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    RawBitmap rgb(4, 4, TRUE);
    Surface screen(4, 32);
    CDC dc;
    dc.AttachSurface(&screen);
    rgb.DrawWave(&dc, 0, 0, 0, FALSE);
    ExpectBugReport(boxes);
}

TEST(RawBitmap, StippleSetsTheOddPixelsOfTheRectangle)
{
    RawBitmap bitmap(6, 3, FALSE);
    // The arguments are left, top, right, bottom and index, with right and bottom outside the
    // area. A pixel is set when x + y is odd, counted from the corner of the image: columns 1 and
    // 3 in row 0, columns 2 and 4 in row 1.
    bitmap.Stipple(1, 0, 5, 2, 9);
    EXPECT_EQ(Indices(bitmap), (std::vector<int>{255, 9, 255, 9, 255, 255,  //
                                                 255, 255, 9, 255, 9, 255,  //
                                                 255, 255, 255, 255, 255, 255}));
}

TEST(RawBitmap, StippleOutsideTheImageIsReportedAndCut)
{
    HeadlessBoxes boxes;
    boxes.ExpectBox(IDOK);
    RawBitmap bitmap(3, 2, FALSE);
    bitmap.Stipple(-4, -4, 40, 40, 0);
    ExpectBugReport(boxes);
    // After the report the rectangle is cut to the 3 x 2 image and still stippled, so the odd
    // pixels (1, 0), (0, 1) and (2, 1) are set.
    EXPECT_EQ(Indices(bitmap), (std::vector<int>{255, 0, 255, 0, 255, 0}));
}

}  // namespace
