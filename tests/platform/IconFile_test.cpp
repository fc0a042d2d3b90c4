// Icon and cursor files as resources hold them: decoded with their transparency, and damaged
// ones refused without reading past their data.
#include "Framework.h"
#include "gfx/DC.h"
#include "ui/IconFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

void Put16(std::vector<BYTE>& b, size_t at, unsigned v)
{
    b[at] = BYTE(v);
    b[at + 1] = BYTE(v >> 8);
}

void Put32(std::vector<BYTE>& b, size_t at, unsigned v)
{
    Put16(b, at, v & 0xFFFF);
    Put16(b, at + 2, v >> 16);
}

// One size x size image at 24 bits: red with a transparent left half (through the mask), or
// at 32 bits with the same halves in its alpha channel.
std::vector<BYTE> MakeIcon(int size, int bits, bool cursor = false)
{
    const size_t stride = (size_t(size) * bits / 8 + 3) / 4 * 4;
    const size_t maskStride = (size_t(size) + 31) / 32 * 4;
    const size_t imageBytes = 40 + stride * size + maskStride * size;
    std::vector<BYTE> b(6 + 16 + imageBytes);
    Put16(b, 2, cursor ? 2 : 1);
    Put16(b, 4, 1);
    b[6] = BYTE(size);
    b[7] = BYTE(size);
    Put16(b, 10, cursor ? 3 : 1);  // hot spot x for cursors, planes for icons
    Put16(b, 12, cursor ? 4 : bits);
    Put32(b, 14, unsigned(imageBytes));
    Put32(b, 18, 22);
    BYTE* h = b.data() + 22;
    std::vector<BYTE> header(40);
    Put32(header, 0, 40);
    Put32(header, 4, unsigned(size));
    Put32(header, 8, unsigned(size * 2));
    Put16(header, 12, 1);
    Put16(header, 14, unsigned(bits));
    std::memcpy(h, header.data(), 40);
    BYTE* rows = h + 40;
    BYTE* mask = rows + stride * size;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            BYTE* p = rows + stride * y + size_t(x) * (bits / 8);
            p[0] = 0, p[1] = 0, p[2] = 255;  // blue, green, red
            if (bits == 32)
                p[3] = x < size / 2 ? 0 : 255;
            else if (x < size / 2)
                mask[maskStride * y + x / 8] |= BYTE(0x80 >> (x % 8));
        }
    }
    return b;
}

TEST(IconFileTest, ImagesDecodeWithTheirTransparency)
{
    for (int bits : {24, 32}) {
        const std::vector<BYTE> file = MakeIcon(32, bits);
        HICON icon = DecodeIconFile(file.data(), file.size(), false);
        ASSERT_NE(icon, nullptr) << bits;
        auto data = GetIconData(icon);
        ASSERT_NE(data, nullptr);
        EXPECT_EQ(data->image.colour.Width(), 32);
        EXPECT_EQ(data->image.colour.GetPixel(20, 5), RGB(255, 0, 0));
        EXPECT_EQ(data->image.mask[5 * 32 + 3], 0) << bits;
        EXPECT_EQ(data->image.mask[5 * 32 + 20], 255) << bits;
        DestroyIcon(icon);
    }
    const std::vector<BYTE> cursor = MakeIcon(32, 24, true);
    HCURSOR made = DecodeIconFile(cursor.data(), cursor.size(), true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(GetIconData(made)->hotSpot.x, 3);
    EXPECT_EQ(GetIconData(made)->hotSpot.y, 4);
    DestroyIcon(made);
}

// Two single-picture files as one file with both pictures, in that order.
std::vector<BYTE> Join(const std::vector<BYTE>& first, const std::vector<BYTE>& second)
{
    std::vector<BYTE> b(6 + 32);
    Put16(b, 2, 1);
    Put16(b, 4, 2);
    size_t offset = b.size();
    for (int i = 0; i < 2; ++i) {
        const std::vector<BYTE>& one = i ? second : first;
        std::copy(one.begin() + 6, one.begin() + 22, b.begin() + 6 + 16 * i);
        Put32(b, 6 + 16 * i + 12, unsigned(offset));
        offset += one.size() - 22;
    }
    b.insert(b.end(), first.begin() + 22, first.end());
    b.insert(b.end(), second.begin() + 22, second.end());
    return b;
}

TEST(IconFileTest, ASmallPictureOfItsOwnIsDrawnAtTheSmallSize)
{
    // A red 32-pixel picture, and a blue one drawn for 16 pixels.
    std::vector<BYTE> small = MakeIcon(16, 24);
    for (size_t at = 22 + 40; at < 22 + 40 + 16 * 16 * 3; at += 3)
        std::swap(small[at], small[at + 2]);
    const std::vector<BYTE> file = Join(MakeIcon(32, 24), small);
    HICON icon = DecodeIconFile(file.data(), file.size(), false);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(GetIconData(icon)->image.colour.Width(), 32);
    for (int size : {32, 16}) {
        Surface target(40, 40, RGB(255, 255, 255));
        CDC dc;
        dc.AttachSurface(&target);
        ASSERT_TRUE(dc.DrawIconEx(0, 0, icon, size, size));
        EXPECT_EQ(target.GetPixel(size * 3 / 4, 5), size == 16 ? RGB(0, 0, 255) : RGB(255, 0, 0)) << size;
        EXPECT_EQ(target.GetPixel(size / 4, 5), RGB(255, 255, 255)) << size;
    }
    DestroyIcon(icon);
}

struct Damage {
    const char* name;
    size_t at;       // where to write
    unsigned value;  // a 32-bit little-endian value; ~0 cuts the file there instead
};

class DamagedIconTest : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedIconTest, IsRefusedWithoutReadingPastItsData)
{
    std::vector<BYTE> file = MakeIcon(16, 24);
    const Damage& d = GetParam();
    if (d.value == ~0u)
        file.resize(d.at);
    else
        Put32(file, d.at, d.value);
    // A copy of exactly the damaged size, so that reading past it is caught.
    std::vector<BYTE> exact(file.begin(), file.end());
    EXPECT_EQ(DecodeIconFile(exact.data(), exact.size(), false), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedIconTest,
                         ::testing::Values(Damage{"Truncated", 100, ~0u}, Damage{"NoDirectory", 10, ~0u},
                                           Damage{"OffsetPastTheEnd", 18, 0x7FFFFFFF}, Damage{"SizePastTheEnd", 14, 0x10000},
                                           Damage{"HugeWidth", 22 + 4, 100000}, Damage{"NegativeHeight", 22 + 8, 0xFFFFFFF0},
                                           Damage{"Compressed", 22 + 16, 1}, Damage{"OddBitCount", 22 + 12, 0x00070001},
                                           Damage{"HeaderLargerThanImage", 22, 5000}, Damage{"NotAnIcon", 0, 0x00020000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
