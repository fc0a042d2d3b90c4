/*
 * WAVE images are built in memory, altered byte by byte and handed to the reader, which must
 * either return the format and samples or refuse with a reason. A table of good images and a table
 * of bad ones pair a starting image with a function that edits it. The edits rely on the plain
 * 44-byte header: the format chunk starts at 12 with its body at 20, the data chunk starts at 36
 * and the samples at 44. An edit that changes the length also corrects the RIFF size, unless a
 * wrong size is the point of the case, so that the intended check is the one that fails.
 */
#include "media/Wave.h"

#include "support/WaveImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Image = std::vector<unsigned char>;

// The result can point into the image, so the image has to stay alive and unresized while the
// samples are in use.
std::optional<WaveData> Read(const Image& image, std::string* error)
{
    return ReadWave(std::span<const BYTE>(image.data(), image.size()), error);
}

// A chunk inserted at a byte offset of the image, the RIFF size kept right.
void InsertChunk(Image& image, std::size_t at, const char* id, const std::string& body, bool pad)
{
    Image chunk(id, id + 4);
    chunk.resize(8);
    // The declared size covers the body alone; the pad byte that follows an odd-sized body is not
    // counted.
    Put32(chunk, 4, uint32_t(body.size()));
    chunk.insert(chunk.end(), body.begin(), body.end());
    if (pad && body.size() % 2) chunk.push_back(0);
    image.insert(image.begin() + std::ptrdiff_t(at), chunk.begin(), chunk.end());
    // The RIFF size leaves out its own 8 bytes of id and size.
    Put32(image, 4, uint32_t(image.size() - 8));
}

struct Good {
    const char* what;
    int channels, rate, bits;
    std::size_t frames;
    // Null leaves the image as MakeWave built it.
    std::function<void(Image&)> change;
};

struct Bad {
    const char* what;
    std::function<void(Image&)> change;
    const char* error;  // a part of the reason given
};

}  // namespace

TEST(Wave, ReadsPlayableImages)
{
    const Good cases[] = {
        {"8-bit mono", 1, 8000, 8, 100, nullptr},
        {"16-bit stereo", 2, 44100, 16, 50, nullptr},
        {"odd rate", 1, 11111, 16, 7, nullptr},
        {"no samples", 2, 22050, 8, 0, nullptr},
        {"chunks before and between, odd-sized and padded", 1, 8000, 8, 10,
         [](Image& i) {
             // The later offset goes first: inserting at 12 would move the data chunk away from
             // 36.
             InsertChunk(i, 36, "LIST", "abc", true);
             InsertChunk(i, 12, "junk", "12345", true);
         }},
        {"a longer format chunk", 2, 8000, 16, 10,
         [](Image& i) {
             // The 16-byte format body ends at 36, so two more bytes there make it 18, and the
             // data chunk moves to 38.
             i.insert(i.begin() + 36, {0, 0});
             Put32(i, 16, 18);
             Put32(i, 4, uint32_t(i.size() - 8));
         }},
        {"bytes after the RIFF chunk", 1, 8000, 8, 10, [](Image& i) { i.insert(i.end(), {1, 2, 3}); }},
        {"odd-sized data without its pad", 1, 8000, 8, 7, nullptr},
    };
    for (const Good& c : cases) {
        SCOPED_TRACE(c.what);
        Image image = MakeWave(c.channels, c.rate, c.bits, c.frames);
        if (c.change) c.change(image);
        std::string error;
        const std::optional<WaveData> wave = Read(image, &error);
        ASSERT_TRUE(wave) << error;
        EXPECT_EQ(wave->format, (WaveFormat{c.channels, c.rate, c.bits}));
        // For example, 50 frames of 16-bit stereo are 50 * (2 * 16 / 8) = 200 bytes.
        const std::size_t bytes = c.frames * std::size_t(c.channels * c.bits / 8);
        ASSERT_EQ(wave->samples.size(), bytes);
        // The samples are the data chunk's, wherever it ended up.
        const auto data = std::search(image.begin(), image.end(), std::begin("data"), std::end("data") - 1);
        // The samples start 8 bytes after the chunk's id, past id and size. Comparing addresses
        // rather than contents proves that they are a view of the image and not a copy.
        EXPECT_EQ(wave->samples.data(), &*data + 8);
    }
}

