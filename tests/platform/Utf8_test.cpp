// The UTF-8 rules every layer asks: validity, decoding, and cuts that split no character.
#include "base/Utf8.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

TEST(Utf8, DecodesValidSequencesAndRefusesTheRest)
{
    struct Case {
        const char* bytes;
        char32_t codePoint;
        int size;  // 0: not valid
    } cases[] = {
        {"a", U'a', 1},
        {"\xC3\xA9x", 0xE9, 2},             // é, then more text
        {"\xE2\x82\xAC", 0x20AC, 3},        // €
        {"\xF0\x9F\x98\x80", 0x1F600, 4},   // beyond the basic plane
        {"\xF4\x8F\xBF\xBF", 0x10FFFF, 4},  // the last code point
        {"\xC2\x80", 0x80, 2},              // the first two-byte one
        {"\xE9", 0, 0},                     // code page 1252 é alone
        {"\xE9t\xE9", 0, 0},                // a lead byte before ASCII
        {"\xA9", 0, 0},                     // a continuation byte first
        {"\xC0\xAF", 0, 0},                 // overlong "/"
        {"\xC1\xBF", 0, 0},                 // overlong
        {"\xE0\x80\xAF", 0, 0},             // overlong three-byte
        {"\xF0\x80\x80\xAF", 0, 0},         // overlong four-byte
        {"\xED\xA0\x80", 0, 0},             // a surrogate
        {"\xF4\x90\x80\x80", 0, 0},         // past U+10FFFF
        {"\xF5\x80\x80\x80", 0, 0},
        {"\xFF", 0, 0},
        {"\xE2\x82", 0, 0},                 // cut short
        {"\xE2\x28\xAC", 0, 0},             // a continuation missing
    };
    for (const Case& c : cases) {
        const Utf8Char got = DecodeUtf8(c.bytes);
        EXPECT_EQ(got.size, c.size) << c.bytes;
        if (c.size)
            EXPECT_EQ(got.codePoint, c.codePoint) << c.bytes;
    }
    EXPECT_EQ(DecodeUtf8("").size, 0);
    EXPECT_EQ(Utf8SequenceLength(0x41), 1);
    EXPECT_EQ(Utf8SequenceLength(0xC3), 2);
    EXPECT_EQ(Utf8SequenceLength(0xE2), 3);
    EXPECT_EQ(Utf8SequenceLength(0xF0), 4);
    EXPECT_EQ(Utf8SequenceLength(0xA9), 0);
    EXPECT_EQ(Utf8SequenceLength(0xC1), 0);
}

TEST(Utf8, ValidityIsOfTheWholeRun)
{
    const std::pair<std::string, bool> cases[] = {
        {"", true},
        {"plain ASCII", true},
        {"caf\xC3\xA9 \xC3\xBCn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9 \xE2\x82\xAC", true},
        {"caf\xE9", false},                        // code page 1252
        {"caf\xC3\xA9 na\xEFve", false},           // mixed: one byte spoils it
        {"\xC3\xA9\xC3", false},                   // ends inside a character
        {std::string("a\0b", 3), true},
    };
    for (const auto& [text, valid] : cases)
        EXPECT_EQ(IsValidUtf8(text), valid) << text;
}

TEST(Utf8, PrefixNeverSplitsACharacter)
{
    struct Case {
        const char* text;
        std::size_t max;
        std::size_t want;
    } cases[] = {
        {"abc", 5, 3},
        {"abc", 2, 2},
        {"a\xE2\x82\xAC", 1, 1},      // before the euro sign
        {"a\xE2\x82\xAC", 2, 1},      // one byte into it
        {"a\xE2\x82\xAC", 3, 1},      // two bytes into it
        {"a\xE2\x82\xAC", 4, 4},      // after it
        {"a\xE2\x82\xAC" "b", 4, 4},
        {"\xF0\x9F\x98\x80z", 3, 0},  // inside a four-byte one at the start
        {"\xC3\xA9\xC3\xA9", 3, 2},
        {"caf\xE9\xE9\xE9", 4, 4},    // code page 1252 is cut where asked
        {"\xE2\x82\xE2\x82\xAC", 2, 2},  // a broken sequence is no character to keep whole
        {"\x82\x82\x82\x82", 2, 2},
        {"", 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Utf8Prefix(c.text, c.max), c.want) << c.text << " at " << c.max;
}

TEST(Utf8, EncodesEveryLength)
{
    const std::pair<char32_t, std::string> cases[] = {
        {U'A', "A"},
        {0xE9, "\xC3\xA9"},
        {0x20AC, "\xE2\x82\xAC"},
        {0x1F600, "\xF0\x9F\x98\x80"},
        {0xD800, "\xEF\xBF\xBD"},    // a surrogate has no bytes of its own
        {0x110000, "\xEF\xBF\xBD"},
    };
    for (const auto& [codePoint, bytes] : cases) {
        std::string out;
        AppendUtf8(out, codePoint);
        EXPECT_EQ(out, bytes) << std::hex << uint32_t(codePoint);
        EXPECT_EQ(Utf8Length(codePoint), int(bytes.size())) << std::hex << uint32_t(codePoint);
        if (codePoint != 0xD800 && codePoint != 0x110000)
            EXPECT_EQ(DecodeUtf8(out).codePoint, codePoint);
    }
}

}  // namespace
