// The desktop's text as the program sees it: UTF-8 turned into code page 1252 and back.
#include "display/sdl/SdlKeys.h"

#include <gtest/gtest.h>

namespace {

TEST(SdlKeysTest, TypedTextBecomesCodePage1252)
{
    const std::pair<const char*, std::string> cases[] = {
        {"abc", "abc"},
        {"caf\xC3\xA9", "caf\xE9"},           // é
        {"\xE2\x82\xAC 5", "\x80 5"},           // the euro sign
        {"\xE2\x80\x9Cq\xE2\x80\x9D", "\x93q\x94"},  // curly quotes
        {"\xE4\xB8\xAD", "?"},                  // a character code page 1252 lacks
        {"\xF0\x9F\x98\x80!", "?!"},            // outside the basic plane
        {"\x80x", "?x"},                        // a stray continuation byte
        {"\xC3", "?"},                          // cut short
        {"", ""},
    };
    for (const auto& [utf8, cp1252] : cases)
        EXPECT_EQ(Cp1252FromUtf8(utf8), cp1252) << utf8;
    EXPECT_EQ(Utf8FromCp1252("caf\xE9 \x80"), "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(Cp1252FromUtf8(Utf8FromCp1252("\x93\x80\xFF").c_str()), "\x93\x80\xFF");
}

}  // namespace
