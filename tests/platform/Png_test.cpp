// PNG files: what is written reads back as the same pixels, with sound chunks and checksums.
#include "gfx/Png.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Reads four bytes, highest first, as PNG stores its numbers: 00 00 01 02 gives 258. The casts
// come before the shifts because a BYTE becomes a signed int, which a value of 0x80 or more
// shifted by 24 would overflow. The caller makes sure that at + 3 is inside the data.
uint32_t Get32(const std::vector<BYTE>& b, std::size_t at)
{
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

// A minimal reader: checks the signature and every chunk's checksum, and unpacks the pixels of
// an 8-bit RGB image whose rows use no filter.
struct Decoded {
    int width = 0, height = 0;
    // Chunk types in file order, so a test can check the order as well as the presence.
    std::vector<std::string> chunks;
    std::vector<BYTE> rows;  // filter byte + pixels, per row
};

Decoded Decode(const std::vector<BYTE>& file)
{
    Decoded d;
    static const BYTE signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_TRUE(file.size() > 8 && std::equal(signature, signature + 8, file.begin()));
    std::vector<BYTE> packed;
    // A chunk is a length, a type, the data and a checksum, so it takes 12 bytes besides its data.
    // The loop ends when fewer than 12 are left.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const uint32_t length = Get32(file, at);
        const std::string type(file.begin() + at + 4, file.begin() + at + 8);
        EXPECT_LE(at + 12 + length, file.size());
        // The checksum covers type and data but not the length field, hence the start at + 4 and
        // the 4 added to the length.
        const uLong crc = crc32(crc32(0, Z_NULL, 0), &file[at + 4], uInt(length + 4));
        EXPECT_EQ(Get32(file, at + 8 + length), crc) << type;
        d.chunks.push_back(type);
        if (type == "IHDR") {
            d.width = int(Get32(file, at + 8));
            d.height = int(Get32(file, at + 12));
            EXPECT_EQ(file[at + 16], 8);  // bits per channel
            EXPECT_EQ(file[at + 17], 2);  // RGB
            EXPECT_EQ(file[at + 20], 0);  // not interlaced
        } else if (type == "IDAT") {
            // The compressed stream may be split over several IDAT chunks, so the parts are joined
            // and unpacked after the loop.
            packed.insert(packed.end(), file.begin() + at + 8, file.begin() + at + 8 + length);
        }
        at += 12 + length;
    }
    // A row is one filter byte and three bytes per pixel: 5 x 3 pixels give 16 * 3 = 48 bytes. The
    // unpacked size must match exactly.
    d.rows.resize(std::size_t(d.width * 3 + 1) * d.height);
    uLongf size = uLongf(d.rows.size());
    EXPECT_EQ(uncompress(d.rows.data(), &size, packed.data(), uLong(packed.size())), Z_OK);
    EXPECT_EQ(size, d.rows.size());
    return d;
}

TEST(Png, PixelsReadBackUnchanged)
{
    Surface image(5, 3, RGB(1, 2, 3));
    // Two opposite corners and one inner pixel with unequal channels would show swapped rows,
    // columns or colours.
    image.SetPixel(0, 0, RGB(255, 0, 0));
    image.SetPixel(4, 2, RGB(0, 0, 255));
    image.SetPixel(2, 1, RGB(10, 200, 30));
    const Decoded d = Decode(EncodePng(image));
    EXPECT_EQ(d.width, 5);
    EXPECT_EQ(d.height, 3);
    EXPECT_EQ(d.chunks, (std::vector<std::string>{"IHDR", "IDAT", "IEND"}));
    for (int y = 0; y < 3; ++y) {
        const BYTE* row = &d.rows[std::size_t(y) * 16];
        // Filter 0 leaves the bytes as they are, so they can be compared with the pixels directly.
        EXPECT_EQ(row[0], 0);
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(RGB(row[1 + x * 3], row[2 + x * 3], row[3 + x * 3]), image.GetPixel(x, y)) << x << "," << y;
    }
}

TEST(Png, FileIsWrittenWholeOrNotAtAll)
{
    TempDir dir;
    Surface image(40, 30, RGB(9, 8, 7));
    const std::string path = dir / "shot.png";
    CString error;
    ASSERT_TRUE(WritePng(image, path.c_str(), &error)) << error;
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep the compiler from taking this line for a function declaration.
    const std::vector<BYTE> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes, EncodePng(image));
    // The temporary file beside the target must be gone after a successful write.
    EXPECT_FALSE(dir.Exists("shot.png.tmp"));

    const std::string missing = dir / "no/such/folder/shot.png";
    EXPECT_FALSE(WritePng(image, missing.c_str(), &error));
    EXPECT_NE(error.Find(missing.c_str()), -1) << error;
    // An image without pixels is refused before a file appears under that name.
    EXPECT_FALSE(WritePng(Surface(), (dir / "empty.png").c_str(), &error));
    EXPECT_FALSE(dir.Exists("empty.png"));
    EXPECT_FALSE(WritePng(image, nullptr));
}

} // namespace
