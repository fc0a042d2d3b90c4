/*
 * Imports bitmap and raw files built in memory and checks the resulting picture byte by byte. A
 * picture pixel is four bytes: alpha, blue, green, red, with the top row first. The solid and raw
 * imports replace the picture, size included, while the transparency import changes the alpha of a
 * picture that must already have the mask's size. The refusal tests run tables of faulty files
 * against a picture with known contents and expect a title, the start of a text and an untouched
 * picture.
 */
#include "schemes/SchemeImageImport.h"

#include "schemes/BitmapFiles.h"
#include "support/TempDir.h"
#include "windows/AlphaImage.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Returns a copy, so bytes taken before an import can be compared with those after it even though
// the import writes to the image itself.
std::vector<BYTE> Bytes(const AlphaImage& image)
{
    const BYTE* p = image.GetBits();
    return std::vector<BYTE>(p, p + std::size_t(image.GetWidth()) * image.GetHeight() * 4);
}

// A picture no loader would make, to show that a refused file leaves it alone.
AlphaImage Marked(int width, int height)
{
    AlphaImage image(width, height);
    // i % 50 keeps the values between 200 and 249: a 2 x 3 picture gets the 24 bytes 200 to 223.
    for (std::size_t i = 0; i < Bytes(image).size(); ++i)
        image.GetBits()[i] = BYTE(200 + i % 50);
    return image;
}

// Top row first and without row padding: in a picture 3 wide, pixel (1, 1) starts at byte (1 * 3 +
// 1) * 4 = 16. x and y are not checked against the size.
const BYTE* Pixel(const AlphaImage& image, int x, int y)
{
    return image.GetBits() + (std::size_t(y) * image.GetWidth() + x) * 4;
}

TEST(SchemeImageImport, SolidBitmapRowsArePaddedAndReadBottomUp)
{
    TempDir dir;
    // 3 pixels of 3 bytes: rows of 12 bytes, 3 of them padding.
    ASSERT_EQ(Stride(3, 24), 12);
    // The pixels must be found behind an info block of each length, so the reader cannot count on
    // 40 bytes.
    for (std::uint32_t infoSize : {40u, 108u, 124u}) {
        BitmapLayout layout;
        layout.width = 3;
        layout.height = 2;
        layout.infoSize = infoSize;
        dir.Write("solid.bmp", BitmapFile(layout));
        // Starts at 1 x 1, so the size checks below show that the import resized it.
        AlphaImage picture(1, 1);
        const SchemeImportResult result = ImportSolidBitmap((dir / "solid.bmp").c_str(), picture);
        ASSERT_TRUE(result.ok) << infoSize << ": " << result.text.c_str();
        ASSERT_EQ(picture.GetWidth(), 3);
        ASSERT_EQ(picture.GetHeight(), 2);
        for (int y = 0; y < 2; ++y) {
            for (int x = 0; x < 3; ++x) {
                const BYTE* p = Pixel(picture, x, y);
                // A 24-bit file has no alpha, so the pixels come in as solid.
                EXPECT_EQ(p[0], 255);
                // The file's blue, green, red, in that order.
                EXPECT_EQ(p[1], BYTE(PixelByte(x, y, 0))) << x << "," << y;
                EXPECT_EQ(p[2], BYTE(PixelByte(x, y, 1)));
                EXPECT_EQ(p[3], BYTE(PixelByte(x, y, 2)));
            }
        }
    }
}

// Spells out the file's rows as literal bytes, so the bottom-up order is checked without relying
// on how PixelByte numbers its rows.
TEST(SchemeImageImport, FirstFileRowIsTheBottomRow)
{
    TempDir dir;
    BitmapLayout layout;
    layout.width = 1;
    layout.height = 2;
    // Blue, green, red and a padding byte; the first row is red, the second blue.
    layout.rows = std::string("\0\0\xff\0", 4) + std::string("\xff\0\0\0", 4);
    dir.Write("two.bmp", BitmapFile(layout));
    AlphaImage picture(1, 1);
    ASSERT_TRUE(ImportSolidBitmap((dir / "two.bmp").c_str(), picture).ok);
    EXPECT_EQ(Pixel(picture, 0, 1)[3], 0xff);  // bottom: red
    EXPECT_EQ(Pixel(picture, 0, 0)[1], 0xff);  // top: blue
}