TEST(Wave, RefusesBadImagesWithAReason)
{
    const Bad cases[] = {
        {"too short for a header", [](Image& i) { i.resize(11); }, "not a WAVE file"},
        {"not RIFF", [](Image& i) { i[0] = 'X'; }, "not a WAVE file"},
        {"RIFF but not WAVE", [](Image& i) { i[8] = 'A'; }, "not a WAVE file"},
        {"RIFF size past the end", [](Image& i) { Put32(i, 4, uint32_t(i.size() - 7)); }, "truncated"},
        {"RIFF size 0xFFFFFFFF", [](Image& i) { Put32(i, 4, 0xFFFFFFFF); }, "truncated"},
        {"RIFF size too small for WAVE", [](Image& i) { Put32(i, 4, 3); }, "RIFF chunk declares 3 bytes"},
        {"format chunk past the end", [](Image& i) { Put32(i, 16, 0x7FFFFFF0); }, "\"fmt \" chunk declares"},
        {"data size past the end", [](Image& i) { Put32(i, 40, uint32_t(i.size() - 43)); }, "\"data\" chunk declares"},
        {"data size 0xFFFFFFFF", [](Image& i) { Put32(i, 40, 0xFFFFFFFF); }, "\"data\" chunk declares"},
        {"chunk header cut off",
         [](Image& i) {
             // This keeps the "data" id at 36 but drops its size field. The RIFF size becomes 40 -
             // 8 = 32, so the image does not count as truncated first.
             i.resize(40);
             Put32(i, 4, 32);
         },
         "chunk header is cut off"},
        {"no format chunk", [](Image& i) { std::memcpy(&i[12], "fmtX", 4); }, "data chunk comes before"},
        {"no data chunk", [](Image& i) { std::memcpy(&i[36], "daTa", 4); }, "no data chunk"},
        {"short format chunk",
         [](Image& i) {
             // Removes the bit depth, the last field of the format body, leaving 14 bytes of the
             // 16 needed.
             i.erase(i.begin() + 34, i.begin() + 36);
             Put32(i, 16, 14);
             Put32(i, 4, uint32_t(i.size() - 8));
         },
         "16 needed"},
        {"floating point", [](Image& i) { Put16(i, 20, 3); }, "unsupported WAVE format 3"},
        {"extensible", [](Image& i) { Put16(i, 20, 0xFFFE); }, "unsupported WAVE format 65534"},
        {"24 bits", [](Image& i) { Put16(i, 34, 24); }, "24 bits"},
        {"three channels", [](Image& i) { Put16(i, 22, 3); }, "3 channels"},
        {"no channels", [](Image& i) { Put16(i, 22, 0); }, "0 channels"},
        {"rate 0", [](Image& i) { Put32(i, 24, 0); }, "rate of 0"},
        {"frame size that does not fit the format", [](Image& i) { Put16(i, 32, 3); }, "frames of 3 bytes"},
        {"a partial last frame",
         [](Image& i) {
             // A frame is 2 bytes here, so 201 bytes end in half a frame. Both sizes are raised to
             // match, leaving the odd half as the only fault.
             i.push_back(0);
             Put32(i, 40, 201);
             Put32(i, 4, uint32_t(i.size() - 8));
         },
         "no whole number"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.what);
        // The whole image is 244 bytes, so the cases that write size - 7 and size - 43 declare 237
        // and 201, each one byte more than is there.
        Image image = MakeWave(2, 8000, 8, 100);  // 200 bytes of samples
        c.change(image);
        std::string error;
        EXPECT_FALSE(Read(image, &error));
        EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
}

TEST(Wave, EveryTruncationIsRefusedWithoutReadingPastTheEnd)
{
    Image whole = MakeWave(2, 8000, 16, 20);
    // The extra chunk makes some cuts fall inside a chunk that the reader would otherwise skip.
    InsertChunk(whole, 36, "LIST", "info", true);
    for (std::size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        // Exactly the bytes that remain, so that a read beyond them is caught.
        const Image cut(whole.begin(), whole.begin() + std::ptrdiff_t(size));
        std::string error;
        EXPECT_FALSE(Read(cut, &error));
        EXPECT_FALSE(error.empty());
    }
    std::string error;
    // The uncut image must pass, or the refusals above would prove nothing about the cuts.
    EXPECT_TRUE(Read(whole, &error)) << error;
}
