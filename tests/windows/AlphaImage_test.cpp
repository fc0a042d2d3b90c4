// Scaling by area and reading raw scheme pictures.
#include "windows/AlphaImage.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Puts each value into all four bytes of its pixel, so that a scaled row can be checked by one
// byte a pixel.
AlphaImage Row(std::vector<BYTE> values)
{
    AlphaImage image(int(values.size()), 1);
    for (std::size_t i = 0; i < values.size(); ++i)
        for (int k = 0; k < 4; ++k)
            image.GetBits()[i * 4 + std::size_t(k)] = values[i];
    return image;
}

// Takes byte 0 of each pixel; the other three are not looked at.
std::vector<BYTE> FirstBytes(const AlphaImage& image)
{
    std::vector<BYTE> out;
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i)
        out.push_back(image.GetBits()[i * 4]);
    return out;
}

struct ScaleCase {
    const char* name;
    std::vector<BYTE> source;  // one row
    int width;
    std::vector<BYTE> expected;
};

class AlphaScale : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(AlphaScale, AveragesByCoveredArea)
{
    const ScaleCase& c = GetParam();
    // The height stays 1, so only the averaging across the row is at work here.
    const AlphaImage scaled = Row(c.source).Scale(c.width, 1);
    EXPECT_EQ(FirstBytes(scaled), c.expected);
}

// Averages are cut off, not rounded: in "halve" the second pixel is (30 + 41) / 2 = 35.5, giving
// 35. In "three_to_two" the second pixel covers half of 90 and all of 180: (45 + 180) / 1.5 = 150.
INSTANTIATE_TEST_SUITE_P(
    Cases, AlphaScale,
    ::testing::Values(ScaleCase{"same", {7, 9}, 2, {7, 9}},
                      // Target pixel 0 covers source 0 and half of 1: (0 + 45) / 1.5.
                      ScaleCase{"three_to_two", {0, 90, 180}, 2, {30, 150}},
                      ScaleCase{"halve", {10, 20, 30, 41}, 2, {15, 35}},
                      ScaleCase{"truncates", {0, 1}, 1, {0}},
                      ScaleCase{"grow", {50, 100}, 4, {50, 50, 100, 100}},
                      // Target pixel 1 of 3 covers the last third of source 0 and the first of 1.
                      ScaleCase{"two_to_three", {0, 255}, 3, {0, 127, 255}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(AlphaImage, ScaleAveragesInBothDirections)
{
    AlphaImage square(2, 2);
    const BYTE values[4] = {0, 100, 200, 255};
    // Only byte 2 of each pixel is filled, so the 0 expected in byte 0 below shows that channels
    // are averaged apart.
    for (int i = 0; i < 4; ++i)
        square.GetBits()[i * 4 + 2] = values[i];
    const AlphaImage one = square.Scale(1, 1);
    ASSERT_EQ(one.GetWidth(), 1);
    EXPECT_EQ(one.GetBits()[2], 138);  // 555 / 4
    EXPECT_EQ(one.GetBits()[0], 0);
}

// A width of 0 is a valid request, and the result still keeps the height asked for.
TEST(AlphaImage, ScaleToNothingIsEmpty)
{
    const AlphaImage empty = Row({1, 2}).Scale(0, 5);
    EXPECT_EQ(empty.GetWidth(), 0);
    EXPECT_EQ(empty.GetHeight(), 5);
}

TEST(AlphaImage, LoadRawTurnsTransparencyIntoAlpha)
{
    TempDir dir;
    // The lengths are given because the first pixel ends in a zero byte, at which a plain C string
    // would stop.
    const std::string pixels = std::string("\x0A\x14\x1E\x00", 4) + std::string("\x01\x02\x03\xFF", 4);
    dir.Write("pic.raw", pixels);
    AlphaImage image(2, 1);
    ASSERT_EQ(image.LoadRaw((dir / "pic.raw").c_str()), 1);
    // Each pixel comes out with its four bytes reversed and the file's last byte inverted: 0A 14
    // 1E 00 gives 255 - 0, 30, 20, 10, and a last byte of FF gives 0.
    const BYTE expected[8] = {255, 30, 20, 10, 0, 3, 2, 1};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(image.GetBits()[i], expected[i]) << i;
}

TEST(AlphaImage, LoadRawFailureLeavesTheImageAlone)
{
    TempDir dir;
    // A 2 x 1 image takes 8 bytes, so this file is one short.
    dir.Write("short.raw", std::string(7, '\x10'));
    AlphaImage image(2, 1);
    image.GetBits()[0] = 42;
    EXPECT_EQ(image.LoadRaw((dir / "short.raw").c_str()), 0);
    EXPECT_EQ(image.LoadRaw((dir / "missing.raw").c_str()), 0);
    // The 42 set before and the untouched 0 after it would both differ had the short file's 0x10
    // bytes been copied in.
    EXPECT_EQ(image.GetBits()[0], 42);
    EXPECT_EQ(image.GetBits()[1], 0);
}

}  // namespace