// file is a function, so the bytes are built when the row's turn comes. textStart need match just
// the beginning of the message.
struct RefusedBitmap {
    const char* what;
    std::function<std::string()> file;
    const char* title;
    const char* textStart;
};

BitmapLayout Solid(int width, int height)
{
    BitmapLayout layout;
    layout.width = width;
    layout.height = height;
    return layout;
}

// drop must not exceed the length, since the unsigned subtraction would wrap to a huge size.
std::string Cut(std::string s, std::size_t drop)
{
    s.resize(s.size() - drop);
    return s;
}

TEST(SchemeImageImport, RefusedSolidBitmapsLeaveThePictureAlone)
{
    const char* invalid = "Invalid BMP file";
    const char* readError = "Error reading file";
    // The 4097-wide file and the huge one also lack pixel data, yet expect the invalid title: the
    // size is judged before pixels are read. 4096 passes that check, as the read error for 4096 x
    // 4096 shows, and 4097 does not. Cutting one byte from the 3 x 2 file takes just padding from
    // its last 12-byte row, and that is still refused.
    const std::vector<RefusedBitmap> cases = {
        {"8-bit", [] { auto s = Solid(2, 2); s.bitCount = 8; return BitmapFile(s); }, invalid,
         "The .bmp file you selected is not a 24-bit uncompressed bitmap."},
        {"32-bit", [] { auto s = Solid(2, 2); s.bitCount = 32; return BitmapFile(s); }, invalid,
         "The .bmp file you selected is not a 24-bit"},
        {"compressed", [] { auto s = Solid(2, 2); s.compression = 1; return BitmapFile(s); }, invalid,
         "The .bmp file you selected is not a 24-bit"},
        {"zero width", [] { auto s = Solid(0, 2); s.rows = std::string(8, 'x'); return BitmapFile(s); }, invalid,
         "The .bmp file you selected cannot be used"},
        {"zero height", [] { auto s = Solid(2, 0); s.rows = std::string(8, 'x'); return BitmapFile(s); }, invalid,
         "The .bmp file you selected cannot be used"},
        {"top-down", [] { auto s = Solid(1, 1); s.rows = std::string(4, 'x'); s.height = -1; return BitmapFile(s); },
         invalid, "The .bmp file you selected cannot be used"},
        {"too wide", [] { auto s = Solid(4097, 1); s.rows = std::string(16, 'x'); return BitmapFile(s); }, invalid,
         "The .bmp file you selected cannot be used"},
        {"huge", [] { auto s = Solid(0x7fffffff, 0x7fffffff); s.rows = "x"; return BitmapFile(s); }, invalid,
         "The .bmp file you selected cannot be used"},
        {"no BM mark", [] { auto s = Solid(2, 2); s.mark0 = 'X'; return BitmapFile(s); }, readError,
         "There was an error reading the file. Make sure the file is a valid bitmap file"},
        {"short header", [] { return BitmapFile(Solid(2, 2)).substr(0, 30); }, readError,
         "There was an error reading the file."},
        {"info block too small", [] { auto s = Solid(2, 2); s.infoSize = 12; return BitmapFile(s); }, readError,
         "There was an error reading the file."},
        {"last row short", [] { return Cut(BitmapFile(Solid(3, 2)), 1); }, readError,
         "There was an error reading the file."},
        {"rows promised, none there", [] { auto s = Solid(4096, 4096); s.rows = "x"; return BitmapFile(s); },
         readError, "There was an error reading the file."},
        {"empty file", [] { return std::string(); }, readError, "There was an error reading the file."},
    };
    TempDir dir;
    for (const RefusedBitmap& c : cases) {
        dir.Write("bad.bmp", c.file());
        AlphaImage picture = Marked(2, 3);
        const std::vector<BYTE> before = Bytes(picture);
        const SchemeImportResult result = ImportSolidBitmap((dir / "bad.bmp").c_str(), picture);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_STREQ(result.title.c_str(), c.title) << c.what;
        EXPECT_EQ(result.text.Find(c.textStart), 0) << c.what << ": " << result.text.c_str();
        EXPECT_EQ(picture.GetWidth(), 2) << c.what;
        EXPECT_EQ(Bytes(picture), before) << c.what;
    }
    AlphaImage picture = Marked(2, 3);
    EXPECT_STREQ(ImportSolidBitmap((dir / "missing.bmp").c_str(), picture).title.c_str(), readError);
    // The folder's own path: something that exists but cannot be read as a file must end in the
    // same error as a missing one.
    EXPECT_STREQ(ImportSolidBitmap(dir.Path().c_str(), picture).title.c_str(), readError);
}

