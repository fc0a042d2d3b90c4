// The run-length code of 8-bit pictures: runs, literal bytes, runs across rows, the two
// meanings of a zero count, and damaged streams that must stop at the end of the pixels.
#include "gfx/RunLength.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Case {
    const char* what;
    std::string in;
    std::size_t total;
    bool zeroIsOne;
    bool ok;
    std::string out;  // when ok
};

TEST(RunLengthTest, DecodesRunsAndRefusesWhatOverrunsOrEndsShort)
{
    const std::vector<Case> cases = {
        {"literal bytes", "\x01\x02\x03", 3, true, true, "\x01\x02\x03"},
        {"a run", std::string("\xFF\x03\x07", 3), 3, true, true, "\x07\x07\x07"},
        {"a run crossing into the next row", std::string("\x01\xFF\x05\x07", 4), 6, true, true,
         "\x01\x07\x07\x07\x07\x07"},
        {"a zero count is one copy for the installer", std::string("\xFF\x00\x09\x01", 4), 2, true, true, "\x09\x01"},
        {"a zero count is no copy for the client", std::string("\xFF\x00\x09\x01", 4), 1, false, true, "\x01"},
        {"a run of 0xFF values", std::string("\xFF\x02\xFF", 3), 2, true, true, "\xFF\xFF"},
        {"a run past the end of the pixels", std::string("\xFF\x09\x07", 3), 6, true, false, ""},
        {"a stream that ends before the pixels are full", "\x01\x02", 3, true, false, ""},
        {"a run cut after its marker", "\x01\xFF", 3, true, false, ""},
        {"a run cut after its count", std::string("\x01\xFF\x02", 3), 3, true, false, ""},
        {"an empty stream for no pixels", "", 0, true, true, ""},
    };
    for (const Case& c : cases) {
        // A guard byte after the pixels shows any write past them.
        std::vector<uint8_t> out(c.total + 1, 0xAB);
        const bool ok = DecodeRunLength(reinterpret_cast<const uint8_t*>(c.in.data()), c.in.size(), out.data(),
                                        c.total, c.zeroIsOne);
        EXPECT_EQ(ok, c.ok) << c.what;
        EXPECT_EQ(out.back(), 0xAB) << c.what;
        if (ok && c.ok)
            EXPECT_EQ(std::string(out.begin(), out.end() - 1), c.out) << c.what;
    }
}

}  // namespace
