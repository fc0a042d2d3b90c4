// The desktop's text as the program sees it: typed text as code points, and the program's bytes
// as the UTF-8 the desktop wants.
#include "display/sdl/SdlKeys.h"
#include "gfx/Cp1252Unicode.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlKeysTest, TypedTextBecomesCodePoints)
{
    const std::pair<const char*, std::u32string> cases[] = {
        {"abc", U"abc"},
        {"caf\xC3\xA9", U"caf\u00E9"},
        {"\xE2\x82\xAC 5", U"\u20AC 5"},
        {"\xE4\xB8\xAD", U"\u4E2D"},               // beyond code page 1252
        {"\xF0\x9F\x98\x80!", U"\U0001F600!"},     // beyond the basic plane
        {"\xE9t\xE9", U"\u00E9t\u00E9"},           // bytes that are no UTF-8 read as code page 1252
        {"\x80x", U"\u20ACx"},
        {"", U""},
    };
    for (const auto& [typed, want] : cases)
        EXPECT_EQ(TypedCharacters(typed), want) << typed;
}

TEST(SdlKeysTest, TheDesktopGetsUtf8)
{
    const std::pair<std::string, std::string> cases[] = {
        {"caf\xC3\xA9 \xE2\x82\xAC", "caf\xC3\xA9 \xE2\x82\xAC"},  // UTF-8 passes as it is
        {"caf\xE9 \x80", "caf\xC3\xA9 \xE2\x82\xAC"},              // code page 1252 is converted
        {"\xC3\xA9 and \xE9", "\xC3\x83\xC2\xA9 and \xC3\xA9"},    // mixed: all of it is code page 1252
        {"plain", "plain"},
    };
    for (const auto& [bytes, want] : cases)
        EXPECT_EQ(DesktopUtf8(bytes), want) << bytes;
    // Every byte survives the way there and back.
    std::string all;
    for (int b = 1; b < 256; ++b)
        all += char(b);
    std::string back;
    for (char32_t c : TypedCharacters(DesktopUtf8(all).c_str()))
        back += char(UnicodeToCp1252(c));
    EXPECT_EQ(back, all);
}

}  // namespace