BitmapLayout Mask(int width, int height)
{
    BitmapLayout layout = Solid(width, height);
    layout.bitCount = 8;
    return layout;
}

TEST(SchemeImageImport, TransparencyBitmapSetsAlphaAndKeepsColours)
{
    TempDir dir;
    // 3 bytes a row: padded to 4.
    dir.Write("mask.bmp", BitmapFile(Mask(3, 2)));
    // Already 3 x 2 like the mask, since this import refuses a different size instead of resizing.
    AlphaImage picture = Marked(3, 2);
    const std::vector<BYTE> before = Bytes(picture);
    ASSERT_TRUE(ImportTransparencyBitmap((dir / "mask.bmp").c_str(), picture).ok);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 3; ++x) {
            const BYTE* p = Pixel(picture, x, y);
            // The same offset Pixel computes, used on the saved copy: pixel (2, 1) gives (3 + 2) *
            // 4 = 20, with its colours at 21 to 23.
            const std::size_t at = (std::size_t(y) * 3 + x) * 4;
            // Black solid, white transparent: alpha is 255 minus the byte.
            EXPECT_EQ(p[0], BYTE(255 - BYTE(PixelByte(x, y, 0)))) << x << "," << y;
            EXPECT_EQ(p[1], before[at + 1]);
            EXPECT_EQ(p[2], before[at + 2]);
            EXPECT_EQ(p[3], before[at + 3]);
        }
    }
}

TEST(SchemeImageImport, RefusedTransparencyBitmapsLeaveThePictureAlone)
{
    // The 24-bit, compressed and short files are 1 x 1 like the picture, so their size is not what
    // gets them refused. The short one keeps its single pixel byte and loses two of the three
    // padding bytes in its row.
    const std::vector<RefusedBitmap> cases = {
        // Against the default 1 x 1 picture of a new image item, any real mask is refused.
        {"before any solid bitmap", [] { return BitmapFile(Mask(3, 2)); }, "BMP file incorrect size",
         "The transparency bitmap you selected does not exactly match the size of the existing bitmap."},
        {"24-bit", [] { return BitmapFile(Solid(1, 1)); }, "Invalid BMP file",
         "The .bmp file you selected is not an 8-bit uncompressed bitmap."},
        {"compressed", [] { auto s = Mask(1, 1); s.compression = 1; return BitmapFile(s); }, "Invalid BMP file",
         "The .bmp file you selected is not an 8-bit"},
        {"top-down", [] { auto s = Mask(1, 1); s.rows = std::string(4, 'x'); s.height = -1; return BitmapFile(s); },
         "Invalid BMP file", "The .bmp file you selected cannot be used"},
        {"short", [] { return Cut(BitmapFile(Mask(1, 1)), 2); }, "Error reading file",
         "There was an error reading the file."},
    };
    TempDir dir;
    for (const RefusedBitmap& c : cases) {
        dir.Write("bad.bmp", c.file());
        AlphaImage picture(1, 1);
        picture.GetBits()[0] = 255;
        const std::vector<BYTE> before = Bytes(picture);
        const SchemeImportResult result = ImportTransparencyBitmap((dir / "bad.bmp").c_str(), picture);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_STREQ(result.title.c_str(), c.title) << c.what;
        EXPECT_EQ(result.text.Find(c.textStart), 0) << c.what << ": " << result.text.c_str();
        EXPECT_EQ(Bytes(picture), before) << c.what;
    }
}

TEST(SchemeImageImport, RawFileMustHoldExactlyFourBytesAPixel)
{
    TempDir dir;
    // 10 x 10 is exactly 400 bytes.
    dir.Write("ten.raw", RawFile(10, 10, 64));
    AlphaImage picture(1, 1);
    ASSERT_TRUE(ImportRawPicture((dir / "ten.raw").c_str(), 10, 10, picture).ok);
    ASSERT_EQ(picture.GetWidth(), 10);
    const BYTE* p = Pixel(picture, 3, 7);
    // The file stores transparency and the picture opacity, so 64 turns into 191.
    EXPECT_EQ(p[0], 255 - 64);
    EXPECT_EQ(p[1], 9);  // blue
    EXPECT_EQ(p[2], 7);  // green is y
    EXPECT_EQ(p[3], 3);  // red is x

    struct Case {
        const char* what;
        std::string file;
        int width;
        int height;
        const char* title;
        const char* textStart;
    };
    // 20 x 6 needs 480 bytes against the 400 in the file. With a side of 0 the expected length is
    // 0, which the empty file matches, so the check on width and height has to refuse it. The 1 x
    // 4097 file also has the right length, 16388 bytes, and fails on its height alone. For -2 x -2
    // the two signs cancel to 16 bytes, so the product would not reveal them.
    const std::vector<Case> cases = {
        {"one byte short", RawFile(10, 10).substr(1), 10, 10, "Incorrect size",
         "The .raw file did not match the size specified."},
        {"one byte over", RawFile(10, 10) + "x", 10, 10, "Incorrect size", "The .raw file did not match"},
        {"other shape", RawFile(10, 10), 20, 6, "Incorrect size", "The .raw file did not match"},
        // An empty picture would make a scheme the loader refuses.
        {"0 x 0, empty file", "", 0, 0, "Incorrect size", "The width and height of a .raw file"},
        {"0 wide", "", 0, 10, "Incorrect size", "The width and height of a .raw file"},
        {"too high", RawFile(1, 4097), 1, 4097, "Incorrect size", "The width and height of a .raw file"},
        {"negative", "", -2, -2, "Incorrect size", "The width and height of a .raw file"},
    };
    for (const Case& c : cases) {
        dir.Write("bad.raw", c.file);
        AlphaImage kept = Marked(2, 2);
        const std::vector<BYTE> before = Bytes(kept);
        const SchemeImportResult result = ImportRawPicture((dir / "bad.raw").c_str(), c.width, c.height, kept);
        EXPECT_FALSE(result.ok) << c.what;
        EXPECT_STREQ(result.title.c_str(), c.title) << c.what;
        EXPECT_EQ(result.text.Find(c.textStart), 0) << c.what << ": " << result.text.c_str();
        EXPECT_EQ(Bytes(kept), before) << c.what;
    }
    AlphaImage kept = Marked(2, 2);
    // A missing raw file shares the bitmaps' title but has a text of its own, about file
    // information.
    const SchemeImportResult missing = ImportRawPicture((dir / "missing.raw").c_str(), 2, 2, kept);
    EXPECT_STREQ(missing.title.c_str(), "Error reading file");
    EXPECT_EQ(missing.text.Find("There was an error obtaining file information."), 0);
}

}  // namespace
